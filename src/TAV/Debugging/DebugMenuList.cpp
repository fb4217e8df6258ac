#include "TAV/Debugging/DebugMenuList.h"

#include "TAV/Core/Assert.h"

#include <algorithm>

void TDebugMenuList::Open() { m_nSelection = 0; }

void TDebugMenuList::Close()
{
    // Closing an item may reach back to this list (a browser page reports its closing up the
    // chain), so the list is taken out of the members first.
    std::vector<TDebugMenuItem*> items;
    items.swap(m_Items);
    for (TDebugMenuItem* pItem : items) {
        if (pItem->IsOwned()) {
            pItem->Close();
            delete pItem;
        } else {
            pItem->SetParent(nullptr);
        }
    }
}

void TDebugMenuList::AddItem(TDebugMenuItem* pItem)
{
    if (!TAV_ASSERT(pItem != NULL))
        return;
    m_Items.push_back(pItem);
    pItem->SetParent(this);
    m_nLabelWidth = std::max(m_nLabelWidth, pItem->GetLabelLength());
}

void TDebugMenuList::RemoveItem(TDebugMenuItem* pItem)
{
    auto it = std::find(m_Items.begin(), m_Items.end(), pItem);
    if (!TAV_ASSERT(it != m_Items.end()))
        return;
    bool bWasExpanded = pItem->IsExpanded();
    if (bWasExpanded)
        pItem->SetExpanded(false);
    std::erase(m_Items, pItem);
    pItem->SetParent(nullptr);
    if (bWasExpanded) {
        m_nSelection = 0;
        if (!m_Items.empty())
            m_Items.front()->SetExpanded(true);
    }
}
