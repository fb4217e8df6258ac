#include "TAV/Debugging/DebugMenu.h"

#include "TAV/Debugging/DebugMenuStyle.h"

TDebugMenu::~TDebugMenu()
{
    // A root deleted while open still gives its character sets and owned items back.
    if (m_bExpanded)
        TDebugMenu::Close();
}

void TDebugMenu::Draw(int32_t nX, int32_t nY, bool bHighlighted, uint32_t)
{
    TDebugMenuPage::Draw(nX, nY, bHighlighted, GetLabelLength());
}

void TDebugMenu::Open()
{
    TDebugMenuPage::Open();
    DebugMenuCreateCharsets();
    m_bSelected = true;
    m_bExpanded = true;
    SetLabel("Root");
}

void TDebugMenu::Close()
{
    DebugMenuDestroyCharsets();
    TDebugMenuPage::Close();
    m_bExpanded = false;
}
