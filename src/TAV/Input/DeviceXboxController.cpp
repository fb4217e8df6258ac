/*
 * Turns a pad's raw state into the control values that the base device serves. BuildControls adds
 * one control for each table entry, and each Poll takes the port's current handle from the
 * tracker, copies the platform's state into m_State and fills the controls through the same table.
 * Open has to come before polling, since a device that is not open leaves its controls untouched.
 * TInputDevice::Update calls Poll and then applies the dead zone to the four stick controls.
 */
#include "TAV/Input/DeviceXboxController.h"

#include "Platform/Pads/Pads.h"
#include "TAV/Core/Assert.h"
#include "TAV/Input/XboxDeviceTracker.h"

namespace {

// Where each control reads from, in id order.
enum class ESource { THUMB, BUTTON_BIT, ANALOG_BYTE, HALF_NEGATIVE, HALF_POSITIVE };

struct TPadControlSource {
    EControlType eType;
    ESource eSource;
    int nIndex; // thumb 0 LX, 1 LY, 2 RX, 3 RY; button bit; analog byte
};

// Indexed by control id, so the rows must keep the order of EPadControl: row 4 is
// PAD_CONTROL_START and reads button bit 0x10. A new control needs its row at the same place as
// its enumerator.
constexpr TPadControlSource PAD_CONTROLS[PAD_CONTROL_COUNT] = {
    {CONTROL_TYPE_STICK, ESource::THUMB, 0},
    {CONTROL_TYPE_STICK, ESource::THUMB, 1},
    {CONTROL_TYPE_STICK, ESource::THUMB, 2},
    {CONTROL_TYPE_STICK, ESource::THUMB, 3},
    {CONTROL_TYPE_BUTTON, ESource::BUTTON_BIT, 0x10},
    {CONTROL_TYPE_BUTTON, ESource::BUTTON_BIT, 0x20},
    {CONTROL_TYPE_ANALOG_BUTTON, ESource::ANALOG_BYTE, 3},
    {CONTROL_TYPE_ANALOG_BUTTON, ESource::ANALOG_BYTE, 2},
    {CONTROL_TYPE_ANALOG_BUTTON, ESource::ANALOG_BYTE, 0},
    {CONTROL_TYPE_ANALOG_BUTTON, ESource::ANALOG_BYTE, 1},
    {CONTROL_TYPE_ANALOG_BUTTON, ESource::ANALOG_BYTE, 6},
    {CONTROL_TYPE_ANALOG_BUTTON, ESource::ANALOG_BYTE, 7},
    {CONTROL_TYPE_ANALOG_BUTTON, ESource::ANALOG_BYTE, 5},
    {CONTROL_TYPE_ANALOG_BUTTON, ESource::ANALOG_BYTE, 4},
    {CONTROL_TYPE_BUTTON, ESource::BUTTON_BIT, 0x04},
    {CONTROL_TYPE_BUTTON, ESource::BUTTON_BIT, 0x08},
    {CONTROL_TYPE_BUTTON, ESource::BUTTON_BIT, 0x01},
    {CONTROL_TYPE_BUTTON, ESource::BUTTON_BIT, 0x02},
    {CONTROL_TYPE_ANALOG_BUTTON, ESource::HALF_NEGATIVE, 0},
    {CONTROL_TYPE_ANALOG_BUTTON, ESource::HALF_POSITIVE, 0},
    {CONTROL_TYPE_ANALOG_BUTTON, ESource::HALF_NEGATIVE, 1},
    {CONTROL_TYPE_ANALOG_BUTTON, ESource::HALF_POSITIVE, 1},
    {CONTROL_TYPE_ANALOG_BUTTON, ESource::HALF_NEGATIVE, 2},
    {CONTROL_TYPE_ANALOG_BUTTON, ESource::HALF_POSITIVE, 2},
    {CONTROL_TYPE_ANALOG_BUTTON, ESource::HALF_NEGATIVE, 3},
    {CONTROL_TYPE_ANALOG_BUTTON, ESource::HALF_POSITIVE, 3},
    {CONTROL_TYPE_BUTTON, ESource::BUTTON_BIT, 0x40},
    {CONTROL_TYPE_BUTTON, ESource::BUTTON_BIT, 0x80},
};

// Room for more controls than the pad has, so that building never reallocates.
constexpr int RESERVED_CONTROLS = 40;

// -32768 .. 32767 to -1 .. 1.
float ScaleThumb(int16_t nThumb) { return nThumb <= 0 ? nThumb / 32768.0f : nThumb / 32767.0f; }

// The index must be 0 to 3; it is not checked. ScaleThumb divides each side by its own limit, so
// both -32768 and 32767 land exactly on -1 and 1.
float Thumb(const TGamepad& gamepad, int nIndex)
{
    const int16_t aThumbs[4] = {gamepad.sThumbLX, gamepad.sThumbLY, gamepad.sThumbRX, gamepad.sThumbRY};
    return ScaleThumb(aThumbs[nIndex]);
}

TPadState ToPadState(const Platform::PadState& state)
{
    // The initializers go by position, so they follow the member order of TPadState and TGamepad;
    // the analog bytes start at 0 and the loop fills them.
    TPadState padState{state.nPacketNumber, {state.nButtons, {}, state.nThumbLX, state.nThumbLY, state.nThumbRX,
                                             state.nThumbRY}};
    for (int i = 0; i < 8; ++i)
        padState.Gamepad.bAnalogButtons[i] = state.aAnalogButtons[i];
    return padState;
}

} // namespace

void TDeviceXboxController::Open(int nPort)
{
    m_bOpen = true;
    m_nPort = nPort;
    m_State = TPadState{};
}

bool TDeviceXboxController::IsConnected() { return m_bOpen && TXboxDeviceTracker::IsConnected(m_nPort); }

bool TDeviceXboxController::IsKeyboard()
{
    // Connection is tested first, so the platform is asked only about a handle that is not 0.
    return IsConnected() && Platform::PadIsKeyboard(TXboxDeviceTracker::GetHandle(m_nPort));
}

void TDeviceXboxController::BuildControls()
{
    m_Controls.Reserve(RESERVED_CONTROLS);
    for (uint32_t nId = 0; nId < PAD_CONTROL_COUNT; ++nId)
        AddControl(nId, PAD_CONTROLS[nId].eType);
}

void TDeviceXboxController::Poll()
{
    if (!m_bOpen)
        return;
    // A pulled pad must clear its controls here, or a button held at that moment would stay
    // pressed. The controls remain in the list, ready for the next plugging.
    if (!IsConnected()) {
        for (int i = 0; i < m_Controls.GetLength(); ++i) {
            m_Controls[i].m_bPressed = false;
            m_Controls[i].m_fValue = 0.0f;
        }
        return;
    }
    uint32_t handle = TXboxDeviceTracker::GetHandle(m_nPort);
    if (!TAV_ASSERT(handle != 0))
        return;
    // When the read fails, m_State keeps the last good state and the controls repeat its readings.
    Platform::PadState state{};
    if (Platform::PadGetState(handle, state))
        m_State = ToPadState(state);
    // Each thumb value is expected to be 0 or at least 32 away from it, on all four axes.
    TAV_ASSERT((m_State.Gamepad.sThumbLX == 0) || m_State.Gamepad.sThumbLX <= -32 || m_State.Gamepad.sThumbLX >= 32);
    TAV_ASSERT((m_State.Gamepad.sThumbLY == 0) || m_State.Gamepad.sThumbLY <= -32 || m_State.Gamepad.sThumbLY >= 32);
    TAV_ASSERT((m_State.Gamepad.sThumbRX == 0) || m_State.Gamepad.sThumbRX <= -32 || m_State.Gamepad.sThumbRX >= 32);
    TAV_ASSERT((m_State.Gamepad.sThumbRY == 0) || m_State.Gamepad.sThumbRY <= -32 || m_State.Gamepad.sThumbRY >= 32);

    const TGamepad& gamepad = m_State.Gamepad;
    for (int i = 0; i < m_Controls.GetLength(); ++i) {
        TInputControlState& control = m_Controls[i];
        // The id is the index into the table, so an id beyond its end is skipped.
        if (control.m_nId >= PAD_CONTROL_COUNT)
            continue;
        const TPadControlSource& source = PAD_CONTROLS[control.m_nId];
        switch (source.eSource) {
        case ESource::THUMB: control.m_fValue = Thumb(gamepad, source.nIndex); break;
        case ESource::BUTTON_BIT: control.m_bPressed = (gamepad.wButtons & source.nIndex) != 0; break;
        // A byte of 255 gives 1 and a byte of 51 gives 0.2.
        case ESource::ANALOG_BYTE: control.m_fValue = gamepad.bAnalogButtons[source.nIndex] / 255.0f; break;
        case ESource::HALF_NEGATIVE:
            // Each half reports its own direction as 0 to 1: a thumb at -16384 scales to -0.5, so
            // the negative half reads 0.5 and the positive half 0. The halves are analog buttons,
            // so the base device applies no dead zone to them.
            control.m_fValue = Thumb(gamepad, source.nIndex) > 0.0f ? 0.0f : -Thumb(gamepad, source.nIndex);
            break;
        case ESource::HALF_POSITIVE:
            control.m_fValue = Thumb(gamepad, source.nIndex) < 0.0f ? 0.0f : Thumb(gamepad, source.nIndex);
            break;
        }
    }
}
