// The demo level as the build writes it: its package and level file load, its parts stand in the
// world, segment casts meet its ground and its tower, and it draws through its passes with its
// point lights and fog.
#include "Game/Engine/ActorSystem/Level.h"

#include "Game/Graphics/Graphics.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Kits/RenderWare/RpWorld.h"
#include "Platform/Display/Display.h"
#include "Support/DataDrive.h"
#include "Support/GoldenImage.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class DemoLevelTest : public OpenGraphicsWithFactories {
protected:
    void TearDown() override
    {
        RwTexDictionarySetCurrent(nullptr);
        OpenGraphicsWithFactories::TearDown();
    }

    TestSupport::DataDrive m_Drive;
};

TEST_F(DemoLevelTest, TheDemoLevelLoadsAndAnswersCasts)
{
    const std::filesystem::path levels = std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data/Game/Levels";
    const std::filesystem::path copy = std::filesystem::path(m_Drive.HostFolder()) / "Data/Game/Levels";
    std::filesystem::create_directories(copy);
    for (const char* pFile : {"Demo.xmp", "Demo.zel"})
        std::filesystem::copy_file(levels / pFile, copy / pFile);
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Game\\Levels\\Demo.xmp", ELoadMode::LOAD_AUTO);
    auto* pLevel = static_cast<TLevel*>(TInstance::FindInstance(0x110));
    ASSERT_NE(nullptr, pLevel);
    ASSERT_NE(nullptr, pLevel->GetSceneRoot());
    EXPECT_TRUE(pLevel->GetFogEnabled());
    EXPECT_FLOAT_EQ(250.0f, pLevel->GetFogEnd());

    ASSERT_TRUE(pLevel->Load("D:\\Data\\Game\\Levels\\Demo.zel"));
    // The structures, then the ground in squares: every part is a clump of the world.
    ASSERT_GT(pLevel->GetParts().size(), 2u);
    EXPECT_EQ(static_cast<int>(pLevel->GetParts().size()), RpWorldGetNumClumps(pLevel->GetSceneRoot()->GetWorld()));
    EXPECT_NE(nullptr, pLevel->GetSceneRoot()->GetTexDictionary());
    // The tower (part 1) is two boxes, its shaft and its top: 12 faces of 2 triangles.
    EXPECT_EQ(24u, pLevel->GetParts()[1].GetPolygons().size());

    TLevelCollisionInfo info;
    info.p3Start = {0, 20, 10};
    info.p3End = {0, -20, 10};
    ASSERT_TRUE(TLevel::IntersectSegment(pLevel->GetParts(), info));
    EXPECT_NEAR(1.951f, info.p3Hit.y, 1e-4f) << "the ground's height at x = 0";
    info.p3Start = {-16, 5, 220};
    info.p3End = {-16, 5, 240};
    ASSERT_TRUE(TLevel::IntersectSegment(pLevel->GetParts(), info));
    EXPECT_FLOAT_EQ(0.375f, info.fT) << "the tower's near face at z = 227.5";

    // Black outside the camera's window; inside it the fog's far colour where nothing stands.
    GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    const RwRGBA background{0, 0, 0, 255};
    RwCameraClear(pLevel->GetSceneCamera()->GetRwCamera(), &background, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    pLevel->RenderAll();
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Engine/ActorSystem/golden/demo_level_fog.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
}

} // namespace
