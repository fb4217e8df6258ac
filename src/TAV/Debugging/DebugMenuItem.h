#pragma once
// TDebugMenuItem: one entry of the debug menu, the tree of text items that designers drive with
// four direction keys over the running game. Pages hold items; an item that is entered
// (expanded) takes over the keys and the drawing until it is left again. Every operation from
// Draw to Close is the item's own; the page that holds an item keeps its selected flag and
// passes the highlight to Draw.
#include <cstdint>

class TDebugMenuList;

class TDebugMenuItem {
public:
    // The label's characters, its terminator included.
    static constexpr int LABEL_SIZE = 100;

    TDebugMenuItem() = default;
    virtual ~TDebugMenuItem() = default;
    TDebugMenuItem(const TDebugMenuItem&) = delete;
    TDebugMenuItem& operator=(const TDebugMenuItem&) = delete;

    // At the pixel position (nX, nY); nWidth is the label column of the page, in characters.
    virtual void Draw(int32_t nX, int32_t nY, bool bHighlighted, uint32_t nWidth) = 0;
    virtual void OnChar(char c) = 0;
    virtual void OnBeginEdit() = 0;
    virtual void OnCancel() = 0;
    virtual void OnUp() = 0;
    virtual void OnDown() = 0;
    virtual void OnPageUp() = 0;
    virtual void OnPageDown() = 0;
    virtual void OnLeft() = 0;
    virtual void OnRight() = 0;
    // Once after the item is made and before a page takes it.
    virtual void Open() = 0;
    // Before an owned item is deleted.
    virtual void Close() = 0;
    virtual void SetSelected(bool bSelected) { m_bSelected = bSelected; }
    virtual void SetExpanded(bool bExpanded) { m_bExpanded = bExpanded; }

    // Copies the text, cut to LABEL_SIZE - 1 characters.
    void SetLabel(const char* pLabel);
    const char* GetLabel() const { return m_sLabel; }
    uint32_t GetLabelLength() const;

    bool IsSelected() const { return m_bSelected; }
    bool IsExpanded() const { return m_bExpanded; }
    // An owned item is deleted by its page when the page closes; any other is only let go.
    bool IsOwned() const { return m_bOwned; }
    TDebugMenuList* GetParent() const { return m_pParent; }
    void SetParent(TDebugMenuList* pParent) { m_pParent = pParent; }

protected:
    bool m_bSelected = false;
    bool m_bExpanded = false;
    char m_sLabel[LABEL_SIZE] = {};
    TDebugMenuList* m_pParent = nullptr;
    bool m_bOwned = true;
};
