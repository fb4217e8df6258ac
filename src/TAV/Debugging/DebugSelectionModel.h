#pragma once
// IDebugSelectionModel: a list of choices with one chosen entry, as a debug-menu view shows it.
class IDebugSelectionModel {
public:
    virtual ~IDebugSelectionModel() = default;

    virtual const char* GetText(int nIndex) = 0;
    virtual int GetCount() = 0;
    virtual void Select(int nIndex) = 0;
    // The chosen entry, or -1.
    virtual int GetSelected() = 0;
};
