#include "Game/Engine/General/AppStateList.h"

#include "TAV/ActivityFramework/Message.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <limits>
#include <type_traits>

TAV_IMPLEMENT_CLASS(TAppStateList, TAppState, FACTORY_PRIORITY_APPLICATION, 1);
TAV_IMPLEMENT_FIELDS(TAppStateList, TAppState);
TAV_REGISTER_NAMED_ID(ID_LISTSTATE_Running, "Running.ListState");

TAV_PROPERTIES(TAppStateList) {
    TAV_LIST_PROPERTY(POINTER, "SubStateList", GetSubStateList);
    TAV_PROPERTY(INTEGER, "SubStateIndex", GetSubStateIndex);
}

template <class TArchive>
void TAppStateList::ExchangeProperties(TArchive* pArchive)
{
    if constexpr (std::is_same_v<TArchive, IArchiveReader>)
        ReadNamedValue(pArchive, "SubStateList", "Item", m_SubStateList,
                       [this](IArchiveReader* pReader, const TRawPtr<TAppState>& pEntry) {
                           return AcceptStateToRun(pReader, pEntry.GetLivePtr(), "the entry is left out");
                       });
    else
        ExchangeNamedValue(pArchive, "SubStateList", "Item", m_SubStateList);
    ExchangeNamedValue(pArchive, "SubStateIndex", m_nSubStateIndex);
}

std::vector<const TAppState*> TAppStateList::GetStatesRun() const
{
    std::vector<const TAppState*> entries;
    for (const TRawPtr<TAppState>& pEntry : m_SubStateList)
        entries.push_back(pEntry.GetLivePtr());
    return entries;
}

bool TAppStateList::HandleStateEvent(TStateMachine*, TStateMachineInfo* pInfo, const TMessage* pMessage)
{
    switch (pInfo->nCurrentState) {
    case GLOBAL_STATE:
        if (pMessage->nId != MSG_Entry)
            return false;
        pInfo->nNextState = ID_LISTSTATE_Running;
        pInfo->bChangeState = true;
        return true;
    case ID_LISTSTATE_Running:
        if (pMessage->nId == MSG_Entry)
            return true;
        if (pMessage->nId != MSG_Update)
            return false;
        StartNextEntry();
        return true;
    default:
        return false;
    }
}

void TAppStateList::StartNextEntry()
{
    // A preset index at the top of the range stays there rather than wrap to a negative one.
    if (m_nSubStateIndex < std::numeric_limits<int32_t>::max())
        ++m_nSubStateIndex;
    // A preset below -1 is reported once and the run begins with the first entry.
    if (!TAV_ASSERT(m_nSubStateIndex >= 0))
        m_nSubStateIndex = 0;
    if (m_nSubStateIndex == static_cast<int32_t>(m_SubStateList.size())) {
        SetIsDone(true);
        return;
    }
    // Beyond the last entry (a preset index or a finished list started again) there is nothing
    // left to run: reported, and the list is done.
    if (!TAV_ASSERT(m_nSubStateIndex < (signed)m_SubStateList.size())) {
        SetIsDone(true);
        return;
    }
    SetSubState(m_SubStateList[static_cast<size_t>(m_nSubStateIndex)].GetLivePtr());
}
