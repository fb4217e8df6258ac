/*
 * Writes keyframe animations to bytes and reads them back, plays them through an interpolator,
 * makes them relative to a pose and loads them from a file. Most tests start from TurningKeys,
 * whose motion is easy to work out by hand. In a file each keyframe names the previous one of its
 * node by byte offset; in memory that becomes a pointer. The malformed cases patch single words of
 * a good file, so they depend on the byte layout that the first test checks.
 */
#include "Kits/RenderWare/RtAnim.h"

#include "Kits/RenderWare/AnimationFixtures.h"
#include "Support/KitMessages.h"
#include "Support/MatrixExpectations.h"
#include "Support/TempDrive.h"

#include <cmath>

namespace {

using TestSupport::KitMessages;

constexpr RwV3d Z_AXIS{0.0f, 0.0f, 1.0f};

class RtAnimTest : public AnimationPlugins {};

// Node 0 turns 90 degrees about z over 2 s and moves 4 along x; node 1 stays put.
std::vector<NodeKey> TurningKeys()
{
    // Keys are ordered by time and not by node: the opening key of every node comes first, then
    // the later ones.
    return {{0, 0.0f, Z_AXIS, 0.0f, {0, 0, 0}},
            {1, 0.0f, Z_AXIS, 0.0f, {0, 1, 0}},
            {0, 2.0f, Z_AXIS, 90.0f, {4, 0, 0}},
            {1, 2.0f, Z_AXIS, 0.0f, {0, 1, 0}}};
}

// Gives one node's pose at a time through a throwaway interpolator, so no earlier time can
// influence the result. It has room for two nodes, as many as TurningKeys has.
RpHAnimInterpFrame PoseAt(RtAnimAnimation* pAnimation, float fTime, int32_t nNode)
{
    RtAnimInterpolator* pInterp = RtAnimInterpolatorCreate(2, sizeof(RpHAnimInterpFrame));
    RtAnimInterpolatorSetCurrentAnim(pInterp, pAnimation);
    RtAnimInterpolatorSetCurrentTime(pInterp, fTime);
    // Copied by value, because the frame belongs to the interpolator destroyed next.
    const RpHAnimInterpFrame pose = *static_cast<RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(pInterp, nNode));
    RtAnimInterpolatorDestroy(pInterp);
    return pose;
}

// A turn by a about z has sin(a / 2) in imag.z and cos(a / 2) in real, so the arctangent is
// doubled and then converted to degrees.
float AngleAboutZ(const RtQuat& q) { return 2.0f * std::atan2(q.imag.z, q.real) * 180.0f / 3.14159265f; }

TEST_F(RtAnimTest, WrittenAnimationReadsBackWithItsLinks)
{
    AnimationPtr pWritten = MakeAnimation(TurningKeys(), 2.0f);
    pWritten->flags = 0x1234;
    std::vector<uint8_t> bytes = AnimationBytes(pWritten.get());
    // After the chunk header come 20 bytes for version, type, keyframe count, flags and duration,
    // then 36 bytes for each keyframe.
    ASSERT_EQ(rwCHUNKHEADERSIZE + 20 + 4 * 36, bytes.size());
    // The third keyframe (node 0 at 2 s) links to the first: offset 0; the fourth to the second.
    EXPECT_EQ(36, bytes[rwCHUNKHEADERSIZE + 20 + 3 * 36 + 32]);

    AnimationPtr pRead = ReadAnimationBytes(bytes);
    ASSERT_NE(nullptr, pRead);
    EXPECT_EQ(4, pRead->numFrames);
    EXPECT_EQ(0x1234, pRead->flags);
    EXPECT_FLOAT_EQ(2.0f, pRead->duration);
    EXPECT_EQ(2, RtAnimAnimationGetNumNodes(pRead.get()));
    const auto* pFrames = static_cast<const RpHAnimKeyFrame*>(pRead->pFrames);
    // The links must point into the array just read, not into that of the written animation.
    EXPECT_EQ(&pFrames[0], pFrames[2].prevFrame);
    EXPECT_EQ(&pFrames[1], pFrames[3].prevFrame);
    // The first key of a node has no predecessor.
    EXPECT_EQ(nullptr, pFrames[0].prevFrame);
}

TEST_F(RtAnimTest, PreviousOffsetOf72LinksToKeyframeTwo)
{
    std::vector<NodeKey> keys = {{0, 0.0f, Z_AXIS, 0.0f, {}}, {1, 0.0f, Z_AXIS, 0.0f, {}}, {2, 0.0f, Z_AXIS, 0.0f, {}},
                                 {2, 1.0f, Z_AXIS, 10.0f, {}}};
    std::vector<uint8_t> bytes = AnimationBytes(MakeAnimation(keys, 1.0f).get());
    // 72 / 36 is keyframe 2. The 36 is the keyframe's size in the file, which need not be its size
    // in memory.
    EXPECT_EQ(72, bytes[rwCHUNKHEADERSIZE + 20 + 3 * 36 + 32]);
    AnimationPtr pRead = ReadAnimationBytes(bytes);
    ASSERT_NE(nullptr, pRead);
    const auto* pFrames = static_cast<const RpHAnimKeyFrame*>(pRead->pFrames);
    EXPECT_EQ(&pFrames[2], pFrames[3].prevFrame);
}

TEST_F(RtAnimTest, InterpolatesRotationAndTranslationBetweenKeyframes)
{
    AnimationPtr pAnimation = MakeAnimation(TurningKeys(), 2.0f);
    // At 1.5 of 2 seconds three quarters are done: 67.5 of 90 degrees and 3 of 4 units. Times
    // after the end or before the start hold the last or first pose.
    const struct {
        float fTime;
        float fAngle;
        float fX;
    } cases[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 45.0f, 2.0f}, {1.5f, 67.5f, 3.0f}, {2.0f, 90.0f, 4.0f},
                 {3.0f, 90.0f, 4.0f}, {-1.0f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fTime);
        const RpHAnimInterpFrame pose = PoseAt(pAnimation.get(), c.fTime, 0);
        EXPECT_NEAR(c.fAngle, AngleAboutZ(pose.q), 1e-3f);
        EXPECT_NEAR(c.fX, pose.t.x, 1e-5f);
        // Node 1 must hold still at each time, which shows that the keys of the two nodes are not
        // mixed.
        TestSupport::ExpectVectorNear({0, 1, 0}, PoseAt(pAnimation.get(), c.fTime, 1).t);
    }
}

TEST_F(RtAnimTest, MalformedAnimationsAreRefused)
{
    const std::vector<uint8_t> good = AnimationBytes(MakeAnimation(TurningKeys(), 2.0f).get());
    const size_t nHeader = rwCHUNKHEADERSIZE;
    const size_t nKeys = nHeader + 20;
    // Each case overwrites the one word at nOffset and names a part of the message it must cause.
    // The link cases change the third keyframe: 36 * 9 = 324 lies past the four keyframes, and 3 *
    // 36 is the fourth, which comes later. 0x7FC00000 is a NaN and 0x7F800000 is infinity.
    const struct {
        const char* pCase;
        size_t nOffset;
        uint32_t nValue;
        const char* pMessage;
    } cases[] = {
        {"version 0x101", nHeader, 0x101, "animation version 0x101"},
        {"unregistered type", nHeader + 4, 2, "no keyframe scheme of type 2"},
        {"more keyframes than bytes", nHeader + 8, 1000, "keyframe count"},
        {"negative keyframe count", nHeader + 8, 0xFFFFFFFF, "keyframe count"},
        {"duration no number", nHeader + 16, 0x7FC00000, "duration"},
        {"link not a multiple of 36", nKeys + 2 * 36 + 32, 35, "links to offset 35"},
        {"link outside the keyframes", nKeys + 2 * 36 + 32, 36 * 9, "links to offset 324"},
        {"link forward", nKeys + 2 * 36 + 32, 3 * 36, "not before it"},
        {"key time no number", nKeys + 2 * 36, 0x7F800000, "no number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pCase);
        // A fresh copy for each case, so the faults do not add up.
        std::vector<uint8_t> bytes = good;
        PutU32(bytes, c.nOffset, c.nValue);
        KitMessages messages;
        EXPECT_EQ(nullptr, ReadAnimationBytes(bytes));
        ASSERT_GE(messages.Count(), 1u);
        EXPECT_NE(std::string::npos, messages.Text(0).find(c.pMessage)) << messages.Text(0);
    }
    std::vector<uint8_t> cut(good.begin(), good.end() - 10);
    // The chunk's size word is lowered to fit, so the header agrees with the bytes present and the
    // shortage shows only in the last keyframe.
    PutU32(cut, 4, static_cast<uint32_t>(cut.size() - rwCHUNKHEADERSIZE));
    KitMessages messages;
    EXPECT_EQ(nullptr, ReadAnimationBytes(cut));
}

TEST_F(RtAnimTest, DeltaIsTheChangeFromTheReferencePose)
{
    // Node 0 turns from 30 to 120 degrees; made relative to time 0 its keys turn from 0 to 90.
    std::vector<NodeKey> keys = {{0, 0.0f, Z_AXIS, 30.0f, {1, 0, 0}}, {0, 1.0f, Z_AXIS, 120.0f, {3, 0, 0}}};
    AnimationPtr pAnimation = MakeAnimation(keys, 1.0f);
    // The 1 is the number of nodes and 0 the time of the reference pose. The animation is changed
    // in place and returned.
    ASSERT_EQ(pAnimation.get(), RtAnimAnimationMakeDelta(pAnimation.get(), 1, 0.0f));
    const auto* pFrames = static_cast<const RpHAnimKeyFrame*>(pAnimation->pFrames);
    EXPECT_NEAR(0.0f, AngleAboutZ(pFrames[0].q), 1e-3f);
    EXPECT_NEAR(90.0f, AngleAboutZ(pFrames[1].q), 1e-3f);
    TestSupport::ExpectVectorNear({0, 0, 0}, pFrames[0].t);
    // The reference position is taken off as well: x 1 and 3 become 0 and 2.
    TestSupport::ExpectVectorNear({2, 0, 0}, pFrames[1].t);

    // Relative to the middle, the first key turns back by 45 degrees.
    AnimationPtr pMiddle = MakeAnimation(keys, 1.0f);
    // At 0.5 the pose stands at 75 degrees, and 30 - 75 is -45. This needs a second animation,
    // since the first one's keys have already been changed.
    RtAnimAnimationMakeDelta(pMiddle.get(), 1, 0.5f);
    EXPECT_NEAR(-45.0f, AngleAboutZ(static_cast<const RpHAnimKeyFrame*>(pMiddle->pFrames)[0].q), 1e-3f);
}

TEST_F(RtAnimTest, ReadsAnimationFileFromTheDrive)
{
    TestSupport::TempDrive drive;
    const std::vector<uint8_t> bytes = AnimationBytes(MakeAnimation(TurningKeys(), 2.0f).get());
    // The string is built from a range because the bytes contain zeros, at which a plain C string
    // would end.
    drive.WriteFile("Data/Turn.anm", std::string(bytes.begin(), bytes.end()));
    drive.WriteFile("Data/Empty.anm", "");
    AnimationPtr pAnimation(RtAnimAnimationRead("Data/Turn.anm"));
    ASSERT_NE(nullptr, pAnimation);
    EXPECT_EQ(4, pAnimation->numFrames);
    KitMessages messages;
    // A missing file and an empty one both give null.
    EXPECT_EQ(nullptr, RtAnimAnimationRead("Data/NoSuch.anm"));
    EXPECT_EQ(nullptr, RtAnimAnimationRead("Data/Empty.anm"));
}

} // namespace
