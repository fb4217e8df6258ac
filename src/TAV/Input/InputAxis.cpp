/*
 * Averages the bound controls and derives the pressed flag from the mean.
 */
#include "TAV/Input/InputAxis.h"

void TInputAxis::Update(TInputManager* pManager, float fTime)
{
    m_fValue = 0.0f;
    int nBindings = GetBindingCount();
    for (int i = 0; i < nBindings; ++i)
        m_fValue += ReadBinding(pManager, i);
    // Two bindings reading 1 and 0 give 0.5; without bindings the value stays 0.
    if (nBindings > 0)
        m_fValue /= static_cast<float>(nBindings);
    m_bPrevPressed = m_bPressed;
    m_bPressed = m_fValue >= m_fThreshold;
    UpdateRepeat(fTime);
}
