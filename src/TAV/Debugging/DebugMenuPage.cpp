/*
 * Passes each key and draw down the chain of entered items until one handles it. A page moves its
 * own selection only while its current item is not entered; otherwise the call goes on to that
 * item, which may be a page doing the same. m_nSelection is used as an index only after Current
 * has repaired it or after a range check.
 */
#include "TAV/Debugging/DebugMenuPage.h"

#include "TAV/Debugging/DebugMenuStyle.h"

// With a half window of 20 a page shows 41 rows: of 100 items, selection 10 gives 0 to 40 and
// selection 90 gives 59 to 99. A negative half window counts as 0. With no items nLast wraps to
// the largest uint32_t, so an empty page has to be ruled out first, as Draw does.
void TDebugMenuPage::GetWindow(uint32_t nCount, uint32_t nSelection, int nHalfRows, uint32_t& nFirst, uint32_t& nLast)
{
    const int64_t n = nCount;
    const int64_t s = nSelection;
    const int64_t nHalf = nHalfRows < 0 ? 0 : nHalfRows;
    const int64_t nRows = 2 * nHalf + 1;
    int64_t nFrom = 0;
    if (n <= nRows)
        nFrom = 0;
    else if (s < nHalf + 1)
        nFrom = 0;
    else if (s > n - (nHalf + 1))
        nFrom = n - nRows;
    else
        nFrom = s - (nHalf + 1);
    int64_t nTo = n <= nRows ? n - 1 : nFrom + nRows - 1;
    nFirst = static_cast<uint32_t>(nFrom);
    nLast = static_cast<uint32_t>(nTo);
}

TDebugMenuItem* TDebugMenuPage::Current()
{
    if (m_Items.empty())
        return nullptr;
    // Removing an item that is not entered leaves the selection alone, so it can end up past the
    // end.
    if (m_nSelection >= m_Items.size())
        m_nSelection = 0;
    return m_Items[m_nSelection];
}

TDebugMenuItem* TDebugMenuPage::Entered()
{
    TDebugMenuItem* pCurrent = Current();
    return pCurrent != nullptr && pCurrent->IsExpanded() ? pCurrent : nullptr;
}

// Both the old and the new index must be in range.
void TDebugMenuPage::Select(uint32_t nSelection)
{
    m_Items[m_nSelection]->SetSelected(false);
    m_nSelection = nSelection;
    m_Items[m_nSelection]->SetSelected(true);
}

void TDebugMenuPage::DrawRow(int32_t nX, int32_t nY, bool bHighlighted, uint32_t)
{
    DebugMenuPrint(bHighlighted ? EDebugMenuStyle::HIGHLIGHT : EDebugMenuStyle::NORMAL, nX, nY, "%s", m_sLabel);
}

void TDebugMenuPage::Draw(int32_t nX, int32_t nY, bool bHighlighted, uint32_t nWidth)
{
    if (!m_bExpanded) {
        DrawRow(nX, nY, bHighlighted, nWidth);
        return;
    }
    TDebugMenuItem* pCurrent = Current();
    // The entered item takes the page's own position, so the page's label and other rows are not
    // drawn.
    if (pCurrent != nullptr && pCurrent->IsExpanded()) {
        pCurrent->Draw(nX, nY, true, m_nLabelWidth);
        return;
    }
    DebugMenuPrint(EDebugMenuStyle::HIGHLIGHT, nX, nY, "%s", m_sLabel);
    if (pCurrent == nullptr)
        return;
    uint32_t nFirst = 0;
    uint32_t nLast = 0;
    GetWindow(GetItemCount(), m_nSelection, g_nDebugMenuHalfRows, nFirst, nLast);
    // The items start one blank cell after the label, the first on the label's own row: a label of
    // 4 characters puts them 5 cells in.
    const int32_t nItemX = nX + DebugMenuCellWidth() * static_cast<int32_t>(GetLabelLength() + 1);
    int32_t nRowY = nY;
    // Drawing an item must not change this page, but the window is fixed before any is drawn.
    for (uint32_t i = nFirst; i <= nLast && i < m_Items.size(); ++i, nRowY += DebugMenuCellHeight())
        m_Items[i]->Draw(nItemX, nRowY, i == m_nSelection, m_nLabelWidth);
}

void TDebugMenuPage::OnChar(char c)
{
    if (TDebugMenuItem* pEntered = Entered())
        pEntered->OnChar(c);
}

void TDebugMenuPage::OnBeginEdit()
{
    if (TDebugMenuItem* pEntered = Entered())
        pEntered->OnBeginEdit();
}

void TDebugMenuPage::OnCancel()
{
    if (TDebugMenuItem* pEntered = Entered())
        pEntered->OnCancel();
}

void TDebugMenuPage::OnUp()
{
    // On an empty page GetItemCount() - 1 would wrap to a huge index.
    if (Current() == nullptr)
        return;
    if (TDebugMenuItem* pEntered = Entered())
        pEntered->OnUp();
    else
        Select(m_nSelection == 0 ? GetItemCount() - 1 : m_nSelection - 1);
}

void TDebugMenuPage::OnDown()
{
    if (Current() == nullptr)
        return;
    if (TDebugMenuItem* pEntered = Entered())
        pEntered->OnDown();
    else
        Select(m_nSelection + 1 >= GetItemCount() ? 0 : m_nSelection + 1);
}

void TDebugMenuPage::OnPageUp()
{
    if (Current() == nullptr)
        return;
    if (TDebugMenuItem* pEntered = Entered())
        pEntered->OnPageUp();
    else
        Select(0);
}

void TDebugMenuPage::OnPageDown()
{
    if (Current() == nullptr)
        return;
    if (TDebugMenuItem* pEntered = Entered())
        pEntered->OnPageDown();
    else
        Select(GetItemCount() - 1);
}

// Left reaches the innermost entered item first, so one press leaves at most one level.
void TDebugMenuPage::OnLeft()
{
    // An empty page can be left too, or it would hold the keys for good.
    if (m_nSelection < m_Items.size() && m_Items[m_nSelection]->IsExpanded())
        m_Items[m_nSelection]->OnLeft();
    else
        SetExpanded(false);
}

void TDebugMenuPage::OnRight()
{
    TDebugMenuItem* pCurrent = Current();
    if (pCurrent == nullptr)
        return;
    if (pCurrent->IsExpanded())
        pCurrent->OnRight();
    else
        pCurrent->SetExpanded(true);
}
