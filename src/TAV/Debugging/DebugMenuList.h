#pragma once
// TDebugMenuList: a debug-menu item that holds other items in the order they were added, with
// the current one (the selection) and the width of their label column: the longest label added.
#include "TAV/Debugging/DebugMenuItem.h"

#include <vector>

class TDebugMenuList : public TDebugMenuItem {
public:
    // The selection goes back to the first item.
    void Open() override;
    // Closes and deletes the owned items, lets go of the others, and empties the list.
    void Close() override;

    void AddItem(TDebugMenuItem* pItem);
    // An entered item is left first; the page then enters its new first item, if any.
    void RemoveItem(TDebugMenuItem* pItem);

    uint32_t GetItemCount() const { return static_cast<uint32_t>(m_Items.size()); }
    TDebugMenuItem* GetItem(uint32_t nIndex) const { return m_Items[nIndex]; }
    uint32_t GetSelection() const { return m_nSelection; }
    uint32_t GetLabelWidth() const { return m_nLabelWidth; }

protected:
    std::vector<TDebugMenuItem*> m_Items;
    uint32_t m_nLabelWidth = 0;
    uint32_t m_nSelection = 0;
};
