#pragma once
// TAppStateList: an application state that runs a list of other states one after another, each
// until it reports done, and then reports done itself. Packages chain states with it; it is
// created only by the package reader. One update without an active entry passes between two
// entries, and a list runs its entries once: its index is never set back.
#include "Game/Engine/General/AppState.h"
#include "TAV/ActivityFramework/StateMachineInfo.h"

#include <cstdint>
#include <vector>

TAV_STATE_ID(LISTSTATE_Running, "Running.ListState");

class TAppStateList : public TAppState {
    TAV_DECLARE_CLASS(TAppStateList);
    // A package may preset "SubStateIndex": the run then begins with the entry after it.
    TAV_DECLARE_FIELDS();

public:
    // The entries in running order. They are registered pointers: an entry that dies is NULL, and
    // a NULL entry costs one update and is skipped.
    std::vector<TRawPtr<TAppState>>& GetSubStateList() { return m_SubStateList; }
    // The entry that runs or ran last; -1 before the first.
    int32_t GetSubStateIndex() const { return m_nSubStateIndex; }

    bool HandleStateEvent(TStateMachine* pMachine, TStateMachineInfo* pInfo, const TMessage* pMessage) override;
    // The entries.
    std::vector<const TAppState*> GetStatesRun() const override;

private:
    // Moves on to the following entry, or reports the list done after the last.
    void StartNextEntry();
    std::vector<TRawPtr<TAppState>> m_SubStateList;
    int32_t m_nSubStateIndex = -1;
};
