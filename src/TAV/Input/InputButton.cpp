/*
 * Counts the bound controls that are held and derives the pressed flag from that.
 */
#include "TAV/Input/InputButton.h"

void TInputButton::Update(TInputManager* pManager, float fTime)
{
    int nBindings = GetBindingCount();
    int nHeld = 0;
    for (int i = 0; i < nBindings; ++i)
        nHeld += ReadBinding(pManager, i) != 0.0f ? 1 : 0;
    m_bPrevPressed = m_bPressed;
    // Without bindings, nHeld == nBindings would hold at 0, so nHeld > 0 keeps the channel
    // released.
    m_bPressed = nHeld > 0 && (!m_bRequireAll || nHeld == nBindings);
    UpdateRepeat(fTime);
}
