#pragma once
// TActivitySwitcher: holds a list of activities, each with a short memo, and updates only the
// selected one. The entries are neither its children nor owned by it; they are registered
// pointers, so an entry whose activity dies answers NULL and is never updated.
#include "TAV/ActivityFramework/Activity.h"
#include "TAV/Core/FixedString.h"

#include <string>
#include <string_view>
#include <vector>

class TActivitySwitcher : public TActivity {
    TAV_DECLARE_CLASS(TActivitySwitcher);
    // The TActivity part, then "SelectedActivity" and "SelectedMemo". Reading stores both as
    // they are, without selecting.
    TAV_DECLARE_FIELDS();

public:
    // Updates the current activity alone, whether the switcher is active or not.
    void Update(float fFrameTime) override;

    // Appends an entry; the selection is not changed.
    void AddActivity(TActivity* pActivity, std::string_view sMemo);
    // Removes the activity's entry and selects again at the same index: the selection passes
    // to the entry that followed (or to the new last one).
    void RemoveActivity(TActivity* pActivity);

    // Clamps the index into the entries (-1 when there are none) and makes that entry current.
    void SelectActivity();
    int32_t GetSelectedActivity() const { return m_nSelectedActivity; }
    void SetSelectedActivity(int32_t nIndex);
    // The selected memo, right-aligned in 15 characters.
    const char* GetSelectedMemo() const { return m_sSelectedMemo; }

    // A search that finds nothing asserts and selects the last entry.
    void SelectByActivity(TActivity* pActivity);
    void SelectByMemo(std::string_view sMemo);

    // NULL outside 0 to count - 1, for no match, and for an entry whose activity died.
    TActivity* GetActivity(int32_t nIndex) const;
    TActivity* FindActivity(std::string_view sMemo) const;
    // The first matching entry; without one, an assertion and the count.
    int32_t IndexOfActivity(TActivity* pActivity) const;
    int32_t IndexOfMemo(std::string_view sMemo) const;

private:
    int32_t GetCount() const { return static_cast<int32_t>(m_ActivityVector.size()); }

    int32_t m_nSelectedActivity = 0;
    TFixedString<16> m_sSelectedMemo;
    TRawPtr<TActivity> m_pCurrentActivity;
    // Parallel: entry i is activity i with memo i.
    std::vector<TRawPtr<TActivity>> m_ActivityVector;
    std::vector<std::string> m_MemoVector;
};
