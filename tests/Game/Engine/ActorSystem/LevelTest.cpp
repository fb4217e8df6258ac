/*
 * Checks that a level loads its parts from a file, answers segment casts against their polygons,
 * runs its clock and keeps its settings, also through a snapshot. The fixture makes a scene root
 * and an initialised level; the loading tests assemble file bytes with the LevelFiles helpers,
 * write them to the data drive and load them by path. A level takes one successful load, so a test
 * that needs another makes a new level. The clumps counted in the root's world show whether parts
 * arrived or were taken out again.
 */
#include "Game/Engine/ActorSystem/Level.h"

#include "Game/Engine/ActorSystem/LevelFiles.h"
#include "Game/Engine/General/SnapshotRoundTrip.h"
#include "Game/Engine/Scene/SceneFixture.h"
#include "Game/Shader/Xbox/ShaderXboxFog.h"
#include "Kits/RenderWare/RpWorld.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/KitMessages.h"
#include "Support/ScopedCounter.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace LevelFiles;

// The hit point starts at -7 in each coordinate, a value no cast here can produce, so a miss can
// be seen to leave it alone. The fraction is not set here; after a miss the tests read 1.0001.
TLevelCollisionInfo Segment(RwV3d a, RwV3d b)
{
    TLevelCollisionInfo info;
    info.p3Start = {a.x, a.y, a.z};
    info.p3End = {b.x, b.y, b.z};
    info.p3Hit = {-7.0f, -7.0f, -7.0f};
    return info;
}

class LevelTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_pRoot = MakeRoot();
        m_pLevel = Create<TLevel>();
        m_pLevel->SetSceneRoot(m_pRoot);
        m_pLevel->Initialize(false);
    }

    void TearDown() override
    {
        // A load makes the root's dictionary the current one, which is global state; it is cleared
        // so that no later test starts with it.
        RwTexDictionarySetCurrent(nullptr);
        SceneTest::TearDown();
    }

    // Both paths mean one file on the test's drive. The bytes go into whatever level m_pLevel
    // points to, which must not hold parts yet, or the load asserts and returns false.
    bool Load(const std::string& bytes)
    {
        m_Drive.WriteFile("Data/Level.lvl", bytes);
        return m_pLevel->Load("D:\\Data\\Level.lvl");
    }

    int32_t ClumpsInWorld() const { return RpWorldGetNumClumps(m_pRoot->GetWorld()); }

    TestSupport::DataDrive m_Drive;
    TSceneRoot* m_pRoot = nullptr;
    TLevel* m_pLevel = nullptr;
};

TEST_F(LevelTest, ALevelFileLoadsWhateverChunksSurroundItsLevelChunk)
{
    const std::string part = PartBytes(OneLeafPart({Square(0, 0, 2, 2, 0)}));
    const std::string level = LevelChunk({part, part});
    struct Case {
        const char* pName;
        std::string bytes;
        bool bDictionary;
    };
    // The last case starts as a chunk of three entries, the third being the loose bytes "tail".
    // Offset 12 is just past the chunk header, where the part count stands; replacing 3 by 2 there
    // turns the tail into surplus bytes within the chunk.
    const Case aCases[] = {
        {"dictionary, then level", DictionaryChunk() + level, true},
        {"other chunks before and between", OtherChunk() + DictionaryChunk() + OtherChunk() + level, true},
        {"no dictionary", OtherChunk() + level, false},
        {"dictionary after the level", level + DictionaryChunk(), true},
        {"bytes after the last part, inside the chunk and after it",
         LevelChunk({part, part, "tail"}).replace(12, 4, std::string("\x02\0\0\0", 4)) + OtherChunk(), false},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        // The root serves all the cases, so a dictionary left by an earlier one would make "no
        // dictionary" fail.
        m_pRoot->SetTexDictionary(nullptr);
        RwTexDictionarySetCurrent(nullptr);
        EXPECT_TRUE(Load(test.bytes));
        ASSERT_EQ(2u, m_pLevel->GetParts().size());
        EXPECT_EQ(2, ClumpsInWorld());
        EXPECT_EQ(test.bDictionary, m_pRoot->GetTexDictionary() != nullptr);
        EXPECT_EQ(m_pRoot->GetTexDictionary(), RwTexDictionaryGetCurrent());
        TLevelCollisionInfo info = Segment({1, 1, 1}, {1, 1, -1});
        EXPECT_TRUE(TLevel::IntersectSegment(m_pLevel->GetParts(), info));
        // Collecting the level has to take its clumps out of the world. The next case needs a
        // fresh level anyway, since one with parts refuses to load.
        MarkAsGarbage(m_pLevel);
        TerminateGarbage();
        EXPECT_EQ(0, ClumpsInWorld());
        m_pLevel = Create<TLevel>();
        m_pLevel->SetSceneRoot(m_pRoot);
        m_pLevel->Initialize(false);
    }
}

TEST_F(LevelTest, ALevelWithoutPartsMissesEverything)
{
    EXPECT_TRUE(Load(DictionaryChunk() + LevelChunk({})));
    EXPECT_TRUE(m_pLevel->GetParts().empty());
    EXPECT_EQ(0, ClumpsInWorld());
    TLevelCollisionInfo info = Segment({0, 0, 10}, {0, 0, -10});
    EXPECT_FALSE(TLevel::IntersectSegment(m_pLevel->GetParts(), info));
    // The fraction of a miss lies just above 1, so a hit at the very end of a segment, at 1.0, is
    // still nearer.
    EXPECT_FLOAT_EQ(1.0001f, info.fT);
}

TEST_F(LevelTest, AFailedLoadLeavesNoParts)
{
    const std::string good = PartBytes(OneLeafPart({Square(0, 0, 2, 2, 0)}));
    LevelPartRecord damaged = OneLeafPart({Square(0, 0, 2, 2, 0)});
    // With one polygon only index 0 is valid. The good part comes first in the file, so the load
    // fails at the second, and the first must not stay behind.
    damaged.nodes[0].polygonIndices = {3};
    {
        TestSupport::KitMessages messages;
        EXPECT_FALSE(Load(LevelChunk({good, PartBytes(damaged)})));
        ASSERT_EQ(1u, messages.Count());
        EXPECT_NE(std::string::npos, messages.Text(0).find("lists polygon 3 of a part with 1 polygons"));
    }
    EXPECT_TRUE(m_pLevel->GetParts().empty());
    EXPECT_EQ(0, ClumpsInWorld());
    {
        TestSupport::KitMessages messages;
        // Read as little-endian, these bytes make a count of 0x0FFFFFFF, or 268,435,455 parts, in
        // a chunk that holds none.
        EXPECT_FALSE(Load(LevelChunk({}).replace(12, 4, std::string("\xFF\xFF\xFF\x0F", 4))));
        ASSERT_EQ(1u, messages.Count());
        EXPECT_NE(std::string::npos, messages.Text(0).find("level part count")) << messages.Text(0);
    }
    {
        // A dictionary that claims five textures and holds none fails the load; the root keeps none.
        std::string dictionary = DictionaryChunk();
        // Two chunk headers of 12 bytes each, the dictionary's and that of the struct inside it,
        // put the low byte of the texture count at offset 24.
        dictionary[24] = 5;
        m_Drive.WriteFile("Data/Level.lvl", dictionary + LevelChunk({good}));
        TestSupport::KitMessages messages;
        EXPECT_FALSE(m_pLevel->Load("D:\\Data\\Level.lvl"));
        EXPECT_LE(1u, messages.Count());
        EXPECT_EQ(nullptr, m_pLevel->GetSceneRoot()->GetTexDictionary());
        EXPECT_TRUE(m_pLevel->GetParts().empty());
    }
    struct Case {
        const char* pName;
        const char* pPath;
        std::string bytes;
        const char* pExpressions;
        const char* pMessage;
    };
    const Case aCases[] = {
        {"no file", "D:\\Data\\Missing.lvl", "", "pStm != NULL", ""},
        {"no level chunk", "D:\\Data\\Level.lvl", DictionaryChunk() + OtherChunk(), "bRet",
         "The level file \"D:\\Data\\Level.lvl\" holds no level"},
    };
    // These failures are reported as assertions. One level serves both cases, which works because
    // a failed load leaves its part list empty.
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        m_Drive.WriteFile("Data/Level.lvl", test.bytes);
        TestSupport::KitMessages messages;
        TestSupport::ExpectAssertions assertions;
        EXPECT_FALSE(m_pLevel->Load(test.pPath));
        EXPECT_EQ(test.pExpressions, assertions.Expressions());
        ASSERT_EQ(1u, assertions.Count());
        EXPECT_EQ(test.pMessage, assertions.Captured()[0].sMessage);
        EXPECT_TRUE(m_pLevel->GetParts().empty());
    }
    // A second load on a loaded level is refused.
    ASSERT_TRUE(Load(LevelChunk({good})));
    TestSupport::ExpectAssertions assertions;
    EXPECT_FALSE(Load(LevelChunk({good})));
    EXPECT_EQ("m_Parts.empty()", assertions.Expressions());
    EXPECT_EQ(1, ClumpsInWorld());
}

TEST_F(LevelTest, SegmentCastsAnswerTheNearestHitOverAllParts)
{
    // Part 0: a square at z = -0.5; part 1, listed second but nearer to the segments' starts: a
    // quadrilateral at z = 0.5 whose second fan triangle covers the corner (0, 2).
    ASSERT_TRUE(Load(LevelChunk({PartBytes(OneLeafPart({Square(-4, -4, 4, 4, -0.5f)})),
                                 PartBytes(OneLeafPart({Square(0, 0, 2, 2, 0.5f)}))})));
    struct Case {
        const char* pName;
        RwV3d a;
        RwV3d b;
        bool bHit;
        float fT;
        RwV3d hit;
    };
    // A fraction is the distance to the plane over the segment's length: from z = 1 to -1, the
    // quad at 0.5 gives 0.5 / 2 = 0.25 and the square at -0.5 gives 1.5 / 2 = 0.75. The quad's fan
    // splits it along y = x, so (0.5, 1.5) is in the second triangle. An end on the surface, at 1,
    // counts as a hit; a start on it, at 0, does not.
    const Case aCases[] = {
        {"through the quad's second fan triangle, nearer part listed second", {0.5f, 1.5f, 1}, {0.5f, 1.5f, -1}, true,
         0.25f, {0.5f, 1.5f, 0.5f}},
        {"missing the quad, hitting the far square", {3, 3, 1}, {3, 3, -1}, true, 0.75f, {3, 3, -0.5f}},
        {"ending exactly on the surface", {1, 1, 1}, {1, 1, 0.5f}, true, 1.0f, {1, 1, 0.5f}},
        {"starting exactly on the surface", {3, 3, -0.5f}, {3, 3, -2}, false, 1.0001f, {-7, -7, -7}},
        {"begin equals end", {1, 1, 0.5f}, {1, 1, 0.5f}, false, 1.0001f, {-7, -7, -7}},
        {"lying in the plane", {-1, 1, 0.5f}, {3, 1, 0.5f}, false, 1.0001f, {-7, -7, -7}},
        {"stopping short", {1, 1, 2}, {1, 1, 1}, false, 1.0001f, {-7, -7, -7}},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        TLevelCollisionInfo info = Segment(test.a, test.b);
        EXPECT_EQ(test.bHit, TLevel::IntersectSegment(m_pLevel->GetParts(), info));
        EXPECT_FLOAT_EQ(test.fT, info.fT);
        EXPECT_FLOAT_EQ(test.hit.x, info.p3Hit.x);
        EXPECT_FLOAT_EQ(test.hit.y, info.p3Hit.y);
        EXPECT_FLOAT_EQ(test.hit.z, info.p3Hit.z);
    }
    TestSupport::ExpectAssertions assertions;
    // A segment of NaNs has no valid box: the cast raises an assertion and answers a miss.
    TLevelCollisionInfo info = Segment({NAN, NAN, NAN}, {NAN, NAN, NAN});
    EXPECT_FALSE(TLevel::IntersectSegment(m_pLevel->GetParts(), info));
    EXPECT_EQ("aabb.IsOK()", assertions.Expressions());
}

TEST(SegmentTriangleTest, FractionsFollowTheTriangleAndTheSegment)
{
    const RwV3d p0{0, 0, 0};
    const RwV3d p1{2, 0, 0};
    const RwV3d p2{0, 2, 0};
    struct Case {
        const char* pName;
        RwV3d a;
        RwV3d b;
        float fExpected;
    };
    // The result is the fraction along the segment, or -1 for no intersection. From z = 1 to -3
    // the plane z = 0 is at 1 / 4 = 0.25. Edges belong to the triangle. The value is not cut off
    // at 1: from z = 2 to 1 it is 2 / 1 = 2, so a caller must itself reject planes beyond the end.
    const Case aCases[] = {
        {"through the inside", {0.5f, 0.5f, 1}, {0.5f, 0.5f, -3}, 0.25f},
        {"through an edge", {1, 0, 1}, {1, 0, -1}, 0.5f},
        {"through the slanted edge", {1, 1, 1}, {1, 1, -1}, 0.5f},
        {"through the plane outside the triangle", {2, 2, 1}, {2, 2, -1}, -1.0f},
        {"the plane beyond the end: the fraction as it is", {0.5f, 0.5f, 2}, {0.5f, 0.5f, 1}, 2.0f},
        {"the plane behind the start", {5, 5, -1}, {5, 5, -2}, -1.0f},
        {"parallel to the plane", {0.5f, 0.5f, 1}, {1.5f, 0.5f, 1}, -1.0f},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        EXPECT_FLOAT_EQ(test.fExpected, IntersectSegmentTriangle(p0, p1, p2, test.a, test.b));
    }
    // A repeated corner leaves no area and so no normal; the answer is a miss although the segment
    // meets the line from p0 to p1.
    EXPECT_FLOAT_EQ(-1.0f, IntersectSegmentTriangle(p0, p1, p1, {0.5f, 0, 1}, {0.5f, 0, -1})) << "degenerate triangle";
}

TEST_F(LevelTest, TheClockRunsOnThePlatformCounterAndSettingsApply)
{
    TestSupport::ScopedCounter counter;
    TLevel* pLevel = Create<TLevel>();
    pLevel->Initialize(false);
    TClock* pClock = pLevel->GetLevelClock();
    ASSERT_NE(nullptr, pClock);
    pLevel->ResetLevelClock();
    counter->AdvanceSeconds(0.5);
    // The clock follows the counter, not the argument: it was advanced by 0.5 seconds, so 0.5 is
    // read although 0.016 is passed.
    pLevel->Update(0.016f);
    EXPECT_FLOAT_EQ(0.5f, pClock->GetTotalTime());
    EXPECT_FLOAT_EQ(0.5f, pClock->GetDeltaTime());
    pLevel->ResetLevelClock();
    EXPECT_FLOAT_EQ(0.0f, pClock->GetTotalTime());

    // A package's clock stays; its fog start reaches the shader pipeline at initialisation, and
    // through the setter at once. The level has the scene camera and root every level needs.
    m_Drive.WriteFile("Data/Level.xmp", "<tavPackage ContextMask='1'>\n"
                                        "<TClock ID='$00000200'></TClock>\n"
                                        "<TSceneRoot ID='$00000202'></TSceneRoot>\n"
                                        "<TSceneView ID='$00000203'></TSceneView>\n"
                                        "<TSceneCamera ID='$00000204'><Root>REF:$00000202</Root>"
                                        "<Parent>REF:$00000202</Parent><SceneView>REF:$00000203</SceneView>"
                                        "</TSceneCamera>\n"
                                        "<TLevel ID='$00000201'><LevelClock>REF:$00000200</LevelClock>"
                                        "<SceneCamera>REF:$00000204</SceneCamera><SceneRoot>REF:$00000202</SceneRoot>"
                                        "<FogStart>5</FogStart><MipMapLodBias>-0.5</MipMapLodBias></TLevel>\n"
                                        "</tavPackage>\n");
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Level.xmp", ELoadMode::LOAD_AUTO);
    auto* pPackaged = static_cast<TLevel*>(TInstance::FindInstance(0x201));
    ASSERT_NE(nullptr, pPackaged);
    EXPECT_EQ(TInstance::FindInstance(0x200), pPackaged->GetLevelClock());
    EXPECT_FLOAT_EQ(5.0f, pPackaged->GetFogStart());
    EXPECT_FLOAT_EQ(5.0f, ShaderGetFogStart());
    EXPECT_FLOAT_EQ(-0.5f, pPackaged->GetMipMapLodBias());
    pPackaged->SetFogStart(7.0f);
    EXPECT_FLOAT_EQ(7.0f, ShaderGetFogStart());
}

TEST_F(LevelTest, ASnapshotKeepsTheSettingsAndTheOwnedClock)
{
    // Objects made from here on belong to the context that is saved; the global is put back at the
    // end for the tests that follow.
    g_nCurrentContext = TestSupport::CONTEXT_SNAPSHOT;
    auto* pLevel = CreateNamed<TLevel>("Level");
    pLevel->SetFogEnabled(true);
    pLevel->SetFogEnd(42.0f);
    pLevel->SetFadeColor({0.5f, 0.25f, 0.0f, 1.0f});
    pLevel->SetFadeFactor(0.75f);
    pLevel->Initialize(false);

    ASSERT_TRUE(TestSupport::SaveAndRestoreContext());
    pLevel = TestSupport::Restored<TLevel>("Level");
    ASSERT_NE(nullptr, pLevel);
    EXPECT_TRUE(pLevel->GetFogEnabled());
    EXPECT_FLOAT_EQ(42.0f, pLevel->GetFogEnd());
    EXPECT_FLOAT_EQ(0.25f, pLevel->GetFadeColor().green);
    EXPECT_FLOAT_EQ(0.75f, pLevel->GetFadeFactor());
    ASSERT_NE(nullptr, pLevel->GetLevelClock());
    // No clock was set in this test, so this is the one the level made for itself, and its
    // ownership must survive the restore.
    EXPECT_EQ(OWNERSHIP_Owned, pLevel->GetLevelClock()->GetOwnership());
    g_nCurrentContext = 0;
}

} // namespace
