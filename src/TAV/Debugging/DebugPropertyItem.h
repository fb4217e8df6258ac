#pragma once
// TDebugPropertyItem: the row of one editable property in the instance browser: its label and
// the text of each of its components (one, or three for a vector, four for a colour). Entered,
// Left and Right choose a component and Up and Down step it by the type's step (Page Up and Page
// Down by ten), writing through the property's setter; every instance is then told that
// properties changed. A component can also be typed in, ended with Return. A read-only property
// (one without a setter) shows its values grey, and entered says "read-only" after them.
#include "TAV/Debugging/DebugInstanceBinding.h"
#include "TAV/Debugging/DebugMenuItem.h"

class IPropertyDesigner;

class TDebugPropertyItem : public TDebugInstanceBinding, public TDebugMenuItem {
public:
    // Characters a typed value may have.
    static constexpr int EDIT_LENGTH = 20;
    // What an entered read-only property shows after its values.
    static constexpr const char* READ_ONLY_NOTE = "read-only";

    TDebugPropertyItem(TInstance* pInstance, IPropertyDesigner* pDesigner)
        : TDebugInstanceBinding(pInstance), m_pDesigner(pDesigner)
    {
    }

    void Draw(int32_t nX, int32_t nY, bool bHighlighted, uint32_t nWidth) override;
    void OnChar(char c) override;
    void OnBeginEdit() override;
    void OnCancel() override;
    void OnUp() override { Step(1); }
    void OnDown() override { Step(-1); }
    void OnPageUp() override { Step(10); }
    void OnPageDown() override { Step(-10); }
    void OnLeft() override;
    void OnRight() override;
    void Open() override {}
    void Close() override {}

    int GetComponent() const { return m_nComponent; }
    bool IsEditing() const { return m_bEditing; }
    const char* GetEditText() const { return m_sEdit; }

private:
    void Step(int nDelta);
    void FormatComponent(int nComponent, char (&sText)[256]) const;

    IPropertyDesigner* m_pDesigner;
    int m_nComponent = 0;
    bool m_bEditing = false;
    char m_sEdit[EDIT_LENGTH + 1] = {};
    int m_nEditLength = 0;
};
