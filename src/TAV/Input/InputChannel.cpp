/*
 * Holds the bindings and the reading and repeat steps that the axis and button updates share. Both
 * call UpdateRepeat last, because it may turn off the pressed flag they have just set.
 */
#include "TAV/Input/InputChannel.h"

#include "TAV/Input/InputManager.h"

void TInputChannel::Bind(uint32_t nDevice, uint32_t nControl)
{
    // The two arrays run in parallel: entry i of both makes up binding i.
    m_Devices.Add(nDevice);
    m_Controls.Add(nControl);
}

bool TInputChannel::IsFromKeyboard(TInputManager* pManager) const
{
    for (int i = 0; i < m_Devices.GetLength(); ++i) {
        TInputDevice* pDevice = pManager->GetDevice(m_Devices[i]);
        if (pDevice == nullptr || !pDevice->IsKeyboard())
            return false;
    }
    return m_Devices.GetLength() != 0;
}

void TInputChannel::SetRepeat(bool bEnabled, float fInterval)
{
    m_bRepeat = bEnabled;
    m_fRepeatInterval = fInterval;
    m_fRepeatTime = 0.0f;
}

float TInputChannel::ReadBinding(TInputManager* pManager, int i) const
{
    TInputDevice* pDevice = pManager->GetDevice(m_Devices[i]);
    return pDevice != nullptr ? pDevice->GetValue(m_Controls[i]) : 0.0f;
}

void TInputChannel::UpdateRepeat(float fTime)
{
    if (!m_bPressed || !m_bRepeat) {
        m_fRepeatTime = 0.0f;
        return;
    }
    m_fRepeatTime += fTime;
    // With an interval of 0.5 and steps of 0.25, updates 1 and 2 read pressed and 3 to 5 released;
    // the fifth resets the time, so the sixth reads pressed again.
    if (m_fRepeatTime > m_fRepeatInterval) {
        m_bPressed = false;
        if (m_fRepeatTime > 2.0f * m_fRepeatInterval)
            m_fRepeatTime = 0.0f;
    }
}
