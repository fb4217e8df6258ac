#pragma once
// TDebugMenuView: a debug-menu item that shows the choices of a selection model. Closed, it is
// its label with a "+" that marks it as opening; entered, it lists the choices with a '>' before
// the chosen one and a cursor that Up and Down move (without wrapping) and Right or Return
// chooses. The model is the caller's.
#include "TAV/Debugging/DebugMenuItem.h"
#include "TAV/Debugging/DebugSelectionModel.h"

class TDebugMenuView : public TDebugMenuItem {
public:
    explicit TDebugMenuView(IDebugSelectionModel* pSelectionModel);

    void Draw(int32_t nX, int32_t nY, bool bHighlighted, uint32_t nWidth) override;
    void OnChar(char c) override;
    void OnBeginEdit() override {}
    void OnCancel() override;
    void OnUp() override;
    void OnDown() override;
    void OnPageUp() override;
    void OnPageDown() override;
    void OnLeft() override;
    void OnRight() override;
    void Open() override {}
    void Close() override {}

    int GetCursor() const { return m_nCursor; }

private:
    void ChooseCursor();

    int m_nCursor = 0;
    IDebugSelectionModel* m_pSelectionModel;
};
