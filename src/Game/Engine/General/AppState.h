#pragma once
// TAppState: the base of the application states. A state is an activity with a state machine of
// its own, whose handler is the state's HandleStateEvent, at most one active sub-state, and a done
// flag. States nest: frame calls, the reset, rendering and messages go down to the deepest active
// state, which does the frame's work; a parent's own machine is updated only while it has no
// active sub-state, and a sub-state that reports done is dropped in the update in which it does.
// The sub-state is no sub-activity: the parent reaches it only through SubState.
//
// A package may chain states as deep as it likes, so the chain of active sub-states is walked by
// its links, without a call per state: the calls go to the deepest active state at once (an
// override of them in a state between is not reached), and a start that asks for another start
// while it runs has it wait until it is done.
#include "TAV/ActivityFramework/Activity.h"
#include "TAV/ActivityFramework/StateMachine.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/RawPtr.h"

#include <functional>
#include <vector>

class IArchiveReader;
class TFactory;

class TAppState : public TActivity {
    TAV_DECLARE_CLASS(TAppState);

public:
    // Makes the state run: not done, and its machine started in GLOBAL_STATE, whose entry runs the
    // handler's first switches (and starts any sub-state they set) within this call. A state
    // started again enters GLOBAL_STATE again on the machine it has. Called while another start
    // runs, the start waits for that one to end, after the starts asked for before it.
    void Start();

    TStateMachine* GetStateMachine() const { return m_pStateMachine.GetLivePtr(); }
    void SetStateMachine(TStateMachine* pStateMachine) { m_pStateMachine.Assign(pStateMachine); }
    // The active sub-state; NULL when there is none or it died.
    TAppState* GetSubState() const { return m_pSubState.GetLivePtr(); }
    // Makes the state the active sub-state and starts it; NULL only clears. The previous sub-state
    // is not told. A state that would come to run inside itself is refused.
    void SetSubState(TAppState* pState);
    bool GetIsDone() const { return m_bIsDone; }
    void SetIsDone(bool bIsDone) { m_bIsDone = bIsDone; }

    // Renders the deepest active state.
    void RenderActive();
    // This state when it has no active sub-state, else the end of the chain of them.
    TAppState* GetDeepestActive();

    void Update(float fFrameTime) override;
    virtual void BeginFrame(float fFrameTime);
    virtual void EndFrame(float fFrameTime);
    virtual void Reset();
    // The handler of the state's own machine: every concrete state supplies one.
    virtual bool HandleStateEvent(TStateMachine* pMachine, TStateMachineInfo* pInfo, const TMessage* pMessage) = 0;
    virtual void Render() {}
    // The state's own work; each hook reaches only the deepest active state.
    virtual void OnBeginFrame(float) {}
    virtual void OnEndFrame(float) {}
    virtual void OnReset() {}

    // The deepest active state alone answers a message.
    bool HandleMessage(const TMessage& message) override;

    // The states that this one runs from its properties (NULL for one unset), for the check that
    // none of them runs this one in turn.
    virtual std::vector<const TAppState*> GetStatesRun() const { return {}; }
    // Whether the state is among the states this one runs, all the way down.
    bool Runs(const TAppState* pState) const;
    // Whether a state of the class (or of a class derived from it) is among them.
    bool RunsStateOf(const TFactory* pFactory) const;

protected:
    // Whether a state read from a package can run under this one: one that would run this state
    // inside itself (the state itself, or one that runs it) is refused at its line, where the
    // reader is told what becomes of it ("the entry is left out").
    bool AcceptStateToRun(IArchiveReader* pReader, const TAppState* pState, const char* pOutcome) const;
    // A reference to a state to run, read and accepted as above; a refused one leaves the
    // pointer as it was.
    bool ReadStateToRun(IArchiveReader* pReader, const char* pName, TRawPtr<TAppState>& rpState) const;

private:
    bool RunsAny(const std::function<bool(const TAppState*)>& fnMatch) const;
    // The work of Start, for this state alone.
    void StartNow();
    bool StateMachineAdapter(TStateMachine* pMachine, TStateMachineInfo* pInfo, const TMessage* pMessage);
    // True when this state or one below it in the chain of active sub-states is pState.
    bool RunsInChain(const TAppState* pState) const;

    TRawPtr<TStateMachine> m_pStateMachine;
    TRawPtr<TAppState> m_pSubState;
    bool m_bIsDone = true;

    // While a start runs, it and the starts asked for meanwhile, in the order asked; an entry
    // whose state died is passed over.
    static std::vector<TRawPtr<TAppState>> s_aStartsWaiting;
    static bool s_bStarting;
};
