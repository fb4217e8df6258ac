/*
 * Implements a state that logs what reaches it, and the frame driver that feeds it. The entry
 * message of the global state leads on to the running state, which logs its messages and can start
 * a sub-state or report itself done. All states share one static log, so its order shows how calls
 * interleave.
 */
#include "TestStates.h"

#include "TAV/ActivityFramework/Message.h"

TAV_IMPLEMENT_CLASS(TTestState, TAppState, FACTORY_PRIORITY_APPLICATION, 1);
TAV_REGISTER_NAMED_ID(ID_TESTSTATE_Running, "Running.TestState");

std::vector<std::string> TTestState::s_aLog;

bool TTestState::HandleStateEvent(TStateMachine*, TStateMachineInfo* pInfo, const TMessage* pMessage)
{
    if (pInfo->nCurrentState == GLOBAL_STATE) {
        if (pMessage->nId != MSG_Entry)
            return false;
        pInfo->nNextState = ID_TESTSTATE_Running;
        pInfo->bChangeState = true;
        return true;
    }
    switch (pMessage->nId) {
    case MSG_Entry:
        Log("entry");
        if (m_pSubStateOnEntry != nullptr)
            SetSubState(m_pSubStateOnEntry);
        return true;
    case MSG_Update:
        Log("update");
        // With m_nDoneAtUpdate at 2 this holds at the second update only; 0 does not match, as the
        // count is raised before the comparison.
        if (++m_nUpdates == m_nDoneAtUpdate)
            SetIsDone(true);
        return true;
    case MSG_TestPing:
        Log("ping");
        return true;
    default:
        return false;
    }
}

void TTestState::Log(const char* pWhat) const { s_aLog.push_back(m_sName + ":" + pWhat); }

void RunFrame(TAppState* pTop, float fFrameTime)
{
    pTop->BeginFrame(fFrameTime);
    pTop->Update(fFrameTime);
    pTop->EndFrame(fFrameTime);
    pTop->RenderActive();
}

std::string JoinedLog()
{
    std::string sText;
    for (const std::string& sEntry : TTestState::s_aLog)
        sText += (sText.empty() ? "" : " ") + sEntry;
    return sText;
}

std::string FrameLog(TAppState* pTop)
{
    // Drops earlier entries, including those a test has not read yet.
    TTestState::s_aLog.clear();
    RunFrame(pTop);
    return JoinedLog();
}
