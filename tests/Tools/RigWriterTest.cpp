// The rig writer's text forms: a jointed model and its animation written and read back, and the
// faults of the sources reported with file and line.
#include "RigBuild.h"

#include "Kits/RenderWare/AnimationFixtures.h"
#include "Kits/RenderWare/RpSkin.h"
#include "Support/TempDrive.h"

#include <gtest/gtest.h>

namespace {

// Each test writes its rig and key texts into a temporary drive of its own, then reads them back
// through the reader under test. The drive is a member, so tests share no files.
class RigWriter : public AnimationPlugins {
protected:
    TestSupport::TempDrive m_Drive;
    // WriteFile takes names relative to the drive, while ReadRig and ReadRigKeys are given the
    // full host path built here.
    std::string Path(const char* pName) const { return m_Drive.HostFolder() + "/" + pName; }
};

// The last box is shared 3 to 1 between the joints, so its vertices weigh 3/(3+1) = 0.75 on the
// elbow and 0.25 on the shoulder.
constexpr const char* ARM_RIG = "# an arm\n"
                                "joint 7 Shoulder - 0 1 0\n"
                                "joint 8 Elbow Shoulder 1 0 0   # the forearm\n"
                                "box Shoulder 0 0.9 -0.1 1 1.1 0.1 200 50 50\n"
                                "box Elbow:3,Shoulder:1 1 0.9 -0.1 2 1.1 0.1 50 200 50\n";

TEST_F(RigWriter, RigAndKeysBuildASkinnedArmAndItsAnimation)
{
    m_Drive.WriteFile("Arm.rig", ARM_RIG);
    // The key at time 1 stands before the one at time 0, so the text is out of time order.
    m_Drive.WriteFile("Wave.keys", "rig Arm.rig\nduration 1\nkey Elbow 1 0 0 1 90\nkey Elbow 0 0 0 1 10\n");
    Rig rig;
    std::string sError;
    ASSERT_TRUE(ReadRig(Path("Arm.rig"), rig, sError)) << sError;
    RpClump* pClump = BuildRigClump(rig, sError);
    ASSERT_NE(nullptr, pClump) << sError;
    // The hierarchy hangs on the first child of the clump's frame, not on that frame itself.
    RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(RpClumpGetFrame(pClump)->child);
    ASSERT_NE(nullptr, pHierarchy);
    EXPECT_EQ(2, pHierarchy->numNodes);
    EXPECT_EQ(8, pHierarchy->nodeInfo[1].nodeID);
    const RpSkin* pSkin = RpSkinGeometryGetSkin(pClump->atomics[0]->geometry);
    ASSERT_NE(nullptr, pSkin);
    EXPECT_EQ(2, pSkin->maxWeightsPerVertex);
    // Bone indices are packed a byte each, lowest first: 0x0001 is bone 1 (elbow), then bone 0
    // (shoulder). Vertex 8 belongs to the second box.
    EXPECT_EQ(0x0001u, pSkin->vertexBoneIndices[8]) << "elbow first, then shoulder";
    EXPECT_FLOAT_EQ(0.75f, pSkin->vertexBoneWeights[8].w0);
    RpClumpDestroy(pClump);

    RigKeys keys;
    ASSERT_TRUE(ReadRigKeys(Path("Wave.keys"), keys, sError)) << sError;
    AnimationPtr pAnimation(BuildRigAnimation(keys, sError));
    ASSERT_NE(nullptr, pAnimation) << sError;
    // One frame for the shoulder, which has no key, and two for the elbow.
    ASSERT_EQ(3, pAnimation->numFrames);
    EXPECT_EQ(2, RtAnimAnimationGetNumNodes(pAnimation.get()));
    const auto* pFrames = static_cast<const RpHAnimKeyFrame*>(pAnimation->pFrames);
    EXPECT_FLOAT_EQ(1.0f, pFrames[0].t.y) << "the shoulder rests at its place";
    EXPECT_FLOAT_EQ(1.0f, pFrames[1].t.x);
    // The elbow's second frame links back to its first, past no frame of the shoulder.
    EXPECT_EQ(&pFrames[1], pFrames[2].prevFrame);
    AnimationPtr pRead = ReadAnimationBytes(AnimationBytes(pAnimation.get()));
    ASSERT_NE(nullptr, pRead);
    EXPECT_FLOAT_EQ(1.0f, pRead->duration);
}

TEST_F(RigWriter, FaultsNameTheFileAndLine)
{
    // Only the rig without joints expects no line number, since no single line is at fault.
    const struct {
        const char* pRig;
        const char* pExpected;
    } cases[] = {
        {"joint 1 A - 0 0 0\njoint 2 B X 0 0 0\n", "Bad.rig:2: joint B: no joint X before it"},
        {"joint 1 A - 0 0 0\njoint 1 B A 0 0 0\n", "Bad.rig:2: node id 1 given twice"},
        {"joint 1 A - 0 0 0\njoint 2 B - 0 0 0\n", "Bad.rig:2: only the first joint is the root"},
        {"joint 1 A - 0 0 zero\n", "Bad.rig:1: expected: joint ID NAME PARENT X Y Z"},
        {"joint 1 A - 0 0 0\nbox A,A,A,A,A 0 0 0 1 1 1 1 1 1\n", "Bad.rig:2: a box hangs on one to four joints"},
        {"joint 1 A - 0 0 0\nbox A 0 0 0 1 1 1 1 1 300\n", "Bad.rig:2: colour values lie from 0 to 255"},
        {"joint 1 A - 0 0 0\nbend A\n", "Bad.rig:2: unknown statement bend"},
        {"# nothing\n", "Bad.rig: no joints"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pRig);
        m_Drive.WriteFile("Bad.rig", c.pRig);
        Rig rig;
        std::string sError;
        EXPECT_FALSE(ReadRig(Path("Bad.rig"), rig, sError));
        // A substring search, because the message may carry the temporary folder before the file
        // name.
        EXPECT_NE(std::string::npos, sError.find(c.pExpected)) << sError;
    }
    // The rig is a good one here, so the error can come only from the key's time, 2 against a
    // duration of 1.
    m_Drive.WriteFile("Arm.rig", ARM_RIG);
    m_Drive.WriteFile("Late.keys", "rig Arm.rig\nduration 1\nkey Elbow 2 0 0 1 90\n");
    RigKeys keys;
    std::string sError;
    EXPECT_FALSE(ReadRigKeys(Path("Late.keys"), keys, sError));
    EXPECT_NE(std::string::npos, sError.find("Late.keys:3: a key's time lies from 0 to the duration")) << sError;
}

} // namespace
