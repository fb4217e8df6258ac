#include "TAV/Debugging/DebugBrowserPage.h"

namespace {

// Takes the page out of the menu; an owned page is closed, with its own sub-pages, and deleted.
void RemovePage(TDebugInstancePage* pPage)
{
    pPage->RemoveFromParent();
    if (pPage->IsOwned()) {
        pPage->Close();
        delete pPage;
    }
}

} // namespace

void TDebugBrowserPage::OnPageOpened(TInstance* pInstance, TDebugInstancePage* pPage)
{
    m_PageMap.emplace(pInstance, pPage);
}

void TDebugBrowserPage::OnPageClosed(TInstance* pInstance, TDebugInstancePage* pPage)
{
    auto [itFirst, itEnd] = m_PageMap.equal_range(pInstance);
    for (auto it = itFirst; it != itEnd; ++it) {
        if (it->second == pPage) {
            m_PageMap.erase(it);
            return;
        }
    }
}

void TDebugBrowserPage::Open()
{
    m_nSelection = 0;
    Register();
    OnPageOpened(m_pInstance, this);
}

void TDebugBrowserPage::Close()
{
    OnPageClosed(m_pInstance, this);
    Unregister();
    TDebugMenuList::Close();
}

void TDebugBrowserPage::OnDestroy(TInstance* pInstance)
{
    if (pInstance == m_pInstance) {
        // Closing forgets every page below, and the page leaves the hooks before it is deleted.
        RemovePage(this);
        return;
    }
    // Removing a page closes the pages below it, which leave the map, and may make its parent
    // enter its new first entry, which may add a page of the same instance: look again each time.
    for (auto it = m_PageMap.find(pInstance); it != m_PageMap.end(); it = m_PageMap.find(pInstance)) {
        TDebugInstancePage* pPage = it->second;
        m_PageMap.erase(it);
        RemovePage(pPage);
    }
}

int TDebugBrowserPage::CountPages(const TInstance* pInstance) const
{
    return static_cast<int>(m_PageMap.count(pInstance));
}
