#pragma once
// TDebugMenu: the root page of the debug menu, labelled "Root". It is always entered; its items
// are the instance browser pages that objects add for themselves. Opening it creates the menu's
// character sets and closing it destroys them, with every owned item below it.
#include "TAV/Debugging/DebugMenuPage.h"

class TDebugMenu : public TDebugMenuPage {
public:
    ~TDebugMenu() override;

    // The page drawing, with the root's own label length as its label column.
    void Draw(int32_t nX, int32_t nY, bool bHighlighted, uint32_t nWidth) override;
    void Open() override;
    void Close() override;
    // The root can be neither selected nor left.
    void SetSelected(bool) override {}
    void SetExpanded(bool) override {}
};
