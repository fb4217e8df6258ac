/*
 * Runs application states as a chain in which each state may hold a sub-state, and the deepest one
 * gets the frame calls, the rendering and the messages. Starting a state creates its state
 * machine, or restarts the one it has, and the machine's events come back through
 * StateMachineAdapter. Starts pass through one static queue, so a start requested during another
 * waits its turn. After the deepest state's update, finished states are dropped from the bottom of
 * the chain upwards. States are checked against running inside themselves, both when set and when
 * read from an archive.
 */
#include "Game/Engine/General/AppState.h"

#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/Factory.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <unordered_set>

TAV_IMPLEMENT_CLASS(TAppState, TActivity, FACTORY_PRIORITY_APPLICATION, 0);

// For inspection only: packages and snapshots hold none of them.
TAV_PROPERTIES(TAppState) {
    TAV_PROPERTY(POINTER, "StateMachine", GetStateMachine, SetStateMachine);
    TAV_PROPERTY(POINTER, "SubState", GetSubState, SetSubState);
    TAV_PROPERTY(BOOLEAN, "IsDone", GetIsDone, SetIsDone);
}

// Shared by all states. An entry whose state dies while it waits yields NULL from GetLivePtr and
// is skipped.
std::vector<TRawPtr<TAppState>> TAppState::s_aStartsWaiting;
bool TAppState::s_bStarting = false;

void TAppState::Start()
{
    s_aStartsWaiting.emplace_back(this);
    // A nested call only queues, and the outermost loop does the starting. If A's start sets B as
    // a sub-state, B lands at index 1 and starts once A's StartNow has returned.
    if (s_bStarting)
        return;
    s_bStarting = true;
    // By index: each start may add the starts it asks for.
    for (size_t i = 0; i < s_aStartsWaiting.size(); ++i)
        if (TAppState* pState = s_aStartsWaiting[i].GetLivePtr())
            pState->StartNow();
    s_aStartsWaiting.clear();
    s_bStarting = false;
}

void TAppState::StartNow()
{
    // Cleared first, since Update drops a sub-state whose flag is set; a state started again would
    // otherwise leave the chain after its next update.
    m_bIsDone = false;
    if (TStateMachine* pMachine = GetStateMachine()) {
        pMachine->Restart();
        return;
    }
    TStateMachine* pMachine = TStateMachine::Create();
    if (pMachine == nullptr)
        return;
    m_pStateMachine.Assign(pMachine);
    pMachine->SetMessageReceiver(GetReceiverInterface());
    // Bound before the machine starts: its first entry reaches the handler at once.
    pMachine->SetInClassProcessStateMachine(this, &TAppState::StateMachineAdapter);
    pMachine->Initialize(false);
    AddSubActivity(pMachine);
}

void TAppState::SetSubState(TAppState* pState)
{
    // Looks for this state in the new one's chain. With A above B, B->SetSubState(A) finds B below
    // A and is refused, leaving B's sub-state as it was.
    if (pState != nullptr &&
        !TAV_ASSERT_MSG(!pState->RunsInChain(this), "An application state cannot run inside itself"))
        return;
    // Linked before it starts, so the new state is already part of the chain when its machine
    // first enters. NULL just unlinks the current sub-state.
    m_pSubState.Assign(pState);
    if (pState != nullptr)
        pState->Start();
}

// Follows the sub-state links only, this state included, whereas Runs searches everything that
// GetStatesRun reports.
bool TAppState::RunsInChain(const TAppState* pState) const
{
    for (const TAppState* pLink = this; pLink != nullptr; pLink = pLink->GetSubState())
        if (pLink == pState)
            return true;
    return false;
}

bool TAppState::Runs(const TAppState* pState) const
{
    return RunsAny([pState](const TAppState* pRun) { return pRun == pState; });
}

bool TAppState::RunsStateOf(const TFactory* pFactory) const
{
    return RunsAny([pFactory](const TAppState* pRun) { return pRun->GetInstanceFactory()->IsDerivedFrom(pFactory); });
}

bool TAppState::RunsAny(const std::function<bool(const TAppState*)>& fnMatch) const
{
    // States set by hand (the debug menu) may close a loop: each is walked once.
    std::vector<const TAppState*> toWalk = GetStatesRun();
    std::unordered_set<const TAppState*> walked;
    while (!toWalk.empty()) {
        const TAppState* pRun = toWalk.back();
        toWalk.pop_back();
        if (pRun == nullptr || walked.contains(pRun))
            continue;
        if (fnMatch(pRun))
            return true;
        walked.insert(pRun);
        const std::vector<const TAppState*> below = pRun->GetStatesRun();
        toWalk.insert(toWalk.end(), below.begin(), below.end());
    }
    return false;
}

bool TAppState::AcceptStateToRun(IArchiveReader* pReader, const TAppState* pState, const char* pOutcome) const
{
    if (pState == nullptr || (pState != this && !pState->Runs(this)))
        return true;
    return RefuseReadData(pReader, "%s %s: an application state cannot run inside itself; %s", LabelInstance(pState),
                          pState == this ? "is the state itself" : "runs this state", pOutcome);
}

// Reads into a temporary, so rpState keeps its old value when the read fails or the state is
// refused. A NULL that was read is accepted and clears it.
bool TAppState::ReadStateToRun(IArchiveReader* pReader, const char* pName, TRawPtr<TAppState>& rpState) const
{
    TRawPtr<TAppState> pRead;
    if (!ReadNamedValue(pReader, pName, pRead) || !AcceptStateToRun(pReader, pRead.GetLivePtr(), "it is not taken"))
        return false;
    rpState.Assign(pRead.GetLivePtr());
    return true;
}

void TAppState::RenderActive() { GetDeepestActive()->Render(); }

TAppState* TAppState::GetDeepestActive()
{
    // SetSubState refuses a state that would close a circle.
    TAppState* pDeepest = this;
    while (TAppState* pSubState = pDeepest->GetSubState())
        pDeepest = pSubState;
    return pDeepest;
}

// Only the deepest state does its activity's update; those above it just check for finished
// sub-states.
void TAppState::Update(float fFrameTime)
{
    if (GetSubState() == nullptr) {
        TActivity::Update(fFrameTime);
        return;
    }
    std::vector<TAppState*> chain{this};
    while (TAppState* pSubState = chain.back()->GetSubState())
        chain.push_back(pSubState);
    // With the chain A, B, C, C updates; then B drops C if C is done, and A drops B if B is done,
    // in the same frame.
    chain.back()->Update(fFrameTime);
    // Back up the chain, in the order in which each state's own update would have returned: a
    // state drops its sub-state when that one is done.
    for (size_t i = chain.size() - 1; i > 0; --i)
        if (chain[i]->GetIsDone())
            chain[i - 1]->m_pSubState.Reset();
}

void TAppState::BeginFrame(float fFrameTime)
{
    // The deepest state is its own deepest, so the forwarded call ends in its OnBeginFrame.
    // EndFrame and Reset forward the same way.
    if (TAppState* pDeepest = GetDeepestActive(); pDeepest != this)
        pDeepest->BeginFrame(fFrameTime);
    else
        OnBeginFrame(fFrameTime);
}

void TAppState::EndFrame(float fFrameTime)
{
    if (TAppState* pDeepest = GetDeepestActive(); pDeepest != this)
        pDeepest->EndFrame(fFrameTime);
    else
        OnEndFrame(fFrameTime);
}

void TAppState::Reset()
{
    if (TAppState* pDeepest = GetDeepestActive(); pDeepest != this)
        pDeepest->Reset();
    else
        OnReset();
}

bool TAppState::HandleMessage(const TMessage& message)
{
    // The deepest state's answer is final: a message it does not handle is not offered to the
    // states above it. Within that state the machine comes first, then the activity.
    if (TAppState* pDeepest = GetDeepestActive(); pDeepest != this)
        return pDeepest->HandleMessage(message);
    if (TStateMachine* pMachine = GetStateMachine(); pMachine != nullptr && pMachine->HandleMessage(message))
        return true;
    return TActivity::HandleMessage(message);
}

bool TAppState::StateMachineAdapter(TStateMachine* pMachine, TStateMachineInfo* pInfo, const TMessage* pMessage)
{
    return HandleStateEvent(pMachine, pInfo, pMessage);
}
