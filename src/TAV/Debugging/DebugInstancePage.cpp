/*
 * Builds, labels and tears down the entries of one instance's page in the debug menu. SetExpanded
 * closes what is there and, on entering, has BuildEntries turn the factory's member list into
 * entries, each of which goes through AddEntry. Opening and closing are reported to the parent
 * page, and each page hands the report on until an override keeps it. Those reports depend on the
 * parent link, so an entry needs its parent before it is opened.
 */
#include "TAV/Debugging/DebugInstancePage.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/Instance.h"
#include "TAV/Debugging/DebugCollectionPage.h"
#include "TAV/Debugging/DebugMenuStyle.h"
#include "TAV/Debugging/DebugPropertyItem.h"
#include "TAV/Debugging/DebugSaveItem.h"
#include "TAV/Debugging/MenuProvidingInstance.h"
#include "TAV/Design/FactoryNode.h"

// NULL both without a parent and under a parent that is not an instance page; either one ends the
// upward passing of reports.
TDebugInstancePage* TDebugInstancePage::ParentPage() const { return dynamic_cast<TDebugInstancePage*>(m_pParent); }

void TDebugInstancePage::OnPageOpened(TInstance* pInstance, TDebugInstancePage* pPage)
{
    if (TDebugInstancePage* pParent = ParentPage())
        pParent->OnPageOpened(pInstance, pPage);
}

void TDebugInstancePage::OnPageClosed(TInstance* pInstance, TDebugInstancePage* pPage)
{
    if (TDebugInstancePage* pParent = ParentPage())
        pParent->OnPageClosed(pInstance, pPage);
}

void TDebugInstancePage::Open()
{
    // Opening builds no entries; that waits for SetExpanded. Two instances that point to each
    // other therefore do not open pages for one another without end.
    m_nSelection = 0;
    if (m_pInstance == nullptr)
        return;
    if (TDebugInstancePage* pParent = ParentPage())
        pParent->OnPageOpened(m_pInstance, this);
}

void TDebugInstancePage::Close()
{
    if (TDebugInstancePage* pParent = ParentPage())
        pParent->OnPageClosed(m_pInstance, this);
    TDebugMenuList::Close();
}

void TDebugInstancePage::SetExpanded(bool bExpanded)
{
    // Entering again rebuilds from the current values.
    TDebugMenuList::Close();
    m_bExpanded = bExpanded;
    if (bExpanded)
        BuildEntries();
    SelectEntries();
}

void TDebugInstancePage::SelectEntries()
{
    // Runs after the build because entries just created have not yet been told whether the page is
    // entered.
    for (TDebugMenuItem* pEntry : m_Items)
        pEntry->SetSelected(m_bExpanded);
}

void TDebugInstancePage::AddEntry(TDebugMenuItem* pEntry, const char* pLabel)
{
    // The parent comes first because a page's Open reports itself through ParentPage; without it
    // the top page would not learn of the entry and could not remove it when its instance dies.
    pEntry->SetParent(this);
    if (pLabel != nullptr)
        pEntry->SetLabel(pLabel);
    pEntry->Open();
    AddItem(pEntry);
}

void TDebugInstancePage::BuildEntries()
{
    if (m_pInstance == nullptr)
        return;
    if (auto* pProvider = Cast<IMenuProvidingInstance>(m_pInstance)) {
        if (TDebugMenuItem* pItem = pProvider->CreateMenuItem())
            AddEntry(pItem, nullptr);
    }
    const TMemberList* pMembers = &m_pInstance->GetInstanceFactory()->GetMemberList();
    TMemberWalker walker(pMembers);
    while (TFactoryNode* pNode = walker.Next()) {
        // A property that a derived class declares again (to require it) is shown once.
        if (FindMember(pMembers, pNode->GetName()) != pNode)
            continue;
        // The order of the tests decides the kind of entry: a list property becomes a collection
        // page whatever its type, and a pointer property never reaches the designer test, so a
        // NULL pointer gets no row at all.
        if (IPropertyContainer* pContainer = pNode->GetContainer()) {
            AddEntry(new TDebugCollectionPage(m_pInstance, pContainer), pNode->GetName());
        } else if (pNode->GetType() == PROPERTY_POINTER) {
            TVariant value;
            pNode->Get(m_pInstance, value);
            if (TInstance* pTarget = value.Payload<TInstance*>())
                AddEntry(new TDebugInstancePage(pTarget), pNode->GetName());
        } else if (IPropertyDesigner* pDesigner = pNode->GetDesigner()) {
            AddEntry(new TDebugPropertyItem(m_pInstance, pDesigner), pNode->GetName());
        }
    }
    AddEntry(new TDebugSaveItem(m_pInstance, m_sLabel), nullptr);
    m_nSelection = 0;
}

void TDebugInstancePage::DrawRow(int32_t nX, int32_t nY, bool bHighlighted, uint32_t nWidth)
{
    // The label's result counts characters, so the class name starts that many cells further on:
    // 12 printed at a cell width of 8 put it at nX + 96.
    int nPrinted = DebugMenuPrintLabel(m_sLabel, nX, nY, bHighlighted, nWidth, true);
    const char* pClass = m_pInstance != nullptr ? m_pInstance->GetInstanceFactory()->GetName() : "";
    DebugMenuPrint(EDebugMenuStyle::NORMAL, nX + nPrinted * DebugMenuCellWidth(), nY, "[%s]", pClass);
}

void TDebugInstancePage::RemoveFromParent()
{
    // Only takes the page out of its parent's items; closing and deleting it are left to the
    // caller.
    if (m_pParent != nullptr)
        m_pParent->RemoveItem(this);
}
