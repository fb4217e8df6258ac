// The demo level's flow as the build writes it: the application, game and level packages load
// (the level package inside the game level's initialisation), the level starts, and its frames
// fly the game plane, and with it the plane's marker, through the demo flow. The section changes
// and the triggers passed are logged by name and the logs are read back.
#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Graphics/Graphics.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/SectionManager.h"
#include "Game/Main/Actors/SectionScript.h"
#include "Game/Main/DemoData.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowSection.h"
#include "Game/Main/SceneElements/FlowSplineTrigger.h"
#include "Platform/Display/Display.h"
#include "Support/GoldenImage.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"
#include "FlowListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DemoFlowTest : public DemoDataTest {
protected:
    // One frame of the game state's protocol on its level.
    static void Frame(TGameLevel* pLevel, float fFrameTime)
    {
        pLevel->BeginFrame(fFrameTime);
        pLevel->Update(fFrameTime);
        pLevel->EndFrame(fFrameTime);
        TerminateGarbage();
    }

    // Loads the application and game packages (the level package with the game level) and starts
    // the level, as the game state does.
    void StartDemo()
    {
        TestSupport::LoadDemoPackages();
        m_pLevel = Cast<TGameLevel>(FindInstanceByName("GameLevel.Game"));
        m_pPlane = Cast<TGamePlaneActor>(FindInstanceByName("GamePlane.Game"));
        m_pMarker = Cast<TFlowMarker>(FindInstanceByName("GamePlaneFlowMarker"));
        auto* pManager = Cast<TSectionManager>(FindInstanceByName("SectionManager.Game"));
        ASSERT_NE(nullptr, m_pLevel);
        ASSERT_NE(nullptr, m_pPlane);
        ASSERT_NE(nullptr, m_pMarker);
        ASSERT_NE(nullptr, pManager);
        ASSERT_NE(nullptr, pManager->GetSectionScript()) << "the level package's script registers with the manager";
        m_pLevel->Start();
    }

    TGameLevel* m_pLevel = nullptr;
    TGamePlaneActor* m_pPlane = nullptr;
    TFlowMarker* m_pMarker = nullptr;
};

// Whether the point lies over the demo level: the approach, the canyon, the arena and the low
// ground south-west of it, with a margin.
bool OverTheLevel(const TVector3& v)
{
    return v.x > -40.0f && v.x < 240.0f && v.z > -90.0f && v.z < 480.0f && v.y > 0.0f && v.y < 40.0f;
}

TEST_F(DemoFlowTest, TheMarkerFliesS1S2S3AndBeginsAgainAtS1)
{
    ASSERT_NO_FATAL_FAILURE(StartDemo());
    std::vector<std::string> aLog{m_pMarker->GetActiveSection()->GetName()};
    // Four minutes of flight at 30 frames a second, at most; a whole round takes about three.
    for (int i = 0; i < 30 * 240 && aLog.size() < 5; ++i) {
        TFlowSection* pBefore = m_pMarker->GetActiveSection();
        Frame(m_pLevel, 1.0f / 30.0f);
        if (m_pMarker->GetActiveSection() != pBefore)
            aLog.push_back(m_pMarker->GetActiveSection()->GetName());
        // The flight stays over the demo level, and the plane rides the marker.
        ASSERT_TRUE(OverTheLevel(m_pMarker->GetWorldPosition())) << "frame " << i;
        const TVector3 vPlane(m_pPlane->GetWorldTransform()->pos);
        ASSERT_LT((vPlane - m_pMarker->GetWorldPosition()).Length(), 2.0f) << "frame " << i;
    }
    EXPECT_EQ((std::vector<std::string>{"S1.Section", "S2.Section", "S3.Section", "S1.Section", "S2.Section"}), aLog);
}

// One round of the demo flown at a coarse step: every trigger of the level fires once, in the
// order the level is played (the waves, the world cannons waking, the world spawner and its
// paths, the small enemies, the cannons and the spawner stopping, the mid-boss on and off), and
// the round begins again at S1 where it started.
TEST_F(DemoFlowTest, ARoundFiresEveryTriggerOnceInTheLevelsOrder)
{
    ASSERT_NO_FATAL_FAILURE(StartDemo());
    const std::vector<std::string> aOrder{
        "Wave1.Trigger",           "Wave2.Trigger",          "WorldCannonsOn.Trigger",    "WorldSpawner.Reset.Trigger",
        "WorldSpawner.Next1.Trigger", "WorldSpawner.Next2.Trigger", "SmallEnemyWave.Trigger", "WorldCannonsOff.Trigger",
        "WorldSpawner.Off.Trigger", "Midboss.On.Trigger",     "Midboss.Off.Trigger"};
    auto* pListener = static_cast<TFlowListener*>(TFlowListener::GetFactory()->CreateInstance(0));
    pListener->Initialize(false);
    for (const std::string& sName : aOrder) {
        auto* pTrigger = Cast<TFlowSplineTrigger>(FindInstanceByName(sName.c_str()));
        ASSERT_NE(nullptr, pTrigger) << sName;
        pListener->m_OnTrigger.Subscribe(&pTrigger->GetTriggerEvent());
    }
    TFlowSection* pStart = m_pMarker->GetActiveSection();
    // The script put the marker on S1's start; the plane has not flown a frame yet.
    const TVector3 vStart = m_pMarker->GetFlowPosition();
    int nSectionChanges = 0;
    TVector3 vBeforeNewRound;
    // A tenth of a second a frame; a round takes about three minutes.
    constexpr float STEP = 0.1f;
    for (int i = 0; i < 10 * 240 && nSectionChanges < 3; ++i) {
        TFlowSection* pBefore = m_pMarker->GetActiveSection();
        vBeforeNewRound = m_pPlane->GetWorldTransform()->pos;
        Frame(m_pLevel, STEP);
        if (m_pMarker->GetActiveSection() != pBefore)
            ++nSectionChanges;
    }
    ASSERT_EQ(3, nSectionChanges) << "S1, S2, S3 and S1 again";
    EXPECT_EQ(pStart, m_pMarker->GetActiveSection());
    EXPECT_LT((m_pMarker->GetFlowPosition() - vStart).Length(), 0.01f) << "the new round starts where the first did";
    // The plane comes home on the line, so that it does not jump as the new round begins: its
    // last step is no longer than a step of the marker.
    const float fStep = m_pMarker->GetSpeed() * 10.0f * STEP;
    EXPECT_LT((TVector3(m_pPlane->GetWorldTransform()->pos) - vBeforeNewRound).Length(), fStep * 1.1f);

    std::vector<std::string> aHeard;
    for (const TTriggerHandlerData& data : pListener->m_Heard) {
        EXPECT_EQ(m_pMarker, data.m_pFlowMarker);
        aHeard.push_back(data.m_pTrigger->GetName());
    }
    EXPECT_EQ(aOrder, aHeard);
    MarkAsGarbage(pListener);
}

// Two seconds into the flight, the game camera on the plane looks along S1 over the demo level,
// player 1's fighter in front of it.
TEST_F(DemoFlowTest, TheGameCameraOnThePlaneShowsTheLevel)
{
    ASSERT_NO_FATAL_FAILURE(StartDemo());
    auto* pFighter = Cast<TFighterActor>(FindInstanceByName("Fighter1.Game"));
    ASSERT_NE(nullptr, pFighter);
    ASSERT_TRUE(pFighter->GetIsEnabled());
    for (int i = 0; i < 60; ++i)
        Frame(m_pLevel, 1.0f / 30.0f);
    ASSERT_EQ(m_pLevel->GetGameCamera(), m_pLevel->GetSceneCamera());

    GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    const RwRGBA background{0, 0, 0, 255};
    RwCameraClear(m_pLevel->GetSceneCamera()->GetRwCamera(), &background, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    m_pLevel->RenderAll();
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Main/SceneElements/golden/demo_flight.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
}

} // namespace
