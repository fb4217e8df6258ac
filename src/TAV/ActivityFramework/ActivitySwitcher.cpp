/*
 * Keeps activities and memos in two parallel vectors, plus a selection made of an index, a padded
 * memo and a current pointer. The selecting calls reduce their request to an index, and
 * SelectActivity brings the other two in line with it. Adding an entry or reading the properties
 * leaves the current pointer alone, so a selecting call must follow before Update reaches the
 * chosen activity.
 */
#include "TAV/ActivityFramework/ActivitySwitcher.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/Assert.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>
#include <span>

TAV_IMPLEMENT_CLASS(TActivitySwitcher, TActivity, FACTORY_PRIORITY_ACTIVITY, 8);
TAV_IMPLEMENT_FIELDS(TActivitySwitcher, TActivity);

TAV_PROPERTIES(TActivitySwitcher) {
    TAV_PROPERTY(INTEGER, "SelectedActivity", GetSelectedActivity, SetSelectedActivity);
    // Has no setter, since the memo follows from the selected index.
    TAV_PROPERTY(STRING, "SelectedMemo", GetSelectedMemo);
}

template <class TArchive>
void TActivitySwitcher::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "SelectedActivity", m_nSelectedActivity);
    ExchangeNamedValue(pArchive, "SelectedMemo", m_sSelectedMemo);
}

void TActivitySwitcher::Update(float fFrameTime)
{
    if (TActivity* pActivity = m_pCurrentActivity.GetLivePtr())
        pActivity->Update(fFrameTime);
}

void TActivitySwitcher::AddActivity(TActivity* pActivity, std::string_view sMemo)
{
    m_ActivityVector.emplace_back(pActivity);
    m_MemoVector.emplace_back(sMemo);
}

void TActivitySwitcher::RemoveActivity(TActivity* pActivity)
{
    // Without a match the index equals the count and nothing is erased; otherwise both vectors
    // lose the same position and stay parallel.
    const int32_t nIndex = IndexOfActivity(pActivity);
    if (nIndex < GetCount()) {
        m_ActivityVector.erase(m_ActivityVector.begin() + nIndex);
        m_MemoVector.erase(m_MemoVector.begin() + nIndex);
    }
    SelectActivity();
}

void TActivitySwitcher::SelectActivity()
{
    // std::clamp needs its lower bound no greater than its upper one, so the empty list is dealt
    // with first. The -1 left here clamps to 0 once there are entries.
    if (m_ActivityVector.empty()) {
        m_nSelectedActivity = -1;
        m_sSelectedMemo.Assign("");
        m_pCurrentActivity.Reset();
        return;
    }
    m_nSelectedActivity = std::clamp(m_nSelectedActivity, 0, GetCount() - 1);
    // Pads and cuts to exactly 15 characters: "Walk" gets 11 spaces in front. Searches compare the
    // full memos in m_MemoVector, not this text.
    rwsprintf(m_sSelectedMemo.GetString(), TFixedString<16>::MAX_LENGTH, "%15.15s",
              m_MemoVector[m_nSelectedActivity].c_str());
    m_pCurrentActivity.Assign(m_ActivityVector[m_nSelectedActivity].GetPtr());
}

void TActivitySwitcher::SetSelectedActivity(int32_t nIndex)
{
    m_nSelectedActivity = nIndex;
    SelectActivity();
}

void TActivitySwitcher::SelectByActivity(TActivity* pActivity) { SetSelectedActivity(IndexOfActivity(pActivity)); }

void TActivitySwitcher::SelectByMemo(std::string_view sMemo) { SetSelectedActivity(IndexOfMemo(sMemo)); }

TActivity* TActivitySwitcher::GetActivity(int32_t nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_ActivityVector[nIndex].GetLivePtr();
}

TActivity* TActivitySwitcher::FindActivity(std::string_view sMemo) const
{
    // A miss raises no assertion here, unlike in IndexOfMemo; of equal memos the first decides.
    const auto iter = std::find(m_MemoVector.begin(), m_MemoVector.end(), sMemo);
    return iter != m_MemoVector.end() ? GetActivity(static_cast<int32_t>(iter - m_MemoVector.begin())) : nullptr;
}

int32_t TActivitySwitcher::IndexOfActivity(TActivity* pActivity) const
{
    const auto iter = std::find_if(m_ActivityVector.begin(), m_ActivityVector.end(),
                                   [pActivity](const TRawPtr<TActivity>& pEntry) { return pEntry.GetPtr() == pActivity; });
    TAV_ASSERT(iter != m_ActivityVector.end());
    return static_cast<int32_t>(iter - m_ActivityVector.begin());
}

int32_t TActivitySwitcher::IndexOfMemo(std::string_view sMemo) const
{
    const auto iter = std::find(m_MemoVector.begin(), m_MemoVector.end(), sMemo);
    TAV_ASSERT(iter != m_MemoVector.end());
    return static_cast<int32_t>(iter - m_MemoVector.begin());
}
