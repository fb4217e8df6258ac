/*
 * Moves a cursor over a model's choices and commits one on request. The cursor is the view's own
 * and starts at 0, apart from the model's chosen entry: moving it changes nothing in the model
 * until ChooseCursor passes it to Select. The count is asked of the model at each use, so it may
 * change between calls.
 */
#include "TAV/Debugging/DebugMenuView.h"

#include "TAV/Core/Assert.h"
#include "TAV/Debugging/DebugMenuStyle.h"

TDebugMenuView::TDebugMenuView(IDebugSelectionModel* pSelectionModel) : m_pSelectionModel(pSelectionModel)
{
    // Should execution go on past a null model, the view acts as an empty list, since each use
    // checks the pointer.
    TAV_ASSERT(m_pSelectionModel);
}

void TDebugMenuView::Draw(int32_t nX, int32_t nY, bool bHighlighted, uint32_t)
{
    if (!m_bExpanded) {
        DebugMenuPrint(bHighlighted ? EDebugMenuStyle::HIGHLIGHT : EDebugMenuStyle::NORMAL, nX, nY, "%s+", m_sLabel);
        return;
    }
    int nLength = DebugMenuPrint(EDebugMenuStyle::NORMAL, nX, nY, "%s", m_sLabel);
    if (m_pSelectionModel == nullptr)
        return;
    const int32_t nEntryX = nX + DebugMenuCellWidth() * nLength;
    const int nSelected = m_pSelectionModel->GetSelected();
    const int nCount = m_pSelectionModel->GetCount();
    for (int i = 0; i < nCount; ++i) {
        const char* pText = m_pSelectionModel->GetText(i);
        // The mark takes one cell in each row, so the texts line up.
        DebugMenuPrint(i == m_nCursor ? EDebugMenuStyle::HIGHLIGHT : EDebugMenuStyle::NORMAL, nEntryX,
                       nY + i * DebugMenuCellHeight(), "%c%s", i == nSelected ? '>' : ' ', pText != nullptr ? pText : "");
    }
}

void TDebugMenuView::ChooseCursor()
{
    // The count may have shrunk since the cursor last moved; a cursor past the end chooses
    // nothing.
    if (m_pSelectionModel != nullptr && m_nCursor < m_pSelectionModel->GetCount())
        m_pSelectionModel->Select(m_nCursor);
}

void TDebugMenuView::OnChar(char c)
{
    if (c == '\n' || c == '\r')
        ChooseCursor();
}

void TDebugMenuView::OnCancel() { SetExpanded(false); }

void TDebugMenuView::OnUp()
{
    if (m_nCursor > 0)
        --m_nCursor;
}

void TDebugMenuView::OnDown()
{
    if (m_pSelectionModel != nullptr && m_nCursor + 1 < m_pSelectionModel->GetCount())
        ++m_nCursor;
}

void TDebugMenuView::OnPageUp() { m_nCursor = 0; }

void TDebugMenuView::OnPageDown()
{
    // An empty model would put the cursor at -1.
    if (m_pSelectionModel != nullptr && m_pSelectionModel->GetCount() > 0)
        m_nCursor = m_pSelectionModel->GetCount() - 1;
}

void TDebugMenuView::OnLeft() { SetExpanded(false); }

void TDebugMenuView::OnRight() { ChooseCursor(); }
