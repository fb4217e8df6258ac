/*
 * Refreshes a device's controls and looks them up by id. Update lets the derived Poll write raw
 * values, then rescales sticks and axes in place, so Poll has to rewrite those values each time or
 * they would shrink again.
 */
#include "TAV/Input/InputDevice.h"

#include <cmath>

void TInputDevice::Update()
{
    Poll();
    // The value is 0 at the dead zone's edge and reaches +-1 at full deflection.
    float fScale = 1.0f / (1.0f - m_fDeadZone);
    for (int i = 0; i < m_Controls.GetLength(); ++i) {
        TInputControlState& control = m_Controls[i];
        if (control.m_eType != CONTROL_TYPE_STICK && control.m_eType != CONTROL_TYPE_AXIS)
            continue;
        float fValue = control.m_fValue;
        // With a dead zone of 0.2, a reading of 0.6 becomes (0.6 - 0.2) * 1.25 = 0.5, and -0.6
        // becomes -0.5. The dead zone must stay below 1.
        if (std::fabs(fValue) < m_fDeadZone)
            control.m_fValue = 0.0f;
        else if (fValue > 0.0f)
            control.m_fValue = (fValue - m_fDeadZone) * fScale;
        else
            control.m_fValue = (fValue + m_fDeadZone) * fScale;
    }
}

TInputControlState* TInputDevice::FindControl(uint32_t nId)
{
    for (int i = 0; i < m_Controls.GetLength(); ++i)
        if (m_Controls[i].m_nId == nId)
            return &m_Controls[i];
    return nullptr;
}

float TInputDevice::GetValue(uint32_t nId)
{
    const TInputControlState* pControl = FindControl(nId);
    if (pControl == nullptr)
        return 0.0f;
    if (pControl->m_eType == CONTROL_TYPE_BUTTON)
        return pControl->m_bPressed ? 1.0f : 0.0f;
    return pControl->m_fValue;
}

void TInputDevice::AddControl(uint32_t nId, EControlType eType) { m_Controls.Add({nId, eType, false, 0.0f}); }
