// The demo level as the build writes it: its package and level file load, its parts stand in the
// world, segment casts meet its ground and its tower, it draws through its passes with its point
// lights and fog, and its faces show their textures as drawn.
#include "Game/Engine/ActorSystem/Level.h"

#include "Game/Graphics/Graphics.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Kits/RenderWare/RpAtomic.h"
#include "Kits/RenderWare/RpGeometry.h"
#include "Kits/RenderWare/RpWorld.h"
#include "Platform/Display/Display.h"
#include "Support/GoldenImage.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class DemoLevelTest : public OpenGraphicsOnDrive {
protected:
    // Loads the demo level's package and level file, copied from the drive folder the build wrote.
    TLevel* LoadDemoLevel()
    {
        const std::filesystem::path levels = std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data/Game/Levels";
        const std::filesystem::path copy = std::filesystem::path(m_Drive.HostFolder()) / "Data/Game/Levels";
        std::filesystem::create_directories(copy);
        for (const char* pFile : {"Demo.xmp", "Demo.zel"})
            std::filesystem::copy_file(levels / pFile, copy / pFile);
        TXmlArchive archive;
        archive.LoadFromFile("Data\\Game\\Levels\\Demo.xmp", ELoadMode::LOAD_AUTO);
        auto* pLevel = static_cast<TLevel*>(TInstance::FindInstance(0x110));
        return pLevel != nullptr && pLevel->Load("D:\\Data\\Game\\Levels\\Demo.zel") ? pLevel : nullptr;
    }
};

TEST_F(DemoLevelTest, TheDemoLevelLoadsAndAnswersCasts)
{
    TLevel* pLevel = LoadDemoLevel();
    ASSERT_NE(nullptr, pLevel);
    ASSERT_NE(nullptr, pLevel->GetSceneRoot());
    EXPECT_TRUE(pLevel->GetFogEnabled());
    EXPECT_FLOAT_EQ(250.0f, pLevel->GetFogEnd());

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

// Seen from the front of each triangle (its corners counter-clockwise), the texture's u runs to
// the right where its v runs up the picture (v counts down from the image's top): a picture with
// writing on it reads as drawn on every face of every part, not mirrored.
TEST_F(DemoLevelTest, EveryFaceShowsItsTextureAsDrawn)
{
    TLevel* pLevel = LoadDemoLevel();
    ASSERT_NE(nullptr, pLevel);
    size_t nTriangles = 0;
    size_t nMirrored = 0;
    std::string sParts;
    for (size_t nPart = 0; nPart < pLevel->GetParts().size(); ++nPart) {
        size_t nPartMirrored = 0;
        for (const RpAtomic* pAtomic : pLevel->GetParts()[nPart].GetClumpAsset()->GetRpClump()->atomics) {
            const RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
            ASSERT_EQ(1u, pGeometry->texCoords.size());
            for (const RpTriangle& triangle : pGeometry->triangles) {
                const RwTexCoords& a = pGeometry->texCoords[0][triangle.vertIndex[0]];
                const RwTexCoords& b = pGeometry->texCoords[0][triangle.vertIndex[1]];
                const RwTexCoords& c = pGeometry->texCoords[0][triangle.vertIndex[2]];
                // With v counting down, a picture seen as drawn turns clockwise in (u, v).
                nPartMirrored += (b.u - a.u) * (c.v - a.v) - (c.u - a.u) * (b.v - a.v) > 0.0f ? 1 : 0;
                ++nTriangles;
            }
        }
        if (nPartMirrored > 0)
            sParts.append(" ").append(std::to_string(nPart));
        nMirrored += nPartMirrored;
    }
    EXPECT_GT(nTriangles, 7000u);
    EXPECT_EQ(0u, nMirrored) << "of " << nTriangles << " triangles, in the parts" << sParts;
}

} // namespace
