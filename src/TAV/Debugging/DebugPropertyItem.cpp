/*
 * Shows and edits one property through its designer object, component by component. Two modes
 * share the keys: stepping, and typing, which lasts from OnBeginEdit to Return or OnCancel,
 * gathers text in m_sEdit and ignores the direction keys. In both modes an edit is noted, passed
 * to the designer and then announced to the instances.
 */
#include "TAV/Debugging/DebugPropertyItem.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Debugging/DebugMenuStyle.h"
#include "TAV/Debugging/DesignerChanges.h"
#include "TAV/Design/PropertyDesigner.h"

void TDebugPropertyItem::FormatComponent(int nComponent, char (&sText)[256]) const
{
    // Leaves empty text should the designer write nothing.
    sText[0] = '\0';
    m_pDesigner->FormatComponent(m_pInstance, nComponent, sText);
}

void TDebugPropertyItem::Draw(int32_t nX, int32_t nY, bool bHighlighted, uint32_t nWidth)
{
    const int32_t nCell = DebugMenuCellWidth();
    const int nCount = m_pDesigner->GetComponentCount();
    // A value that cannot be changed is grey, so that a designer sees it is not to be stepped.
    const bool bReadOnly = m_pDesigner->IsReadOnly();
    const EDebugMenuStyle eValue = bReadOnly ? EDebugMenuStyle::DISABLED : EDebugMenuStyle::NORMAL;
    char sText[256];
    if (!m_bExpanded) {
        // The printed lengths carry the position along: with nWidth 10 a short label fills 10
        // cells and " 1.5" takes 4, so the next value starts at cell 14.
        int32_t nAt = nX + nCell * DebugMenuPrintLabel(m_sLabel, nX, nY, bHighlighted, nWidth, false);
        for (int c = 0; c < nCount; ++c) {
            FormatComponent(c, sText);
            nAt += nCell * DebugMenuPrint(eValue, nAt, nY, " %s", sText);
        }
        return;
    }
    // The gap is skipped by adding 1, not printed, so a highlight covers only the component's
    // text.
    int32_t nAt = nX + nCell * (DebugMenuPrint(EDebugMenuStyle::NORMAL, nX, nY, "%s", m_sLabel) + 1);
    for (int c = 0; c < nCount; ++c) {
        EDebugMenuStyle eStyle = eValue;
        if (c == m_nComponent && !bReadOnly)
            eStyle = EDebugMenuStyle::HIGHLIGHT;
        if (c == m_nComponent && m_bEditing)
            rwstrcpy(sText, sizeof(sText), m_sEdit);
        else
            FormatComponent(c, sText);
        nAt += nCell * (DebugMenuPrint(eStyle, nAt, nY, "%s", sText) + 1);
    }
    // Entered, it says why Up and Down leave it as it is.
    if (bReadOnly)
        DebugMenuPrint(EDebugMenuStyle::DISABLED, nAt, nY, "%s", READ_ONLY_NOTE);
}

void TDebugPropertyItem::Step(int nDelta)
{
    if (m_bEditing)
        return;
    NoteDesignerEdit(m_pInstance, m_sLabel, m_pDesigner);
    m_pDesigner->StepComponent(m_pInstance, nDelta, m_nComponent);
    NotifyAllPropertiesChanged(ALL_CONTEXTS);
}

void TDebugPropertyItem::OnLeft()
{
    // The row cannot be left while typing; Return or cancel has to end that first.
    if (m_bEditing)
        return;
    if (m_nComponent == 0)
        SetExpanded(false);
    else
        --m_nComponent;
}

void TDebugPropertyItem::OnRight()
{
    if (!m_bEditing && m_nComponent + 1 < m_pDesigner->GetComponentCount())
        ++m_nComponent;
}

void TDebugPropertyItem::OnBeginEdit()
{
    if (m_bEditing)
        return;
    m_bEditing = true;
    // The buffer holds the current text but counts as empty, so the first typed character replaces
    // it: "12.5" becomes "7" after typing 7. Return with nothing typed parses the shown text.
    m_nEditLength = 0;
    m_pDesigner->FormatComponent(m_pInstance, m_nComponent, m_sEdit);
}

void TDebugPropertyItem::OnCancel()
{
    // Only the typed text is given up; the property has not been written yet.
    if (m_bEditing) {
        m_bEditing = false;
        m_nEditLength = 0;
    }
}

void TDebugPropertyItem::OnChar(char c)
{
    if (!m_bEditing)
        return;
    if (c == '\n' || c == '\r') {
        NoteDesignerEdit(m_pInstance, m_sLabel, m_pDesigner);
        m_pDesigner->ParseComponent(m_pInstance, m_nComponent, m_sEdit);
        NotifyAllPropertiesChanged(ALL_CONTEXTS);
        m_bEditing = false;
        return;
    }
    // From 20 characters on, further ones are dropped, which keeps the last of the 21 bytes for
    // the terminator.
    if (m_nEditLength >= EDIT_LENGTH)
        return;
    // The typed text replaces the value shown: what is left of it must not be read as typed.
    m_sEdit[m_nEditLength++] = c;
    m_sEdit[m_nEditLength] = '\0';
}
