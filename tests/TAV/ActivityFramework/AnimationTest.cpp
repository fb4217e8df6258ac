/*
 * Checks the playback of a single animation and the loading of its asset. The tests build a short
 * turn of known angle and length, step it with Update() and compare time, weight, pose and the
 * messages in the log with values worked out by hand. Many steps land exactly on a limit, because
 * reaching the end of a pass or a fade differs from going past it. The later tests cover assets:
 * missing data, time mapping, delta keys and reading from a package.
 */
#include "TAV/ActivityFramework/Animation.h"

#include "AnimationFixture.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/MemoryStreams.h"
#include "Support/SmallStack.h"
#include "TAV/ActivityFramework/AnimationUtilities.h"
#include "TAV/Xml/XmlArchive.h"

#include <cmath>

namespace {

using TestSupport::ExpectAssertions;

constexpr uint32_t MSG_Event = 100;

RpHAnimInterpFrame PoseOf(TAnimation* pAnimation, int32_t nNode)
{
    // A copy of the node's interpolated frame, taken from the animation's own hierarchy, so it
    // shows the pose of the last step.
    return *static_cast<RpHAnimInterpFrame*>(
        RtAnimInterpolatorGetInterpFrame(pAnimation->GetHierarchy()->currentAnim, nNode));
}

// The time the kit's interpolator stands at, which can differ slightly from the animation's
// GetTime().
float KitTime(TAnimation* pAnimation) { return pAnimation->GetHierarchy()->currentAnim->currentTime; }

TEST_F(AnimationTest, SinglePassHoldsAtTheEndAndFinishes)
{
    TAnimation* pAnimation = MakeAnimation(MakeAsset("Turn", CreateTurnAnimation(2.0f)));
    EXPECT_FLOAT_EQ(2.0f, pAnimation->GetPeriod());
    // Two steps of 1 s land exactly on the end at 2 s. That is still inside the pass, so the pose
    // is complete but no message has gone out.
    Run(pAnimation, 2, 1.0f);
    EXPECT_TRUE(m_Log.Ids().empty());
    EXPECT_NEAR(90.0f, AngleAboutZ(PoseOf(pAnimation, 1).q), 1e-3f);
    // The first step past the end ends the pass: the time is held at 2 instead of running on to
    // 2.5, and the end of the animation is told before the finish.
    pAnimation->Update(0.5f);
    EXPECT_FLOAT_EQ(2.0f, pAnimation->GetTime());
    EXPECT_EQ((std::vector<uint32_t>{MSG_AnimationEnd, MSG_Finished}), m_Log.Ids());
    EXPECT_TRUE(pAnimation->GetIsFinished());
    // The standalone hierarchy's second node carries the pose.
    EXPECT_NEAR(1.0f, pAnimation->GetRootMatrix()->pos.x, 1e-4f);
}

// A clump's skeleton is found below its root frame however deep the model file puts it, on a
// small stack: the frames are walked by their links, past a branch without one.
TEST_F(AnimationTest, AClumpsSkeletonIsFoundAtTheEndOfAChainDeeperThanASmallStack)
{
    // Deep enough that a search calling itself once per frame would run out of the small stack.
    constexpr int DEPTH = 50000;
    m_pClump = RpClumpCreate();
    RwFrame* pRoot = RwFrameCreate();
    RpClumpSetFrame(m_pClump, pRoot);
    RwFrameAddChild(pRoot, RwFrameCreate());
    RwFrame* pLeaf = pRoot;
    for (int i = 0; i < DEPTH; ++i) {
        RwFrame* pChild = RwFrameCreate();
        RwFrameAddChild(pLeaf, pChild);
        pLeaf = pChild;
    }
    RpHAnimHierarchy* pSkeleton = RpHAnimHierarchyCreate(1, nullptr, nullptr, 0, 36);
    ASSERT_TRUE(RpHAnimFrameSetHierarchy(pLeaf, pSkeleton));
    RpHAnimHierarchy* pFound = nullptr;
    // Building the chain stays on the normal stack; the search alone runs on the small one.
    TestSupport::OnSmallStack([&] { pFound = GetClumpHierarchy(m_pClump); });
    EXPECT_EQ(pSkeleton, pFound);
}

TEST_F(AnimationTest, LoopCountCountsPasses)
{
    TAnimationAsset* pAsset = MakeAsset("Turn", CreateTurnAnimation(1.0f));
    TAnimation* pThree = MakeAnimation(pAsset, nullptr, 3);
    Run(pThree, 5, 0.5f); // 2.5 s: two wraps, no message
    EXPECT_TRUE(m_Log.Ids().empty());
    // Passes are counted from 1: after 2.5 s two are complete and the third is at 0.5 s.
    EXPECT_EQ(3, pThree->GetLoop());
    EXPECT_FLOAT_EQ(0.5f, pThree->GetTime());
    // The first step lands on the end of the third pass at 3.0 s, which is not past it; the second
    // goes beyond and finishes.
    Run(pThree, 2, 0.5f);
    EXPECT_EQ((std::vector<uint32_t>{MSG_AnimationEnd, MSG_Finished}), m_Log.Ids());

    m_Log.m_Messages.clear();
    TAnimation* pEndless = MakeAnimation(pAsset, nullptr, TAnimation::LOOP_ENDLESS);
    Run(pEndless, 50, 0.3f);
    pEndless->Update(1e6f + 0.25f); // a long step over a short period wraps at once
    EXPECT_TRUE(m_Log.Ids().empty());
    EXPECT_FALSE(pEndless->GetIsFinished());
    // Near one million a float moves in steps of 0.0625, so the fraction left after the wrap is
    // not exact and the range alone is checked.
    EXPECT_GE(pEndless->GetTime(), 0.0f);
    EXPECT_LE(pEndless->GetTime(), 1.0f);
}

TEST_F(AnimationTest, LoopCountsBeyondSixteenBitsEndOnTheirLastPass)
{
    TAnimation* pAnimation = MakeAnimation(MakeAsset("Turn", CreateTurnAnimation(1.0f)), nullptr, 70000);
    // One step makes 69999 wraps and leaves 0.5 s in pass 70000. A count cut to 16 bits would be
    // 4464 and would have ended long before.
    pAnimation->Update(69999.5f);
    EXPECT_EQ(70000, pAnimation->GetLoop());
    EXPECT_TRUE(m_Log.Ids().empty());
    pAnimation->Update(1.0f);
    EXPECT_EQ((std::vector<uint32_t>{MSG_AnimationEnd, MSG_Finished}), m_Log.Ids());
}

TEST_F(AnimationTest, BackwardPlayStopsAtTheStartOfTheFirstPass)
{
    TAnimation* pAnimation = MakeAnimation(MakeAsset("Turn", CreateTurnAnimation(1.0f)));
    pAnimation->SetSpeed(-1.0f);
    // The time would go to -0.5 in the first pass, so it is held at 0 and the start is told. The
    // second step runs into the same limit and tells it again, and the animation stays unfinished.
    pAnimation->Update(0.5f);
    EXPECT_EQ((std::vector<uint32_t>{MSG_AnimationStart}), m_Log.Ids());
    EXPECT_FLOAT_EQ(0.0f, pAnimation->GetTime());
    pAnimation->Update(0.5f);
    EXPECT_EQ((std::vector<uint32_t>{MSG_AnimationStart, MSG_AnimationStart}), m_Log.Ids());
    EXPECT_FALSE(pAnimation->GetIsFinished());
}

TEST_F(AnimationTest, PingPongFoldsTheSecondHalfBack)
{
    TAnimation* pAnimation = MakeAnimation(MakeAsset("Turn", CreateTurnAnimation(1.0f)), nullptr, 1, true);
    // The period covers the way there and back, 2 x 1 s. A time of 1.5 s then folds to position 2
    // - 1.5 = 0.5, half of the 90 degree turn.
    EXPECT_FLOAT_EQ(2.0f, pAnimation->GetPeriod());
    pAnimation->Update(1.5f);
    EXPECT_FLOAT_EQ(0.5f, pAnimation->GetPosition());
    EXPECT_NEAR(45.0f, AngleAboutZ(PoseOf(pAnimation, 1).q), 1e-3f);
}

TEST_F(AnimationTest, KitTimesStayInsideTheAnimation)
{
    TAnimation* pAnimation = MakeAnimation(MakeAsset("Turn", CreateTurnAnimation(2.0f)), nullptr, 1);
    pAnimation->Update(0.0f);
    // The interpolator is kept a millionth of a second inside either end, while the animation's
    // own time may stand exactly on 0 or 2. Near 2 that gap is wider than the tolerance of
    // EXPECT_FLOAT_EQ, so a plain 2.0 would fail below.
    EXPECT_FLOAT_EQ(1e-6f, KitTime(pAnimation));
    pAnimation->Update(2.0f);
    EXPECT_FLOAT_EQ(2.0f - 1e-6f, KitTime(pAnimation));
}

TEST_F(AnimationTest, NormalisedTimingStartsInTheMiddle)
{
    TAnimation* pAnimation = MakeAnimation(MakeAsset("Turn", CreateTurnAnimation(2.0f), 1));
    // With timing 1 the middle of the animation counts as time zero, and the middle of 2 s is 1 s.
    EXPECT_FLOAT_EQ(1.0f, pAnimation->GetTime());
}

TEST_F(AnimationTest, FadesMoveTheWeightLinearly)
{
    // Ten seconds long, so that the pass cannot end while the fades run.
    TAnimation* pIn = MakeAnimation(MakeAsset("Turn", CreateTurnAnimation(10.0f)));
    pIn->FadeIn(0.5f);
    for (int i = 1; i <= 5; ++i) {
        pIn->Update(0.1f);
        // Each step adds 0.1 / 0.5 = 0.2 to the weight, which reaches 1 in the fifth step.
        EXPECT_NEAR(0.2f * static_cast<float>(i), pIn->GetWeight(), 1e-5f) << i;
    }
    // The fifth step only used the time up; the fade is over in the next one, whose step exceeds
    // the time left.
    pIn->Update(0.1f);
    EXPECT_EQ(TAnimation::EFade_None, pIn->GetFade());
    EXPECT_FLOAT_EQ(1.0f, pIn->GetWeight());

    TAnimation* pOut = MakeAnimation(pIn->GetAnimationAsset());
    pOut->FadeOut(0.2f);
    pOut->Update(0.1f);
    EXPECT_NEAR(0.5f, pOut->GetWeight(), 1e-5f);
    pOut->Update(0.1f);
    // The weight is down to 0 after two steps of 0.1 s, but the fade has not ended yet, so nothing
    // is sent.
    EXPECT_TRUE(m_Log.Ids().empty());
    pOut->Update(0.1f);
    EXPECT_FLOAT_EQ(0.0f, pOut->GetWeight());
    // A completed fade-out finishes the animation. The end of the animation is not told, since its
    // pass is still running.
    EXPECT_EQ((std::vector<uint32_t>{MSG_Finished}), m_Log.Ids());
    EXPECT_TRUE(pOut->GetIsFinished());
}

TEST_F(AnimationTest, FadesOfNoTimeCompleteWithoutDividingByZero)
{
    TAnimation* pIn = MakeAnimation(MakeAsset("Turn", CreateTurnAnimation(1.0f)));
    pIn->FadeIn(0.0f);
    // Neither the fade nor the step has a length here, so a share worked out as step by time left
    // would be 0 / 0.
    pIn->Update(0.0f);
    EXPECT_FLOAT_EQ(1.0f, pIn->GetWeight());
    EXPECT_EQ(TAnimation::EFade_None, pIn->GetFade());
    // A step that uses the time left up exactly, then a step of no time.
    pIn->FadeIn(0.25f);
    pIn->Update(0.25f);
    pIn->Update(0.0f);
    EXPECT_FLOAT_EQ(1.0f, pIn->GetWeight());
    EXPECT_EQ(TAnimation::EFade_None, pIn->GetFade());
}

TEST_F(AnimationTest, HoldDuringFadeStopsTheTimeWhileAFadeRuns)
{
    TAnimation* pAnimation = MakeAnimation(MakeAsset("Turn", CreateTurnAnimation(10.0f)));
    pAnimation->SetHoldDuringFade(true);
    pAnimation->FadeIn(0.2f);
    // The fade uses its time up in the second step and ends in the third, the first whose step
    // exceeds the time left.
    Run(pAnimation, 3, 0.1f);
    // The time is held in the third step too, although the fade ends in it; the fourth step is the
    // first to move it.
    EXPECT_FLOAT_EQ(0.0f, pAnimation->GetTime());
    EXPECT_EQ(TAnimation::EFade_None, pAnimation->GetFade());
    pAnimation->Update(0.1f);
    EXPECT_NEAR(0.1f, pAnimation->GetTime(), 1e-6f);
}

TEST_F(AnimationTest, TimeEventsFireOncePerPassByTheirFlags)
{
    TAnimationAsset* pAsset = MakeAsset("Turn", CreateTurnAnimation(1.0f));
    // The event sits at 0.5 s of a 1 s period. Rows two and three take the same steps, 0.45 to
    // 1.35, and differ in the flag alone: the wrap flag silences the event that otherwise fires
    // once. The last two rows play forward, so the forward flag silences the event and the
    // backward flag does not.
    const struct {
        uint8_t nFlags;
        std::vector<float> steps;
        int nFired;
    } cases[] = {
        {0, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, 2}, // 2.1 s: passes 0.5 and 1.5
        {TAnimation::ETimeEventFlag_NotOnWrapOrJump, {0.45f, 0.9f}, 0}, // the second step wraps over 0.5
        {0, {0.45f, 0.9f}, 1},
        {TAnimation::ETimeEventFlag_NotForward, {0.3f, 0.3f, 0.3f, 0.3f}, 0},
        {TAnimation::ETimeEventFlag_NotBackward, {0.3f, 0.3f}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.nFlags));
        // The cases share one log, so it has to start empty for the count to hold.
        m_Log.m_Messages.clear();
        TAnimation* pAnimation = MakeAnimation(pAsset, nullptr, TAnimation::LOOP_ENDLESS);
        pAnimation->AddTimeEvent(0.5f, MSG_Event, c.nFlags);
        for (float fStep : c.steps)
            pAnimation->Update(fStep);
        // Compares the whole log with nFired copies of the id, so a stray message of another kind
        // fails as well.
        EXPECT_EQ(std::vector<uint32_t>(static_cast<size_t>(c.nFired), MSG_Event), m_Log.Ids());
    }
}

TEST_F(AnimationTest, TimeEventsFireBackwardAndOnJumpsAgainstPlay)
{
    TAnimation* pAnimation = MakeAnimation(MakeAsset("Turn", CreateTurnAnimation(1.0f)), nullptr,
                                           TAnimation::LOOP_ENDLESS);
    // Added with the later event first, yet the log below shows them fired in the order of their
    // times, 0.25 before 0.75.
    pAnimation->AddTimeEvent(0.75f, MSG_Event + 1, 0);
    pAnimation->AddTimeEvent(0.25f, MSG_Event, 0);
    pAnimation->Update(0.9f);
    EXPECT_EQ((std::vector<uint32_t>{MSG_Event, MSG_Event + 1}), m_Log.Ids());
    m_Log.m_Messages.clear();
    pAnimation->SetSpeed(-1.0f);
    pAnimation->Update(0.5f); // 0.9 -> 0.4 passes 0.75
    EXPECT_EQ((std::vector<uint32_t>{MSG_Event + 1}), m_Log.Ids());
    m_Log.m_Messages.clear();
    pAnimation->SetSpeed(1.0f);
    // The jump goes from 0.4 to 0.1, and the event fires inside SetTime(), without waiting for an
    // update.
    pAnimation->SetTime(0.1f); // a jump back against forward play passes 0.25
    EXPECT_EQ((std::vector<uint32_t>{MSG_Event}), m_Log.Ids());
    m_Log.m_Messages.clear();
    // From 0.1 to 0.9 the jump crosses both events, but in the direction of play.
    pAnimation->SetTime(0.9f); // a jump with the play fires nothing
    EXPECT_TRUE(m_Log.Ids().empty());
}

TEST_F(AnimationTest, TimeEventsWrapFromATimeSetOutsideThePeriod)
{
    TAnimationAsset* pAsset = MakeAsset("Turn", CreateTurnAnimation(1.0f));
    const struct {
        float fSpeed;
        float fSetTime;
    } cases[] = {
        {1.0f, 1.5f},   // 1.6 wraps to 0.6: passes 0.5 once
        {-1.0f, -0.5f}, // -0.6 wraps to 0.4: passes 0.5 once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fSetTime);
        m_Log.m_Messages.clear();
        TAnimation* pAnimation = MakeAnimation(pAsset, nullptr, TAnimation::LOOP_ENDLESS);
        pAnimation->AddTimeEvent(0.5f, MSG_Event, 0);
        pAnimation->SetSpeed(c.fSpeed);
        // Both jumps go with the play and so fire nothing themselves. The time stays outside the
        // period until the next update wraps it, and that update has to fire the event exactly
        // once.
        pAnimation->SetTime(c.fSetTime);
        pAnimation->Update(0.1f);
        EXPECT_EQ((std::vector<uint32_t>{MSG_Event}), m_Log.Ids());
    }
}

TEST_F(AnimationTest, AnimationOfNoLengthNeverHangs)
{
    // With a period of 0 a wrap has nothing to divide by or subtract, so a plain loop would not
    // come to an end. Looping, ping-pong and backward play are tried on it.
    TAnimationAsset* pAsset = MakeAsset("Still", CreateTurnAnimation(0.0f));
    TAnimation* pEndless = MakeAnimation(pAsset, nullptr, TAnimation::LOOP_ENDLESS, true);
    Run(pEndless, 3, 0.5f);
    EXPECT_FLOAT_EQ(0.0f, pEndless->GetTime());
    EXPECT_TRUE(m_Log.Ids().empty());
    pEndless->SetSpeed(-1.0f);
    Run(pEndless, 3, 0.5f);
    EXPECT_TRUE(m_Log.Ids().empty());
    // Both keys of the node are at time 0, where an interpolation share would be 0 / 0 and would
    // spoil the pose.
    EXPECT_FALSE(std::isnan(PoseOf(pEndless, 1).q.real));

    TAnimation* pOnce = MakeAnimation(pAsset);
    // A single pass still ends: a step of 0.1 s is already past a length of 0.
    pOnce->Update(0.1f);
    EXPECT_EQ((std::vector<uint32_t>{MSG_AnimationEnd, MSG_Finished}), m_Log.Ids());
}

TEST_F(AnimationTest, AssetWithoutAnimationIsRefusedAtBinding)
{
    // Created but not loaded, so the asset exists without key frames. That differs from the
    // animation further down, which has no asset at all, and the two are told by different
    // assertions.
    auto* pAsset = CreateNamed<TAnimationAsset>("Missing");
    auto* pAnimation = Create<TAnimation>();
    pAnimation->SetAnimationAsset(pAsset);
    {
        ExpectAssertions assertions;
        pAnimation->Initialize(false);
        EXPECT_TRUE(assertions.Saw("m_pAnim != NULL")) << assertions.Expressions();
    }
    // With nothing to play, the animation ends its pass at once.
    pAnimation->Update(0.5f);
    EXPECT_FLOAT_EQ(0.0f, pAnimation->GetTime());
    EXPECT_TRUE(pAnimation->GetIsFinished());

    auto* pWithoutAsset = Create<TAnimation>();
    ExpectAssertions assertions;
    pWithoutAsset->Initialize(false);
    EXPECT_TRUE(assertions.Saw("m_pAnimationAsset != NULL")) << assertions.Expressions();
}

// An asset that a package read names its file at its package line when the file is not there:
// an animation that binds it stays without, quiet. Made in code, the asset's lack is told at the
// binding (above).
TEST_F(AnimationTest, AnAssetThatAPackageReadWithoutItsFileIsNotToldOfAgainAtBinding)
{
    TestSupport::DataDrive drive;
    {
        ExpectAssertions assertions;
        TXmlArchive archive;
        TestSupport::MemoryInputStream stream("<tavPackage ContextMask='2'>\n<TAnimationAsset ID='$00000100' Context='1'>\n"
                                              "<Filename>Data\\Gone.anm</Filename>\n</TAnimationAsset>\n</tavPackage>");
        archive.Load(&stream, ELoadMode::LOAD_AUTO);
        // The one report comes from reading the package and names the full path of the absent
        // file.
        ASSERT_EQ(1u, assertions.Count()) << assertions.Expressions();
        EXPECT_NE(std::string::npos, assertions.Captured()[0].sMessage.find("File D:\\Data\\Gone.anm not found"))
            << assertions.Captured()[0].sMessage;
    }
    // The package's ID $00000100 is hexadecimal, hence 0x100 here.
    auto* pAsset = static_cast<TAnimationAsset*>(TInstance::FindInstance(0x100));
    ASSERT_NE(nullptr, pAsset);
    EXPECT_TRUE(pAsset->IsReadFromPackage());
    auto* pAnimation = Create<TAnimation>();
    pAnimation->SetAnimationAsset(pAsset);
    pAnimation->Initialize(false);
    pAnimation->Update(0.5f);
    // Without key frames its length is 0, so the first step ends the pass, as with an asset made
    // in code.
    EXPECT_TRUE(pAnimation->GetIsFinished());
}

TEST_F(AnimationTest, MapTimeFollowsTheTiming)
{
    TAnimationAsset* pAsset = MakeAsset("Turn", CreateTurnAnimation(2.0f));
    // The animation is 2 s long. Timing 1 maps -1..1 onto it as (t + 1) x 1 s, so 2 gives 3, or 2
    // when clamped. Timing 2 takes a share of the length: 0.25 x 2 = 0.5. Timing 0 takes seconds
    // as they are, and so does a value without a meaning of its own, such as 7.
    const struct {
        int32_t nTiming;
        float fTime;
        bool bClamp;
        float fExpected;
    } cases[] = {
        {1, -1.0f, false, 0.0f}, {1, 0.0f, false, 1.0f}, {1, 1.0f, false, 2.0f}, {1, 2.0f, false, 3.0f},
        {1, 2.0f, true, 2.0f},   {2, 0.25f, false, 0.5f}, {0, 1.3f, false, 1.3f}, {0, -1.0f, true, 0.0f},
        {7, 1.3f, false, 1.3f},
    };
    for (const auto& c : cases) {
        pAsset->SetTiming(c.nTiming);
        EXPECT_FLOAT_EQ(c.fExpected, pAsset->MapTime(c.fTime, c.bClamp)) << c.nTiming << " " << c.fTime;
    }
    EXPECT_FLOAT_EQ(2.0f, pAsset->GetAnimDuration());
}

TEST_F(AnimationTest, DeltaAssetIsRelativeToItsFirstOrMiddlePose)
{
    TAnimationAsset* pFirst = MakeAsset("First", CreateTurnAnimation(2.0f), 0, true);
    TAnimationAsset* pMiddle = MakeAsset("Middle", CreateTurnAnimation(2.0f), 1, true);
    const auto* pFirstKeys = static_cast<const RpHAnimKeyFrame*>(pFirst->GetAnim()->pFrames);
    const auto* pMiddleKeys = static_cast<const RpHAnimKeyFrame*>(pMiddle->GetAnim()->pFrames);
    // Keys 1 and 3 are the start and end of the moving node, which turns from 0 to 90 degrees.
    // Relative to the first pose the end stays at 90. Relative to the middle pose, 45 degrees and
    // 0.5 along x, the end becomes 45, the start -45 and its x -0.5.
    EXPECT_NEAR(90.0f, AngleAboutZ(pFirstKeys[3].q), 1e-3f);
    EXPECT_NEAR(45.0f, AngleAboutZ(pMiddleKeys[3].q), 1e-3f);
    EXPECT_NEAR(-45.0f, AngleAboutZ(pMiddleKeys[1].q), 1e-3f);
    EXPECT_NEAR(-0.5f, pMiddleKeys[1].t.x, 1e-5f);
}

TEST_F(AnimationTest, PackageReadResolvesTheFileAndTakesItsDuration)
{
    // This asset serves to put Data/Turn.anm on the drive; the one under test is filled from
    // properties alone.
    TAnimationAsset* pWritten = MakeAsset("Turn", CreateTurnAnimation(2.0f));
    auto* pAsset = CreateNamed<TAnimationAsset>("Read");
    const std::vector<std::string> errors =
        ReadProperties(pAsset, {TestSupport::ArchiveNode::Value("IsDelta", "false"),
                                TestSupport::ArchiveNode::Value("Filename", "Data/Turn.anm"),
                                TestSupport::ArchiveNode::Value("Timing", "2"),
                                TestSupport::ArchiveNode::Value("AnimDuration", "7")});
    EXPECT_TRUE(errors.empty());
    ASSERT_NE(nullptr, pAsset->GetAnim());
    // The length comes from the file, 2 s, and not from the 7 given among the properties.
    EXPECT_FLOAT_EQ(2.0f, pAsset->GetAnimDuration());
    EXPECT_NE(std::string::npos, std::string(pAsset->GetFilename()).find("Turn.anm")) << pAsset->GetFilename();
    EXPECT_EQ(2, pAsset->GetTiming());
    // Reading the same file into a second asset leaves the first with its animation.
    EXPECT_NE(nullptr, pWritten->GetAnim());
}

} // namespace
