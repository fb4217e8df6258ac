#pragma once
// TDebugMenuPage: a page of the debug menu. Closed, it is one row with its label; entered, it
// shows its label and beside it a window of its items, one per row, around the current one,
// which Up and Down move through (wrapping at both ends) and Right enters. Left leaves the page;
// while one of its items is entered, the keys and the drawing go to that item instead.
#include "TAV/Debugging/DebugMenuList.h"

class TDebugMenuPage : public TDebugMenuList {
public:
    void Draw(int32_t nX, int32_t nY, bool bHighlighted, uint32_t nWidth) override;
    void OnChar(char c) override;
    void OnBeginEdit() override;
    void OnCancel() override;
    void OnUp() override;
    void OnDown() override;
    void OnPageUp() override;
    void OnPageDown() override;
    void OnLeft() override;
    void OnRight() override;

    // The page as a single closed row.
    virtual void DrawRow(int32_t nX, int32_t nY, bool bHighlighted, uint32_t nWidth);

    // The items a page of nCount items shows with the selection at nSelection, from nFirst to
    // nLast (inclusive), for the half window nHalfRows.
    static void GetWindow(uint32_t nCount, uint32_t nSelection, int nHalfRows, uint32_t& nFirst, uint32_t& nLast);

private:
    // The current item, with a selection past the end taken back to the first; NULL without items.
    TDebugMenuItem* Current();
    // The current item when it is entered, else NULL.
    TDebugMenuItem* Entered();
    void Select(uint32_t nSelection);
};
