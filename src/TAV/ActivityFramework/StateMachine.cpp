#include "TAV/ActivityFramework/StateMachine.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/InstanceNames.h"

#include <cinttypes>

TAV_IMPLEMENT_CLASS(TStateMachine, TActivity, FACTORY_PRIORITY_ACTIVITY, 8);

namespace {

const char* StateName(uint32_t nState)
{
    return nState == GLOBAL_STATE ? "GLOBAL_STATE" : PrintableName(GetNameOfId(nState));
}

} // namespace

TStateMachine* TStateMachine::Create() { return static_cast<TStateMachine*>(GetFactory()->CreateInstance()); }

void TStateMachine::Initialize(bool bPropertiesRead)
{
    TActivity::Initialize(bPropertiesRead);
    if (m_bStarted)
        return;
    // Only code binds a handler, and the owner may do so after this. A dumped machine that a tool
    // reloads never runs, and so is never reported.
    if (bPropertiesRead && !HasHandler()) {
        m_bStartPending = true;
        return;
    }
    Start(bPropertiesRead);
}

bool TStateMachine::HasHandler() const
{
    return m_StateMachineInfo.pProcessStateMachine != nullptr || m_StateMachineInfo.pInClassProcessStateMachine != nullptr;
}

void TStateMachine::Start(bool bPropertiesRead)
{
    m_bStartPending = false;
    m_bStarted = true;
    // The owner that should have bound a machine read from a package lacks its link to it, which
    // the owner's load named at its line: the machine runs without states, unreported again.
    if (!bPropertiesRead)
        TAV_ASSERT((m_StateMachineInfo.pProcessStateMachine != NULL) ||
                   (m_StateMachineInfo.pInClassProcessStateMachine != NULL));
    DeliverMessage(MSG_Entry, GetReceiverInterface(), GetReceiverInterface());
}

void TStateMachine::Restart()
{
    m_StateMachineInfo.nCurrentState = GLOBAL_STATE;
    m_StateMachineInfo.nNextState = GLOBAL_STATE;
    m_StateMachineInfo.bChangeState = false;
    if (m_bStartPending)
        Start(true);
    else
        DeliverMessage(MSG_Entry, GetReceiverInterface(), GetReceiverInterface());
}

void TStateMachine::Update(float fFrameTime)
{
    const TMessage message(MSG_Update, GetReceiverInterface(), GetReceiverInterface(), &fFrameTime);
    HandleMessage(message);
}

bool TStateMachine::HandleMessage(const TMessage& message)
{
    if (m_bStartPending)
        Start(true);
    if (!ProcessStateMachine(message))
        return TActivity::HandleMessage(message);
    SwitchStates();
    return true;
}

bool TStateMachine::ProcessStateMachine(const TMessage& message)
{
    if (m_StateMachineInfo.pProcessStateMachine != nullptr)
        return m_StateMachineInfo.pProcessStateMachine(this, &m_StateMachineInfo, &message);
    if (m_StateMachineInfo.pInClassProcessStateMachine != nullptr)
        return (m_StateMachineInfo.pObject->*m_StateMachineInfo.pInClassProcessStateMachine)(this, &m_StateMachineInfo,
                                                                                            &message);
    return false;
}

void TStateMachine::SwitchStates()
{
    for (int nSwitches = 0; m_StateMachineInfo.bChangeState; ++nSwitches) {
        // A handler that requests a switch on every entry would keep the machine here forever.
        if (!TAV_ASSERT_MSG(nSwitches < MAX_SWITCHES_PER_MESSAGE,
                            FormatAssertMessage("State machine %s keeps switching states: stopped after %d switches "
                                                "in state 0x%08" PRIx32 " (%s)",
                                                DescribeInstance(this), nSwitches, m_StateMachineInfo.nCurrentState,
                                                StateName(m_StateMachineInfo.nCurrentState)))) {
            m_StateMachineInfo.bChangeState = false;
            return;
        }
        m_StateMachineInfo.bChangeState = false;
        ProcessStateMachine(TMessage(MSG_Exit, GetReceiverInterface(), GetReceiverInterface()));
        m_StateMachineInfo.nCurrentState = m_StateMachineInfo.nNextState;
        ProcessStateMachine(TMessage(MSG_Entry, GetReceiverInterface(), GetReceiverInterface()));
    }
}
