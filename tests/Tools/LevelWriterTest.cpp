// The level writer: the octree it builds over a part's polygons, and level files written from
// Wavefront sources, read back by the game's level and printed by assetdump; a picture on a level
// part and on models as a modelling program exports them, drawn by the level's passes.
#include "LevelWriter.h"
#include "ModelWriter.h"
#include "OctreeBuild.h"

#include "Game/Engine/ActorSystem/Level.h"
#include "Game/Engine/Scene/SceneFixture.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Platform/Display/Display.h"
#include "Platform/Display/PngFile.h"
#include "Support/DataDrive.h"
#include "Support/GoldenImage.h"
#include "Support/HostFile.h"
#include "Support/LetterPicture.h"
#include "Support/SceneCamera.h"
#include "Support/ToolRun.h"
#include "TAV/Core/Garbage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using testing::HasSubstr;

namespace {

std::vector<std::vector<RwV3d>> Grid(int nSide)
{
    std::vector<std::vector<RwV3d>> polygons;
    for (int z = 0; z < nSide; ++z)
        for (int x = 0; x < nSide; ++x) {
            const auto fx = static_cast<float>(x);
            const auto fz = static_cast<float>(z);
            polygons.push_back({{fx, 0, fz}, {fx, 0.5f * fx, fz + 1}, {fx + 1, 0, fz}});
        }
    return polygons;
}

bool Encloses(const LevelNodeRecord& node, const RwV3d& v)
{
    return v.x >= node.vMin.x && v.x <= node.vMax.x && v.y >= node.vMin.y && v.y <= node.vMax.y &&
           v.z >= node.vMin.z && v.z <= node.vMax.z;
}

// Checks the subtree below the node; counts the leaves that list each polygon.
void CheckNode(const std::vector<LevelNodeRecord>& nodes, const std::vector<std::vector<RwV3d>>& polygons,
               uint32_t nNode, std::vector<int>& listed, std::vector<uint32_t>& below, size_t& nDepth, size_t nLevel)
{
    ASSERT_LT(nNode, nodes.size());
    const LevelNodeRecord& node = nodes[nNode];
    nDepth = std::max(nDepth, nLevel);
    std::vector<uint32_t> mine;
    if (node.bLeaf) {
        mine = node.polygonIndices;
        for (uint32_t nPolygon : mine)
            ++listed[nPolygon];
    } else {
        for (uint32_t nChild : node.children)
            CheckNode(nodes, polygons, nChild, listed, mine, nDepth, nLevel + 1);
    }
    for (uint32_t nPolygon : mine)
        for (const RwV3d& v : polygons[nPolygon])
            EXPECT_TRUE(Encloses(node, v)) << "node " << nNode << " polygon " << nPolygon;
    below.insert(below.end(), mine.begin(), mine.end());
}

TEST(OctreeBuildTest, EveryPolygonLandsInOneLeafWhoseAncestorsEncloseIt)
{
    const std::vector<std::vector<RwV3d>> polygons = Grid(20);
    const std::vector<LevelNodeRecord> nodes = BuildOctree(polygons);
    std::vector<int> listed(polygons.size(), 0);
    std::vector<uint32_t> below;
    size_t nDepth = 0;
    CheckNode(nodes, polygons, 0, listed, below, nDepth, 1);
    EXPECT_EQ(std::vector<int>(polygons.size(), 1), listed);
    EXPECT_GT(nDepth, 2u);
    for (const LevelNodeRecord& node : nodes)
        EXPECT_LE(node.polygonIndices.size(), 8u) << "only leaves list polygons, a few each";

    // No polygons: one empty leaf. Polygons on one spot: one leaf, however many.
    const std::vector<LevelNodeRecord> empty = BuildOctree({});
    ASSERT_EQ(1u, empty.size());
    EXPECT_TRUE(empty[0].bLeaf);
    EXPECT_TRUE(empty[0].polygonIndices.empty());
    const std::vector<LevelNodeRecord> stacked = BuildOctree(std::vector<std::vector<RwV3d>>(20, Grid(1)[0]));
    ASSERT_EQ(1u, stacked.size());
    EXPECT_EQ(20u, stacked[0].polygonIndices.size());
}

class LevelWriterTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_sFolder = m_Drive.HostFolder();
        m_Drive.WriteFile("Level.obj", "mtllib Level.mtl\n"
                                       "o Floor\nv -5 0 -5\nv 5 0 -5\nv 5 0 5\nv -5 0 5\nvt 0 0\n"
                                       "usemtl Wood\nf 1/1 4/1 3/1 2/1\n"
                                       "o Wall\nv -5 0 3\nv 5 0 3\nv 5 4 3\nv -5 4 3\nusemtl Stone\n"
                                       "f 5/1 6/1 7/1 8/1\n");
        m_Drive.WriteFile("Level.mtl", "newmtl Wood\nKd 1 1 1\nmap_Kd Planks.png\nnewmtl Stone\nKd 0.5 0.5 0.5\n");
        std::string sError;
        const std::vector<uint8_t> rgba(4 * 4 * 4, 200);
        ASSERT_TRUE(Platform::WritePngFile((m_sFolder + "/Planks.png").c_str(), 4, 4, rgba, sError)) << sError;
    }

    int Dump(const std::string& sFile, std::string& sOutput)
    {
        const TestSupport::ToolRun run = TestSupport::RunTool(std::string(ASSETDUMP_PATH) + " '" + sFile + "'",
                                                              m_sFolder + "/dump");
        sOutput = run.sOutput + run.sErrors;
        return run.nExitStatus;
    }

    TestSupport::DataDrive m_Drive;
    std::string m_sFolder;
};

TEST_F(LevelWriterTest, ALevelFromObjectsLoadsAndPrints)
{
    std::vector<std::string> warnings;
    std::string sError;
    ASSERT_TRUE(WriteLevelFile(m_sFolder + "/Level.obj", m_sFolder + "/Level.zel", {}, warnings, sError)) << sError;

    TSceneRoot* pRoot = MakeRoot();
    auto* pLevel = Create<TLevel>();
    pLevel->SetSceneRoot(pRoot);
    pLevel->Initialize(false);
    ASSERT_TRUE(pLevel->Load("D:\\Level.zel"));
    ASSERT_EQ(2u, pLevel->GetParts().size());
    EXPECT_EQ(2u, pLevel->GetParts()[0].GetPolygons().size()) << "the floor's quad as two triangles";
    ASSERT_NE(nullptr, pRoot->GetTexDictionary());
    TLevelCollisionInfo info;
    info.p3Start = {0, 2, -4};
    info.p3End = {0, 2, 4};
    ASSERT_TRUE(TLevel::IntersectSegment(pLevel->GetParts(), info));
    EXPECT_FLOAT_EQ(3.0f, info.p3Hit.z) << "the wall";
    MarkAsGarbage(pLevel);
    TerminateGarbage();
    RwTexDictionarySetCurrent(nullptr);

    std::string sOutput;
    ASSERT_EQ(0, Dump(m_sFolder + "/Level.zel", sOutput)) << sOutput;
    EXPECT_THAT(sOutput, HasSubstr("\ntexture dictionary: 1 textures; \"Planks\" 4x4\n"));
    EXPECT_THAT(sOutput, HasSubstr("\nlevel: 2 parts\n  part 0: 2 polygons (6 vertices), 1 nodes (1 leaves listing 2 "
                                   "polygons), depth 1, sphere (0, 0, 0) radius 10, clump of 1 atomics\n"));

    // A leaf that lists a polygon the part does not have: the last u32 of the floor's leaf.
    std::string sData = TestSupport::ReadHostFile(m_sFolder + "/Level.zel");
    const size_t nLevel = sData.find(std::string("\x02\xDE\xAC\x00", 4));
    ASSERT_NE(std::string::npos, nLevel);
    const size_t nIndex = nLevel + 12 + 4 + 4 + 2 * (4 + 36) + 4 + 61 + 4 + 4;
    sData[nIndex] = 7;
    std::ofstream(m_sFolder + "/Bad.zel", std::ios::binary) << sData;
    EXPECT_EQ(1, Dump(m_sFolder + "/Bad.zel", sOutput));
    EXPECT_THAT(sOutput, HasSubstr("Bad.zel: TOctreePart::Read: octree node 0 lists polygon 7 of a part with 2 polygons"));
}

TEST_F(LevelWriterTest, FaultySourcesAreNamed)
{
    m_Drive.WriteFile("Broken.obj", "v 0 0 0\nf 1 2 3\n");
    std::vector<std::string> warnings;
    std::string sError;
    EXPECT_FALSE(WriteLevelFile(m_sFolder + "/Broken.obj", m_sFolder + "/Broken.zel", {}, warnings, sError));
    EXPECT_THAT(sError, HasSubstr("Broken.obj:2:"));
    EXPECT_FALSE(std::ifstream(m_sFolder + "/Broken.zel").good());

    // The level's passes draw every part with its texture coordinates.
    m_Drive.WriteFile("Bare.obj", "o Floor\nv 0 0 0\nv 1 0 0\nv 0 0 1\nvt 0 0\nf 1/1 2/1 3/1\n"
                                  "o Wall\nv 0 1 0\nf 1 2 4\n");
    EXPECT_FALSE(WriteLevelFile(m_sFolder + "/Bare.obj", m_sFolder + "/Bare.zel", {}, warnings, sError));
    EXPECT_EQ(m_sFolder + "/Bare.obj: level part 1 (its object's faces) has no texture coordinates; the level's "
                          "passes need one set (\"vt\" on every face)",
              sError);
    EXPECT_FALSE(std::ifstream(m_sFolder + "/Bare.zel").good());
}

// A thin plate 1.5 units square around (0, 0, fZ) with a picture on both faces, as a modelling
// program exports it (y up, faces wound counter-clockwise seen from outside, v counted up from the
// image's foot): each face shows the picture as drawn to whoever looks at that face. Its edges
// show the picture's lower left corner.
std::string PlateObj(float fZ)
{
    constexpr std::pair<float, float> CORNERS[] = {{-0.75f, -0.75f}, {0.75f, -0.75f}, {0.75f, 0.75f}, {-0.75f, 0.75f}};
    std::string sObj = "# exported by a modelling program\nmtllib Letter.mtl\no Plate\n";
    for (const float fFaceZ : {fZ - 0.01f, fZ + 0.01f})
        for (const auto& [fX, fY] : CORNERS) {
            char sVertex[64];
            std::snprintf(sVertex, sizeof(sVertex), "v %g %g %g\n", fX, fY, fFaceZ);
            sObj += sVertex;
        }
    return sObj + "vt 0 1\nvt 0 0\nvt 1 0\nvt 1 1\nusemtl Letter\ns off\n"
                  "f 3/1 2/2 1/3 4/4\n"  // facing -z
                  "f 8/1 5/2 6/3 7/4\n"  // facing +z
                  "f 2/2 3/2 7/2 6/2\n"  // the edges
                  "f 1/2 5/2 8/2 4/2\nf 4/2 8/2 7/2 3/2\nf 1/2 2/2 6/2 5/2\n";
}

using LevelPictureTest = OpenGraphicsOnDrive;

// The camera looks along +z. Six units before it stand, from the screen's left: a model of the
// plate, a level part of the plate, and the model turned round, which shows its other face. The
// level's passes draw all three lit by an ambient light; each reads as drawn.
TEST_F(LevelPictureTest, APictureOnALevelPartAndOnModelsReadsAsDrawn)
{
    const std::string sFolder = m_Drive.HostFolder() + "/Data";
    m_Drive.WriteFile("Data/Plate.obj", PlateObj(0.0f));
    m_Drive.WriteFile("Data/Sign.obj", PlateObj(6.0f));
    m_Drive.WriteFile("Data/Letter.mtl", "newmtl Letter\nKd 1 1 1\nmap_Kd Letter.png\n");
    const std::vector<uint8_t> png = TestSupport::LetterPicturePng();
    m_Drive.WriteFile("Data/Letter.png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    std::vector<std::string> warnings;
    std::string sError;
    ASSERT_TRUE(WriteLevelFile(sFolder + "/Sign.obj", sFolder + "/Sign.zel", {}, warnings, sError)) << sError;
    ASSERT_TRUE(WriteModelFiles({sFolder + "/Plate.obj", sFolder + "/Plate.dff", sFolder, {}}, warnings, sError))
        << sError;

    auto* pRoot = Create<TSceneRoot>();
    pRoot->Initialize(false);
    auto* pView = Create<TSceneView>();
    pView->Initialize(false);
    TSceneCamera* pCamera = TestSupport::MakeSceneCamera(pRoot, pRoot, pView);
    auto* pAmbient = Create<TSceneLight>();
    pAmbient->SetRoot(pRoot);
    pAmbient->SetParent(pRoot);
    pAmbient->SetLightType(LIGHTTYPE_Ambient);
    pAmbient->SetLightColor({1.0f, 1.0f, 1.0f, 1.0f});
    pAmbient->Initialize(false);
    auto* pLevel = Create<TLevel>();
    pLevel->SetSceneRoot(pRoot);
    pLevel->SetSceneCamera(pCamera);
    pLevel->Initialize(false);
    // The level's dictionary, current after the load, holds the picture the model's material names.
    ASSERT_TRUE(pLevel->Load("D:\\Data\\Sign.zel"));
    auto* pAsset = Create<TClumpAsset>();
    pAsset->SetPath("Data\\Plate.dff");
    pAsset->SetUseShaders(true);
    pAsset->Initialize(false);
    ASSERT_NE(nullptr, pAsset->GetRpClump());
    for (const float fTurn : {0.0f, 180.0f}) {
        auto* pBody = Create<TSceneBody>();
        pBody->SetRoot(pRoot);
        pBody->SetParent(pRoot);
        pBody->SetClumpAsset(pAsset);
        RwMatrix matrix;
        const RwV3d vUp{0, 1, 0};
        const RwV3d vPosition{fTurn == 0.0f ? 1.7f : -1.7f, 0, 6};
        RwMatrixRotate(RwMatrixSetIdentity(&matrix), &vUp, fTurn, rwCOMBINEREPLACE);
        RwMatrixTranslate(&matrix, &vPosition, rwCOMBINEPOSTCONCAT);
        pBody->SetLocalTransform(&matrix);
        pBody->Initialize(false);
    }

    GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    const RwRGBA background{20, 30, 60, 255};
    RwCameraClear(pCamera->GetRwCamera(), &background, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    pLevel->RenderAll();
    const std::vector<uint8_t> screen = Platform::DisplayReadBackBuffer();
    // Each in a third of the camera's letter box (the middle three quarters of the screen's height).
    const TestSupport::Pixel backgroundPixel{20, 30, 60, 255};
    EXPECT_TRUE(TestSupport::ShowsPicture(screen, 720, {0, 60, 240, 420}, backgroundPixel)) << "the model";
    EXPECT_TRUE(TestSupport::ShowsPicture(screen, 720, {240, 60, 480, 420}, backgroundPixel)) << "the level part";
    EXPECT_TRUE(TestSupport::ShowsPicture(screen, 720, {480, 60, 720, 420}, backgroundPixel)) << "the model turned";
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Tools/golden/level_and_model_pictures.png", screen, 720, 480));
}

} // namespace
