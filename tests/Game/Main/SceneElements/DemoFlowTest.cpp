// The demo level's flow as the build writes it: the application, game and level packages load
// (the level package inside the game level's initialisation), the level starts, and its frames
// fly the game plane, and with it the plane's marker, through the demo flow. The section changes
// are logged by name and the log is read back.
#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Graphics/Graphics.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/SectionManager.h"
#include "Game/Main/Actors/SectionScript.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowSection.h"
#include "Platform/Display/Display.h"
#include "Support/DataDrive.h"
#include "Support/GoldenImage.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class DemoFlowTest : public OpenGraphicsWithFactories {
protected:
    void SetUp() override
    {
        OpenGraphicsWithFactories::SetUp();
        const std::filesystem::path copy = std::filesystem::path(m_Drive.HostFolder()) / "Data";
        std::filesystem::copy(std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data", copy,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }

    void TearDown() override
    {
        // The level takes its live bullets with it, as when a game ends, before the sound
        // objects go.
        if (TInstance* pLevel = FindInstanceByName("GameLevel.Game"))
            MarkAsGarbage(pLevel);
        TerminateGarbage();
        OpenGraphicsWithFactories::TearDown();
    }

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
        for (const char* pPackage : {"Data\\_packages\\_Application_Xbox.xmp", "Data\\_packages\\_Game.xmp"}) {
            TXmlArchive archive;
            archive.LoadFromFile(pPackage, ELoadMode::LOAD_AUTO);
        }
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

    TestSupport::DataDrive m_Drive;
    TGameLevel* m_pLevel = nullptr;
    TGamePlaneActor* m_pPlane = nullptr;
    TFlowMarker* m_pMarker = nullptr;
};

TEST_F(DemoFlowTest, TheMarkerFliesS1S2S3AndBeginsAgainAtS1)
{
    ASSERT_NO_FATAL_FAILURE(StartDemo());
    std::vector<std::string> aLog{m_pMarker->GetActiveSection()->GetName()};
    // Three minutes of flight at 30 frames a second, at most; the whole round takes about one.
    for (int i = 0; i < 30 * 180 && aLog.size() < 5; ++i) {
        TFlowSection* pBefore = m_pMarker->GetActiveSection();
        Frame(m_pLevel, 1.0f / 30.0f);
        if (m_pMarker->GetActiveSection() != pBefore)
            aLog.push_back(m_pMarker->GetActiveSection()->GetName());
        // The flight stays over the demo ground, and the plane rides the marker.
        ASSERT_LT(m_pMarker->GetWorldPosition().Length(), 100.0f) << "frame " << i;
        const TVector3 vPlane(m_pPlane->GetWorldTransform()->pos);
        ASSERT_LT((vPlane - m_pMarker->GetWorldPosition()).Length(), 2.0f) << "frame " << i;
    }
    EXPECT_EQ((std::vector<std::string>{"S1.Section", "S2.Section", "S3.Section", "S1.Section", "S2.Section"}), aLog);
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
