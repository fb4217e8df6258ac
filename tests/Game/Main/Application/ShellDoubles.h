#pragma once
// Stand-ins for the tests of the application shell. They write into the log of the test states
// ("name:what"): a main state that logs its own hooks, a game level that logs what the game state
// passes down to it, and categories that log the steps of a spawn.
#include "Game/Engine/General/Category.h"
#include "Game/Engine/General/TestStates.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Application/AppStateGame.h"
#include "Game/Main/Application/AppStateMain.h"
#include "Platform/System/PerformanceCounter.h"

#include <string>

// The counter the doubles move to stand for time spent; NULL: they leave time alone.
inline Platform::ManualCounter* g_pShellTestCounter = nullptr;
void SpendSeconds(double fSeconds);

// Logs "main:<hook>" for its own hooks, which run while it has no sub-state.
class TProbeMainState : public TAppStateMain {
    TAV_DECLARE_CLASS(TProbeMainState);

public:
    void Update(float fFrameTime) override;
    void Render() override;
    void OnBeginFrame(float) override { TTestState::s_aLog.push_back("main:begin"); }
    void OnEndFrame(float) override { TTestState::s_aLog.push_back("main:end"); }
    void OnReset() override { TTestState::s_aLog.push_back("main:reset"); }

    // Marked as garbage in the update that makes the state done.
    TRawPtr<TInstance> m_pGarbageWhenDone;
    // Time spent by the render of the frame in which the state is done.
    double m_fLastRenderSeconds = 0;
};

// A game level as the game state sees it: initialised by the game package, it registers with
// the game state named by "AppStateGame", becomes the application's level and asks for a reset,
// without loading a level. Loading takes m_fLoadSeconds, each render m_fRenderSeconds; the update
// numbered s_nQuitAtUpdate (from 1; 0 never) sets QuitGame and logs "quit".
class TTestGameLevel : public TGameLevel {
    TAV_DECLARE_CLASS(TTestGameLevel);

public:
    void Initialize(bool bPropertiesRead) override;
    // The loop's level stands without the camera, pool and display a game level must have.
    void Check(IErrorReporter*) override {}
    void Start() override;
    void Update(float fFrameTime) override;
    void BeginFrame(float fFrameTime) override;
    void EndFrame(float fFrameTime) override;
    void Render() override;
    void RenderDebug() override;
    void Reset() override;

    static inline double s_fLoadSeconds = 0;
    static inline double s_fRenderSeconds = 0;
    static inline int s_nQuitAtUpdate = 0;

private:
    int m_nUpdates = 0;
};

// A record with an output of its own, which its Reset clears after the base's.
class TTestSpawnArgs : public TSpawnArgs {
public:
    void Reset() override;

    TInstance* m_pCompanion = nullptr;
};

// Spawns clocks and logs "<category>:<step>". Its property "Value" gives the derived value,
// computed when its properties change.
class TTestCategory : public TCategory {
    TAV_DECLARE_CLASS(TTestCategory);

public:
    void OnPropertiesChanged() override;
    void ReadProperties(IArchiveReader* pReader) override;
    TSpawnArgs* CreateSpawnArgs() override { return new TTestSpawnArgs(); }
    void PrepareInstance(TSpawnArgs& args) override;
    void SetUpInstance(TSpawnArgs& args) override;
    void InitializeInstance(TSpawnArgs& args) override;

    int32_t m_nValue = 0;
    int32_t m_nDerived = 0;
    // Whether the category was already listed when its values were derived.
    bool m_bListedWhenDerived = false;
    // out_pInstance as PrepareInstance found it.
    TInstance* m_pSeenAtPrepare = nullptr;
};

// Of a higher factory priority than TTestCategory.
class TTestControllerCategory : public TTestCategory {
    TAV_DECLARE_CLASS(TTestControllerCategory);
};

// Supplies none of the spawn steps.
class TBareCategory : public TCategory {
    TAV_DECLARE_CLASS(TBareCategory);
};

// The log of the test states joined by blanks, then cleared.
std::string TakeLog();
