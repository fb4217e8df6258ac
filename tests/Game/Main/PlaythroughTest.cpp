// One whole run of the demo level, played by the autopilot: the application, game and level
// packages load as the game state loads them, the level starts, and at a coarse fixed step the
// pads are read (the autopilot holds them, as the launcher's option gives them) and the level
// runs its frame, until the flow has flown its sections and come back to the first. The game
// event log's summary tells what the run saw: each kind of event that a run can show happened,
// and nothing asserted (an assertion fails the test by itself).
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/GameEventLog.h"
#include "Game/Main/DemoData.h"
#include "Game/Main/Linux/Autopilot.h"
#include "Platform/System/PerformanceCounter.h"
#include "TAV/Core/Cast.h"
#include "TAV/Input/InputManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// A coarse step keeps the run short; the game stays playable at it.
constexpr float PLAYTHROUGH_STEP = 1.0f / 20.0f;
// Far longer than one run of the level takes.
constexpr int PLAYTHROUGH_MAX_FRAMES = static_cast<int>(6.0f * 60.0f / PLAYTHROUGH_STEP);

class PlaythroughTest : public DemoDataTest {
protected:
    void SetUp() override
    {
        DemoDataTest::SetUp();
        TestSupport::LoadDemoPackages();
        m_pLevel = Cast<TGameLevel>(FindInstanceByName("GameLevel.Game"));
        ASSERT_NE(nullptr, m_pLevel);
        m_pPreviousCounter = Platform::SetCounterSource(&m_Counter);
        StartAutopilots();
        ResetGameEventSummary();
        m_fnPreviousListener = SetGameEventListener([this](const TGameEvent& event) {
            if (event.eKind == EGameEvent::SectionEntered && event.pSubjectName != nullptr)
                ++m_SectionsEntered[event.pSubjectName];
        });
        m_pLevel->Start();
    }

    void TearDown() override
    {
        SetGameEventListener(std::move(m_fnPreviousListener));
        StopAutopilots();
        Platform::SetCounterSource(m_pPreviousCounter);
        DemoDataTest::TearDown();
    }

    // One frame of the main loop at the fixed step: the pads are read, then the level runs.
    void Frame()
    {
        TApplication::GetSingleton()->GetInputMgr()->Update(PLAYTHROUGH_STEP);
        m_pLevel->BeginFrame(PLAYTHROUGH_STEP);
        m_pLevel->Update(PLAYTHROUGH_STEP);
        m_pLevel->EndFrame(PLAYTHROUGH_STEP);
        TerminateGarbage();
        m_Counter.AdvanceSeconds(PLAYTHROUGH_STEP);
    }

    TGameLevel* m_pLevel = nullptr;
    Platform::ManualCounter m_Counter;
    Platform::CounterSource* m_pPreviousCounter = nullptr;
    FGameEventListener m_fnPreviousListener;
    std::map<std::string, int> m_SectionsEntered;
};

TEST_F(PlaythroughTest, TheAutopilotFliesAWholeRunAndTheEventsOfPlayHappen)
{
    int nFrames = 0;
    while (nFrames < PLAYTHROUGH_MAX_FRAMES && m_SectionsEntered["S1.Section"] < 2) {
        Frame();
        ++nFrames;
    }
    PrintGameEventSummary();
    std::printf("The run took %.1f s of game time.\n", nFrames * PLAYTHROUGH_STEP);

    for (const char* pSection : {"S1.Section", "S2.Section", "S3.Section"})
        EXPECT_GE(m_SectionsEntered[pSection], 1) << pSection << " was entered";
    EXPECT_EQ(2, m_SectionsEntered["S1.Section"]) << "the flow came back to its first section";
    // Whether the enemies' fire costs the autopilot a life depends on the run; every other kind
    // happens in every run.
    for (size_t i = 0; i < GAME_EVENT_KIND_COUNT; ++i) {
        const auto eKind = static_cast<EGameEvent>(i);
        if (eKind != EGameEvent::LifeLost) {
            EXPECT_GT(GetGameEventSummary().GetCount(eKind), 0u) << GetGameEventName(eKind) << " happened";
        }
    }
    // The autopilot drives the soak and the sweep: it must come through a whole run alive.
    const auto& aLivesLeft = GetGameEventSummary().GetLivesLeft();
    ASSERT_EQ(1u, aLivesLeft.size());
    EXPECT_EQ("Fighter1.Game", aLivesLeft[0].first);
    EXPECT_GE(aLivesLeft[0].second, 1) << "player 1's fighter kept a life";
}

} // namespace
