#pragma once
// An input device: a list of controls, refreshed by polling the hardware, whose sticks then get
// the device's dead zone. Not a reflected class: its creator owns it.
#include "TAV/Core/Array.h"

#include <cstdint>

enum EControlType : uint32_t {
    CONTROL_TYPE_ANALOG_BUTTON = 1, // value 0 .. 1
    CONTROL_TYPE_BUTTON = 2,        // pressed flag only
    CONTROL_TYPE_STICK = 3,         // value -1 .. 1, dead zone applied
    CONTROL_TYPE_AXIS = 4,          // value -1 .. 1, dead zone applied
};

struct TInputControlState {
    uint32_t m_nId;
    EControlType m_eType;
    bool m_bPressed;
    float m_fValue;
};

class TInputDevice {
public:
    virtual ~TInputDevice() = default;
    virtual void Close() = 0;
    virtual bool IsConnected() = 0;
    virtual void BuildControls() = 0;
    virtual void Poll() {}
    // Whether keys stand in for the device's sticks, which then read only at rest or pushed all
    // the way.
    virtual bool IsKeyboard() { return false; }

    // Polls, then applies the dead zone to the sticks and axes.
    void Update();
    // The first control of that id, NULL when the device has none.
    TInputControlState* FindControl(uint32_t nId);
    // 0 for a control the device does not have; a button reads 1 or 0.
    float GetValue(uint32_t nId);
    int GetPort() const { return m_nPort; }
    void SetDeadZone(float fDeadZone) { m_fDeadZone = fDeadZone; }
    void AddControl(uint32_t nId, EControlType eType);

protected:
    TArray<TInputControlState> m_Controls;
    int m_nPort = -1;
    float m_fDeadZone = 0.1f;
};
