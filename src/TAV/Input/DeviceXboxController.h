#pragma once
// The console's game pad as an input device: 28 controls in id order, read from the pad state
// of its port at each poll. A pad that is not plugged in stays open and reads all zeros.
#include "TAV/Input/InputDevice.h"

#include <cstdint>

enum EPadControl : uint32_t {
    PAD_CONTROL_LX,
    PAD_CONTROL_LY,
    PAD_CONTROL_RX,
    PAD_CONTROL_RY,
    PAD_CONTROL_START,
    PAD_CONTROL_BACK,
    PAD_CONTROL_Y,
    PAD_CONTROL_X,
    PAD_CONTROL_A,
    PAD_CONTROL_B,
    PAD_CONTROL_LTRIGGER,
    PAD_CONTROL_RTRIGGER,
    PAD_CONTROL_WHITE,
    PAD_CONTROL_BLACK,
    PAD_CONTROL_DPAD_LEFT,
    PAD_CONTROL_DPAD_RIGHT,
    PAD_CONTROL_DPAD_UP,
    PAD_CONTROL_DPAD_DOWN,
    PAD_CONTROL_LX_NEG,
    PAD_CONTROL_LX_POS,
    PAD_CONTROL_LY_NEG,
    PAD_CONTROL_LY_POS,
    PAD_CONTROL_RX_NEG,
    PAD_CONTROL_RX_POS,
    PAD_CONTROL_RY_NEG,
    PAD_CONTROL_RY_POS,
    PAD_CONTROL_LTHUMB,
    PAD_CONTROL_RTHUMB,
    PAD_CONTROL_COUNT,
};

// The pad state of the last poll, as the console reports it.
struct TGamepad {
    uint16_t wButtons;
    uint8_t bAnalogButtons[8];
    int16_t sThumbLX;
    int16_t sThumbLY;
    int16_t sThumbRX;
    int16_t sThumbRY;
};

struct TPadState {
    uint32_t dwPacketNumber;
    TGamepad Gamepad;
};

class TDeviceXboxController : public TInputDevice {
public:
    TDeviceXboxController() { m_fDeadZone = 0.2f; }

    // Opens the device on its port and clears the pad state.
    void Open(int nPort);
    void Close() override { m_bOpen = false; }
    bool IsConnected() override;
    void BuildControls() override;
    void Poll() override;
    // While no controller is plugged, the keyboard is the pad on port 0.
    bool IsKeyboard() override;

private:
    bool m_bOpen = false;
    TPadState m_State{};
};
