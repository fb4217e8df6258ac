#pragma once
// TStateMachine: an activity that turns its update, and the entry into and exit from states,
// into messages to one handler (StateMachineInfo.h). Its start sends MSG_Entry in GLOBAL_STATE;
// from then on every update is a MSG_Update in the current state, and a switch requested while
// a message is handled is performed right after it: MSG_Exit in the old state, MSG_Entry in the
// new one, as long as handlers keep requesting switches. Messages the handler does not answer
// go on to the machine's sub-activities. The state is not saved with the machine, nor is its
// handler: only code binds one. So a machine read from a package or snapshot without one waits to
// start until it first runs, by which time its owner may have bound its handler.
#include "TAV/ActivityFramework/Activity.h"
#include "TAV/ActivityFramework/StateMachineInfo.h"

#include <type_traits>

class TStateMachine : public TActivity {
    TAV_DECLARE_CLASS(TStateMachine);

public:
    // Switches performed after one handled message before the machine stops a handler that
    // keeps requesting them.
    static constexpr int MAX_SWITCHES_PER_MESSAGE = 64;

    static TStateMachine* Create();

    // Binds the owner and one of its member handlers.
    template <class TOwner>
    void SetInClassProcessStateMachine(TOwner* pOwner,
                                       bool (TOwner::*pHandler)(TStateMachine*, TStateMachineInfo*, const TMessage*))
    {
        static_assert(std::is_base_of_v<TInstance, TOwner>, "a state machine's owner is an instance");
        m_StateMachineInfo.pObject = pOwner;
        m_StateMachineInfo.pInClassProcessStateMachine = static_cast<TInClassStateMachineHandler>(pHandler);
    }

    // Attaches the machine to a parent set beforehand, then starts it; a machine read without a
    // handler starts at its first message instead. A started machine initialised again (read back
    // over itself) goes on in its state.
    void Initialize(bool bPropertiesRead) override;
    // Reports a missing handler of a machine made in code, then delivers MSG_Entry in the current
    // state. A package read names the owner that lacks its link to the machine.
    void Start(bool bPropertiesRead);
    // Back to GLOBAL_STATE with nothing pending, entered again; the state left gets no exit. A
    // machine whose start waits is started.
    void Restart();

    // A MSG_Update to itself, carrying the frame time. The sub-activities are not updated, and
    // the machine runs whether it is active or not.
    void Update(float fFrameTime) override;
    // Starts a machine whose start waits first.
    bool HandleMessage(const TMessage& message) override;
    // One call of the handler; false without one.
    bool ProcessStateMachine(const TMessage& message);

    TStateMachineInfo& GetStateMachineInfo() { return m_StateMachineInfo; }

private:
    // Exit and entry straight to the handler while a switch is pending, bounded.
    void SwitchStates();

    bool HasHandler() const;

    TStateMachineInfo m_StateMachineInfo;
    bool m_bStartPending = false;
    bool m_bStarted = false;
};
