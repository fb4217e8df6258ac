#pragma once
// TDebugInstancePage: a page of the instance browser over one instance. It is built when it is
// entered, from the properties its class and base classes declare: a page for each instance
// that a pointer property points to, a page for each list property, an editable row for each
// property that can be stepped, and last "Save Object"; leaving it deletes them again. It tells
// the pages above it when it opens and closes, up to the top page, which so knows every open
// page and the instance each shows.
#include "TAV/Debugging/DebugInstanceBinding.h"
#include "TAV/Debugging/DebugMenuPage.h"

class TDebugInstancePage : public TDebugInstanceBinding, public TDebugMenuPage {
public:
    explicit TDebugInstancePage(TInstance* pInstance) : TDebugInstanceBinding(pInstance) {}

    // Passed up to the top page.
    virtual void OnPageOpened(TInstance* pInstance, TDebugInstancePage* pPage);
    virtual void OnPageClosed(TInstance* pInstance, TDebugInstancePage* pPage);

    void Open() override;
    void Close() override;
    // Entering builds the entries, leaving deletes them; every entry is then selected while the
    // page is entered.
    void SetExpanded(bool bExpanded) override;
    // "label [class]".
    void DrawRow(int32_t nX, int32_t nY, bool bHighlighted, uint32_t nWidth) override;

    void RemoveFromParent();

protected:
    // The parent page as a browser page, or NULL.
    TDebugInstancePage* ParentPage() const;
    // Gives the entry its parent, label and opening, and adds it.
    void AddEntry(TDebugMenuItem* pEntry, const char* pLabel);
    void SelectEntries();

private:
    void BuildEntries();
};
