/*
 * Keeps one shared table of which pad sits on which port, and lets callers poll a pad through a
 * numbered handle. The table is refreshed only by GetPeripherals and GetPeripheralChanges, and
 * only after PeripheralsStart has succeeded, so a caller starts, asks for the peripherals, then
 * opens and reads pads. A handle remembers the identity of its pad, and reading fails once the
 * port holds a different one. The shared state has no lock, so calls from several threads need
 * ordering by the caller.
 */
#include "Platform/Pads/Pads.h"

#include "Platform/Pads/PadReading.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace Platform {

namespace {

// What is on a port: nothing, the keyboard, or an SDL joystick instance (0 and up).
constexpr int64_t NO_PAD = -1;
// The special identities are negative so that they cannot equal an SDL instance id.
constexpr int64_t KEYBOARD_PAD = -2;
constexpr int64_t SCRIPTED_PAD = -3;

// pController is set only for a real controller, which the port owns and must close before it is
// reset; the keyboard and scripts leave it null.
struct Port {
    SDL_GameController* pController = nullptr;
    int64_t nPad = NO_PAD;
};

// One handle's view of a pad. nPad is the identity at opening, and lastState is kept per handle,
// so two handles on one port count packets separately.
struct OpenPad {
    uint32_t nPort;
    int64_t nPad;
    PadState lastState;
};

struct PeripheralState {
    bool bStarted = false;
    std::array<Port, PAD_PORT_COUNT> ports;
    // Spelled out for each port because a zero would mean joystick instance 0, not an empty port.
    std::array<int64_t, PAD_PORT_COUNT> reported{NO_PAD, NO_PAD, NO_PAD, NO_PAD};
    std::array<PadScript, PAD_PORT_COUNT> scripts;
    std::map<uint32_t, OpenPad> openPads;
    // Handles start at 1 since PadOpen returns 0 for failure.
    uint32_t nNextHandle = 1;
};

PeripheralState g_Peripherals;

bool HoldsController(int64_t nPad)
{
    for (const Port& port : g_Peripherals.ports)
        if (port.nPad == nPad)
            return true;
    return false;
}

// Follows SDL's controllers and the scripts: scripted pads keep their ports, pulled controllers
// are dropped, new ones take the lowest free port, and the keyboard takes port 0 while no
// controller is plugged and the port is free.
void FollowControllers()
{
    if (!g_Peripherals.bStarted)
        return;
    SDL_GameControllerUpdate();
    bool bAnyController = false;
    for (uint32_t nPort = 0; nPort < PAD_PORT_COUNT; ++nPort) {
        Port& port = g_Peripherals.ports[nPort];
        const bool bScripted = static_cast<bool>(g_Peripherals.scripts[nPort]);
        // A port that gets a script gives up its controller. The controller is then no longer
        // held, so the device loop below can move it to another free port in the same call.
        if (port.pController != nullptr && (bScripted || !SDL_GameControllerGetAttached(port.pController))) {
            SDL_GameControllerClose(port.pController);
            port = Port{};
        }
        // The keyboard and scripts are placed afresh on each poll, so a newly plugged controller
        // can take port 0 from the keyboard. Callers do not see the brief empty state, as changes
        // are compared only after this function ends.
        if (port.nPad == KEYBOARD_PAD || port.nPad == SCRIPTED_PAD)
            port = Port{};
        if (bScripted)
            port.nPad = SCRIPTED_PAD;
        bAnyController = bAnyController || port.pController != nullptr;
    }
    for (int nDevice = 0; nDevice < SDL_NumJoysticks(); ++nDevice) {
        int64_t nPad = SDL_JoystickGetDeviceInstanceID(nDevice);
        if (!SDL_IsGameController(nDevice) || HoldsController(nPad))
            continue;
        for (Port& port : g_Peripherals.ports) {
            if (port.nPad != NO_PAD)
                continue;
            // If opening fails the port stays free and the device is tried again on the next poll.
            port.pController = SDL_GameControllerOpen(nDevice);
            if (port.pController != nullptr) {
                port.nPad = nPad;
                bAnyController = true;
            }
            break;
        }
    }
    if (!bAnyController && g_Peripherals.ports[0].nPad == NO_PAD)
        g_Peripherals.ports[0].nPad = KEYBOARD_PAD;
}

// Compares field by field and leaves out the packet number, which is itself derived from this
// result.
bool SameInputs(const PadState& a, const PadState& b)
{
    return a.nButtons == b.nButtons && std::equal(std::begin(a.aAnalogButtons), std::end(a.aAnalogButtons),
                                                  std::begin(b.aAnalogButtons)) &&
           a.nThumbLX == b.nThumbLX && a.nThumbLY == b.nThumbLY && a.nThumbRX == b.nThumbRX &&
           a.nThumbRY == b.nThumbRY;
}

} // namespace

bool PeripheralsStart(std::string& sError)
{
    if (g_Peripherals.bStarted)
        return true;
    // The console's pads have no window to follow: SDL would drop a controller's input while no
    // window of the program has the focus, as a hidden headless one never has.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        sError = std::string("cannot start SDL's game controllers: ") + SDL_GetError();
        return false;
    }
    // Plugging and pulling are followed by polling; no events pile up unread.
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
    g_Peripherals.bStarted = true;
    return true;
}

uint32_t GetPeripherals(PeripheralType eType)
{
    if (eType != PeripheralType::GAMEPAD)
        return 0;
    FollowControllers();
    uint32_t nMask = 0;
    for (uint32_t nPort = 0; nPort < PAD_PORT_COUNT; ++nPort) {
        // Records the current pads as the baseline for the next GetPeripheralChanges.
        g_Peripherals.reported[nPort] = g_Peripherals.ports[nPort].nPad;
        if (g_Peripherals.ports[nPort].nPad != NO_PAD)
            nMask |= 1u << nPort;
    }
    return nMask;
}

bool GetPeripheralChanges(PeripheralType eType, uint32_t& nInsertions, uint32_t& nRemovals)
{
    nInsertions = 0;
    nRemovals = 0;
    if (eType != PeripheralType::GAMEPAD)
        return false;
    FollowControllers();
    for (uint32_t nPort = 0; nPort < PAD_PORT_COUNT; ++nPort) {
        int64_t nNow = g_Peripherals.ports[nPort].nPad;
        int64_t& nReported = g_Peripherals.reported[nPort];
        if (nNow == nReported)
            continue;
        // A pad replaced by another between two reports sets both bits: when a controller
        // displaces the keyboard on port 0, both masks get bit 0.
        if (nReported != NO_PAD)
            nRemovals |= 1u << nPort;
        if (nNow != NO_PAD)
            nInsertions |= 1u << nPort;
        nReported = nNow;
    }
    return nInsertions != 0 || nRemovals != 0;
}

uint32_t PadOpen(uint32_t nPort)
{
    if (nPort >= PAD_PORT_COUNT || g_Peripherals.ports[nPort].nPad == NO_PAD)
        return 0;
    uint32_t hPad = g_Peripherals.nNextHandle++;
    // After the counter wraps round, 0 is skipped because it means no handle.
    if (g_Peripherals.nNextHandle == 0)
        g_Peripherals.nNextHandle = 1;
    g_Peripherals.openPads[hPad] = OpenPad{nPort, g_Peripherals.ports[nPort].nPad, PadState{}};
    return hPad;
}

void PadClose(uint32_t hPad) { g_Peripherals.openPads.erase(hPad); }

bool PadGetState(uint32_t hPad, PadState& state)
{
    auto it = g_Peripherals.openPads.find(hPad);
    if (it == g_Peripherals.openPads.end())
        return false;
    OpenPad& pad = it->second;
    const Port& port = g_Peripherals.ports[pad.nPort];
    // Compares with the table as last refreshed, without asking SDL again. Keeping the identity
    // stops an old handle from reading a different controller that later took the port.
    if (port.nPad != pad.nPad)
        return false;
    PadState now{};
    if (port.nPad == SCRIPTED_PAD)
        now = ReadScript(g_Peripherals.scripts[pad.nPort]);
    else
        now = port.pController != nullptr ? ReadController(port.pController) : ReadKeyboard();
    // The number rises by one only when the inputs differ from this handle's previous read. A
    // fresh handle starts from an all-zero state, so a first read at rest gives 0 and one with a
    // button down gives 1.
    now.nPacketNumber = pad.lastState.nPacketNumber + (SameInputs(now, pad.lastState) ? 0 : 1);
    pad.lastState = now;
    state = now;
    return true;
}

bool PadIsKeyboard(uint32_t hPad)
{
    auto it = g_Peripherals.openPads.find(hPad);
    // Both the handle and the port must still be the keyboard; a handle whose port went to a
    // controller gives false.
    return it != g_Peripherals.openPads.end() && it->second.nPad == KEYBOARD_PAD &&
           g_Peripherals.ports[it->second.nPort].nPad == KEYBOARD_PAD;
}

void SetPadScript(uint32_t nPort, PadScript fnScript)
{
    // Ports pick up a newly added script at their next refresh. Replacing one script by another
    // keeps the same identity, so open handles carry on and no change is reported.
    if (nPort < PAD_PORT_COUNT)
        g_Peripherals.scripts[nPort] = std::move(fnScript);
}

char MountMemoryUnit(uint32_t, uint32_t) { return 0; }

void UnmountMemoryUnit(uint32_t, uint32_t) {}

} // namespace Platform
