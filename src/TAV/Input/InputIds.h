#pragma once
// The game's numbering of input devices (indices into the input manager's devices) and of the
// controls it binds by name (ids of the pad's controls).

enum EInputDevice {
    INPUT_DEVICE_INVALID = -1,
    INPUT_DEVICE_PAD1 = 0,
    INPUT_DEVICE_PAD2 = 1,
    INPUT_DEVICE_PAD3 = 2,
    INPUT_DEVICE_PAD4 = 3,
    INPUT_DEVICE_KEYBOARD = 4,
    INPUT_NUM_DEVICES = 5,
};

enum EInputControl {
    INPUT_CONTROL_INVALID = -1,
    INPUT_CONTROL_LX = 0,
    INPUT_CONTROL_LY = 1,
    INPUT_CONTROL_RX = 2,
    INPUT_CONTROL_RY = 3,
    INPUT_CONTROL_LTRIGGER = 10,
    INPUT_CONTROL_RTRIGGER = 11,
    INPUT_NUM_CONTROLS = 12,
};
