/*
 * Steps through attract mode, game and end mode by making each the active sub-state on entry to
 * its own main state. An update that reaches this handler requests the following main state, and
 * in the last one it sets the state done. The three sub-states are links read from the package,
 * and any of them may be NULL, in which case nothing runs for that step and the sequence still
 * goes on.
 */
#include "Game/Main/Application/AppStateMain.h"

#include "Game/Main/Application/ApplicationIds.h"
#include "TAV/ActivityFramework/Message.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <type_traits>

TAV_IMPLEMENT_CLASS(TAppStateMain, TAppState, FACTORY_PRIORITY_APPLICATION, 1);
TAV_IMPLEMENT_FIELDS(TAppStateMain, TAppState);

TAV_PROPERTIES(TAppStateMain) {
    TAV_REQUIRED_PROPERTY(POINTER, "StateGame", GetStateGame, SetStateGame);
    TAV_REQUIRED_PROPERTY(POINTER, "StateAttractMode", GetStateAttractMode, SetStateAttractMode);
    TAV_REQUIRED_PROPERTY(POINTER, "StateEndMode", GetStateEndMode, SetStateEndMode);
}

template <class TArchive>
void TAppStateMain::ExchangeProperties(TArchive* pArchive)
{
    // Only reading goes through ReadStateToRun; every other archive uses the plain exchange. Keep
    // the three names the same in both branches, so that what is written can be read back.
    if constexpr (std::is_same_v<TArchive, IArchiveReader>) {
        ReadStateToRun(pArchive, "StateGame", m_pStateGame);
        ReadStateToRun(pArchive, "StateAttractMode", m_pStateAttractMode);
        ReadStateToRun(pArchive, "StateEndMode", m_pStateEndMode);
    } else {
        ExchangeNamedValue(pArchive, "StateGame", m_pStateGame);
        ExchangeNamedValue(pArchive, "StateAttractMode", m_pStateAttractMode);
        ExchangeNamedValue(pArchive, "StateEndMode", m_pStateEndMode);
    }
}

// Unset or dead states appear as NULL entries, so a caller must check each one.
std::vector<const TAppState*> TAppStateMain::GetStatesRun() const
{
    return {m_pStateGame.GetLivePtr(), m_pStateAttractMode.GetLivePtr(), m_pStateEndMode.GetLivePtr()};
}

void TAppStateMain::Initialize(bool bPropertiesRead)
{
    TAppState::Initialize(bPropertiesRead);
    // Remembered so that the entries to attract and end mode do not report a missing state a
    // second time.
    m_bReadFromPackage = bPropertiesRead;
}

bool TAppStateMain::HandleStateEvent(TStateMachine*, TStateMachineInfo* pInfo, const TMessage* pMessage)
{
    switch (pInfo->nCurrentState) {
    case GLOBAL_STATE:
        if (pMessage->nId != MSG_Entry)
            return false;
        pInfo->RequestState(ID_MAINSTATE_AttractMode);
        return true;
    case ID_MAINSTATE_AttractMode:
        switch (pMessage->nId) {
        case MSG_Entry:
            // A missing state is reported, unless its package line did; none runs, and the next
            // update moves on.
            if (!m_bReadFromPackage)
                TAV_ASSERT(m_pStateAttractMode != NULL);
            SetSubState(m_pStateAttractMode.GetLivePtr());
            return true;
        case MSG_Update:
            // Nothing here asks whether the sub-state has finished: the sequence relies on updates
            // reaching this handler only when the sub-state no longer takes them.
            pInfo->RequestState(ID_MAINSTATE_StartGame);
            return true;
        case MSG_Exit:
            return true;
        }
        return false;
    case ID_MAINSTATE_StartGame:
        switch (pMessage->nId) {
        case MSG_Entry:
            // Asserted however this state was made, unlike the attract and end modes.
            TAV_ASSERT(m_pStateGame != NULL);
            SetSubState(m_pStateGame.GetLivePtr());
            return true;
        case MSG_Update:
            pInfo->RequestState(ID_MAINSTATE_GameQuitting);
            return true;
        }
        return false;
    case ID_MAINSTATE_GameQuitting:
        switch (pMessage->nId) {
        case MSG_Entry:
            if (!m_bReadFromPackage)
                TAV_ASSERT(m_pStateEndMode != NULL);
            SetSubState(m_pStateEndMode.GetLivePtr());
            return true;
        case MSG_Update:
            // There is no further main state to request; the application's loop reads this flag
            // and stops.
            SetIsDone(true);
            return true;
        }
        return false;
    default:
        return false;
    }
}
