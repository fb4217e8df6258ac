#pragma once
// TDebugBrowserPage: the top page of one browsed instance, an item of the debug menu's root. It
// keeps a map of itself and every instance page open below it, each under the instance it
// shows, and watches instance destruction: the pages of an instance that dies are removed from
// their parents at once (the page itself, when its own instance dies) and deleted.
#include "TAV/Core/InstanceHook.h"
#include "TAV/Debugging/DebugInstancePage.h"

#include <map>

class TDebugBrowserPage : public TDebugInstancePage, public TInstanceHook {
public:
    explicit TDebugBrowserPage(TInstance* pInstance) : TDebugInstancePage(pInstance), TInstanceHook(0) {}

    void OnPageOpened(TInstance* pInstance, TDebugInstancePage* pPage) override;
    void OnPageClosed(TInstance* pInstance, TDebugInstancePage* pPage) override;

    // Joins the instance hooks and records itself.
    void Open() override;
    void Close() override;

    void OnInitialize(TInstance*) override {}
    // May delete this page.
    void OnDestroy(TInstance* pInstance) override;

    // The open pages that show the instance.
    int CountPages(const TInstance* pInstance) const;

private:
    // Every open page, under its instance. One instance may have several pages (two properties
    // that point to it); each of them must go when it dies.
    std::multimap<const TInstance*, TDebugInstancePage*> m_PageMap;
};
