#pragma once
// Application states for the tests, and a frame driver that calls a top state as the main loop
// does. Every state writes what reaches it into one log, "name:what".
#include "Game/Engine/General/AppState.h"

#include <string>
#include <vector>

TAV_STATE_ID(TESTSTATE_Running, "Running.TestState");

// A message id that the test states answer.
inline constexpr uint32_t MSG_TestPing = 100;

class TTestState : public TAppState {
    TAV_DECLARE_CLASS(TTestState);

public:
    bool HandleStateEvent(TStateMachine* pMachine, TStateMachineInfo* pInfo, const TMessage* pMessage) override;
    void Render() override { Log("render"); }
    void OnBeginFrame(float) override { Log("begin"); }
    void OnEndFrame(float) override { Log("end"); }
    void OnReset() override { Log("reset"); }

    void Log(const char* pWhat) const;

    static std::vector<std::string> s_aLog;

    std::string m_sName;
    // Reports done at this update of its own machine; 0 never.
    int m_nDoneAtUpdate = 0;
    // Started as sub-state when the running state is entered.
    TAppState* m_pSubStateOnEntry = nullptr;
    int m_nUpdates = 0;
};

// One frame as the main loop runs it on the top state: begin, update, end, render.
void RunFrame(TAppState* pTop, float fFrameTime = 1.0f / 60.0f);

// The log joined by blanks.
std::string JoinedLog();

// Runs one frame and answers what it logged.
std::string FrameLog(TAppState* pTop);
