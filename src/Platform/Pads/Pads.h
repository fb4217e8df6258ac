#pragma once
// The console's peripherals. Game pads: four ports over SDL2 game controllers, plugged and
// pulled at run time; a controller takes the lowest free port when it appears, and while no
// controller is plugged the keyboard is the pad on port 0. Memory units: none on this platform.
#include <cstdint>
#include <functional>
#include <string>

namespace Platform {

constexpr uint32_t PAD_PORT_COUNT = 4;

enum class PeripheralType { GAMEPAD, MEMORY_UNIT };

// The state of one pad, as the console reports it. Thumbs run -32768 .. 32767 with y up;
// a thumb nearer the centre than 32 reads 0.
struct PadState {
    uint32_t nPacketNumber; // changes whenever the rest of the state changes
    uint16_t nButtons;
    uint8_t aAnalogButtons[8];
    int16_t nThumbLX;
    int16_t nThumbLY;
    int16_t nThumbRX;
    int16_t nThumbRY;
};

// Bits of nButtons.
constexpr uint16_t PAD_DPAD_UP = 0x01;
constexpr uint16_t PAD_DPAD_DOWN = 0x02;
constexpr uint16_t PAD_DPAD_LEFT = 0x04;
constexpr uint16_t PAD_DPAD_RIGHT = 0x08;
constexpr uint16_t PAD_START = 0x10;
constexpr uint16_t PAD_BACK = 0x20;
constexpr uint16_t PAD_LEFT_THUMB = 0x40;
constexpr uint16_t PAD_RIGHT_THUMB = 0x80;

// Indices of aAnalogButtons, 0 released .. 255 fully pressed.
enum PadAnalogButton { PAD_A, PAD_B, PAD_X, PAD_Y, PAD_BLACK, PAD_WHITE, PAD_LEFT_TRIGGER, PAD_RIGHT_TRIGGER };

// Starts SDL's game controllers; once is enough, later calls do nothing.
bool PeripheralsStart(std::string& sError);

// Bit n: a pad on port n. Memory units would be bit port + 16 x slot. Resets what
// GetPeripheralChanges reports to changes after this call.
uint32_t GetPeripherals(PeripheralType eType);
// The ports whose peripheral went away or arrived since the last report; false when none.
bool GetPeripheralChanges(PeripheralType eType, uint32_t& nInsertions, uint32_t& nRemovals);

// A handle to the pad now on the port, or 0 when there is none.
uint32_t PadOpen(uint32_t nPort);
void PadClose(uint32_t hPad);
// False, leaving the state alone, once the pad of the handle has been pulled.
bool PadGetState(uint32_t hPad, PadState& state);
// Whether the keyboard stands in for the pad of the handle: its sticks then read only at rest or
// pushed all the way.
bool PadIsKeyboard(uint32_t hPad);

// A pad that a program drives in place of a person: asked for its state at each poll of its port.
using PadScript = std::function<PadState()>;
// Plugs a scripted pad into the port, or pulls it with an empty script. A scripted port is given
// to no controller, and the keyboard takes port 0 only while that port is free. The packet number
// of the script's state is the pads' own, and its thumbs near the centre read 0 as a pad's do.
void SetPadScript(uint32_t nPort, PadScript fnScript);

// The drive letter of the memory unit, or 0 when none is there.
char MountMemoryUnit(uint32_t nPort, uint32_t nSlot);
void UnmountMemoryUnit(uint32_t nPort, uint32_t nSlot);

} // namespace Platform
