#pragma once
// TDebugSaveItem: the "Save Object" entry of an instance page. Entered with Right, Up or Down
// (or Return) saves the instance as an XML document named after the page, "<page>.xml" in the
// drive folder, or "<page>.xml_checkout" while that file cannot be written (it is missing or
// read-only, as a file not checked out of version control is). Each instance's element names, in
// its "Changed" attribute, the values changed in the menu (DesignerChanges.h). An instance that is
// its own document designer names the file and adds instances to save with it. Left leaves it.
#include "TAV/Core/FixedString.h"
#include "TAV/Debugging/DebugInstanceBinding.h"
#include "TAV/Debugging/DebugMenuItem.h"

class TDebugSaveItem : public TDebugInstanceBinding, public TDebugMenuItem {
public:
    // The name lives in the page that made the item, for as long as the item.
    TDebugSaveItem(TInstance* pInstance, const char* pName);

    void Draw(int32_t nX, int32_t nY, bool bHighlighted, uint32_t nWidth) override;
    void OnChar(char c) override;
    void OnBeginEdit() override {}
    void OnCancel() override {}
    void OnUp() override { Save(); }
    void OnDown() override { Save(); }
    void OnPageUp() override { Save(); }
    void OnPageDown() override { Save(); }
    void OnLeft() override { SetExpanded(false); }
    void OnRight() override {}
    void Open() override {}
    void Close() override {}

    void Save();

    // The data path Save writes for a page name: the name made a plain file name (separators
    // and drive colons become '_', and so does a leading '.'), then ".xml", then "_checkout" when
    // that file cannot be written.
    static TFixedString<256> GetSavePath(const char* pName);

private:
    // The path, with "_checkout" when that file cannot be written.
    static TFixedString<256> CheckedOut(const char* pPath);

    const char* m_pName;
};
