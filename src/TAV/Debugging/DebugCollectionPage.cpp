/*
 * Fills a page from the elements of one list property and draws its row. Each call of SetExpanded
 * closes the old entries first, then walks the container and hands a new instance page to the base
 * class's AddEntry for each element that points to an instance. Elements of other types and NULL
 * pointers get no entry.
 */
#include "TAV/Debugging/DebugCollectionPage.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Debugging/DebugInstanceLabel.h"
#include "TAV/Debugging/DebugMenuStyle.h"
#include "TAV/Design/PropertyContainer.h"

void TDebugCollectionPage::SetExpanded(bool bExpanded)
{
    TDebugMenuList::Close();
    m_bExpanded = bExpanded;
    if (bExpanded && m_pInstance != nullptr && m_pContainer != nullptr) {
        int nIndex = 0;
        for (TContainerPosition* pPos = m_pContainer->Begin(m_pInstance); pPos != nullptr;
             m_pContainer->Next(pPos), ++nIndex) {
            TVariant value;
            m_pContainer->GetItem(pPos, value);
            TInstance* pElement = value.GetType() == PROPERTY_POINTER ? value.Payload<TInstance*>() : nullptr;
            // The loop header still advances nIndex for a skipped element, so labels keep the
            // list's own numbering: when elements 0 and 1 are NULL, the first entry reads "2 -
            // ...".
            if (pElement == nullptr)
                continue;
            char sName[LABEL_SIZE];
            FormatDebugInstanceLabel(pElement, sName);
            char sLabel[LABEL_SIZE];
            rwsprintf(sLabel, sizeof(sLabel), "%d - %s", nIndex, sName);
            AddEntry(new TDebugInstancePage(pElement), sLabel);
        }
        m_nSelection = 0;
    }
    SelectEntries();
}

void TDebugCollectionPage::DrawRow(int32_t nX, int32_t nY, bool bHighlighted, uint32_t nWidth)
{
    int nPrinted = DebugMenuPrintLabel(m_sLabel, nX, nY, bHighlighted, nWidth, true);
    DebugMenuPrint(EDebugMenuStyle::NORMAL, nX + nPrinted * DebugMenuCellWidth(), nY, "<Collection>");
}
