/*
 * Tests a mid-boss actor in a small scene held in memory: a fixture writes its animations and path
 * to a test drive, hangs two cannons on the body through attachment points, and gives the actor a
 * flow marker to join. A test first builds the mid-boss, then switches it on or off, advances
 * frames through the marker or hands it messages. Results are read back from the bodies'
 * visibility, the marker's children, the animation mixer and the state machine. The mixer is
 * reached through the fixture's actor animations, which outlive the mid-boss. A closing test needs
 * no scene and checks the class's factory and its declared properties.
 */
#include "Game/Main/Actors/MidbossActor.h"

#include "AnimationWriter.h"
#include "CurveText.h"
#include "EnemyFixture.h"
#include "Game/Engine/ActorSystem/ActorAnimations.h"
#include "Game/Graphics/JointAsset.h"
#include "Game/Main/Actors/MidbossCannonActor.h"
#include "Game/Main/Actors/RelativeSplineAnimationAsset.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowTurtle.h"
#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RwEngine.h"
#include "SampleCannon.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "Support/AssertionCapture.h"
#include "Support/UnsetRequired.h"
#include "TAV/ActivityFramework/AnimMixer.h"
#include "TAV/ActivityFramework/Animation.h"
#include "TAV/ActivityFramework/AnimationAsset.h"
#include "TAV/ActivityFramework/AnimationUtilities.h"
#include "TAV/ActivityFramework/Message.h"
#include "TAV/ActivityFramework/StateMachine.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Design/FactoryNode.h"
#include "TAV/Design/PropertyDeclaration.h"
#include "TAV/Core/Garbage.h"

#include <string>

namespace {

using TestSupport::ExpectAssertions;

// One step of the simulated clock. The frame counts in the tests rest on it: 15 steps are half a
// second, 30 a whole one.
constexpr float MIDBOSS_FRAME = 1.0f / 30.0f;

// The path: ahead of the turtle, from the left at time 0 to the right at time 100.
constexpr const char* PATH = "animation 0 100\n"
                             "key 0    -1 0 4  0 0 0\n"
                             "key 100   1 0 4  0 0 0\n";

// The sample cannon stands in for the mid-boss's model: its base turns once round in two seconds
// as the rings animation, its muzzle and sight joints carry the cannons' attachment points.
class MidbossTest : public EnemyTest {
protected:
    // The order matters: RenderWare engine first, plug-ins next, the base fixture after them, and
    // the assets last because they need its drive and scene root. A fatal assertion here skips the
    // test body but not TearDown, which therefore has to cope with members that are still null.
    void SetUp() override
    {
        // Frames made from here on carry the hierarchy plug-in's data.
        ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
        // RenderWare adds a plug-in's data to an object when the object is created, so both
        // plug-ins are attached before the base fixture or any test can make a frame or a model.
        ASSERT_TRUE(RpHAnimPluginAttach());
        ASSERT_TRUE(RpSkinPluginAttach());
        EnemyTest::SetUp();

        // The mid-boss is not given the rings asset directly; it has to find it by this instance
        // name. The two animations turn about different axes, so they are distinct assets with
        // distinct files.
        m_pBasePosture = MakeAnimationAsset("Midboss_BasePosture.animdesc", "Base", CreateSampleCannonRotateX());
        m_pRings = MakeAnimationAsset("Midboss_RotatingRingsIdle.animdesc", "Rings", CreateSampleCannonRotateY());
        m_pAnimations = Create<TActorAnimations>();
        m_pAnimations->SetBasePostureAnimation(m_pBasePosture);
        m_pAnimations->Initialize(false);

        // The turtle stands on a fresh node under the root that is not moved afterwards, so the
        // path's offsets can be read as world positions: x is -1 at flow time 0 and 1 at flow time
        // 100.
        m_pTurtle = Create<TFlowTurtle>();
        m_pTurtle->SetSceneElement(MakeNode(m_pRoot, m_pRoot));
        m_pMarker = Create<TFlowMarker>();
        m_pMarker->SetFlowTurtleDirected(m_pTurtle);
        std::string sBytes, sError;
        // The path is kept as readable text and turned into the binary form the asset loads. A
        // mistake in the text stops the set-up here, with the converter's message.
        ASSERT_TRUE(CurveTextToBytes(PATH, sBytes, sError)) << sError;
        m_Drive.WriteFile("Data/Midboss.curve", sBytes);
        m_pPath = Create<TRelativeSplineAnimationAsset>();
        m_pPath->SetAnimationFilename("Data\\Midboss.curve");
        m_pPath->Initialize(false);
    }

    void TearDown() override
    {
        // A mid-boss still switched on is a child of the marker, so it is taken out before either
        // of them is destroyed. The parent is checked as well, since a mid-boss that was not
        // activated, or was switched off again, has none.
        if (m_pMidboss != nullptr && m_pMidboss->GetParentActivity() != nullptr)
            m_pMidboss->GetParentActivity()->RemoveSubActivity(m_pMidboss);
        // Members are null when a test made no mid-boss, or when it destroyed the mid-boss itself
        // and cleared the pointer so that it is not marked a second time here.
        for (TInstance* pInstance : {static_cast<TInstance*>(m_pMidboss), static_cast<TInstance*>(m_pLeft),
                                     static_cast<TInstance*>(m_pRight), static_cast<TInstance*>(m_pMarker)})
            if (pInstance != nullptr)
                MarkAsGarbage(pInstance);
        // Marking does not destroy by itself; this call does. It comes before the base TearDown
        // and RwEngineTerm so that the actors go while the scene and the RenderWare engine still
        // exist.
        TerminateGarbage();
        EnemyTest::TearDown();
        RwEngineTerm();
    }

    // Takes ownership of pAnimation: it is serialised into a chunk, destroyed, and then read back
    // by the asset from the test drive, so the caller must not use the pointer afterwards.
    TAnimationAsset* MakeAnimationAsset(const char* pInstanceName, const char* pFile, RtAnimAnimation* pAnimation)
    {
        ChunkWriter writer;
        WriteAnimation(writer, pAnimation);
        RtAnimAnimationDestroy(pAnimation);
        m_Drive.WriteFile(std::string("Data/") + pFile + ".anm", std::string(writer.Data().begin(), writer.Data().end()));
        // Found by the id of its name, as the package gives it.
        auto* pAsset = Create<TAnimationAsset>();
        pAsset->SetId(StaticNameId(pInstanceName));
        pAsset->SetFilename((std::string("Data\\") + pFile + ".anm").c_str());
        pAsset->Load();
        return pAsset;
    }

    // A body showing the sample cannon, read from a model file as the game reads it.
    TSceneBody* MakeCannonBody(TSceneNode* pParent) { return MakeBody(m_pRoot, pParent, MakeCannonAsset()); }

    // nTag is the hierarchy node ID of a joint, not its index. The point's position comes from
    // that joint; pParent says which node it hangs from.
    TAttachmentPoint* MakeAttachmentPoint(TSceneNode* pParent, int32_t nTag)
    {
        auto* pJoint = Create<TJointAsset>();
        pJoint->SetTagNumber(nTag);
        pJoint->Initialize(false);
        auto* pPoint = Create<TAttachmentPoint>();
        pPoint->SetRoot(m_pRoot);
        pPoint->SetParent(pParent);
        pPoint->SetJointAsset(pJoint);
        pPoint->Initialize(false);
        return pPoint;
    }

    // Works in two ways. With no element the cannon gets a body of its own under the attachment
    // point and is initialised plainly. With one, the element must not be a body, because the
    // assertion that it raises is then demanded.
    TMidbossCannonActor* MakeCannon(TSceneNode* pAttachmentPoint, TSceneElement* pElement = nullptr)
    {
        auto* pCannon = Create<TMidbossCannonActor>();
        pCannon->SetSceneElement(pElement != nullptr ? pElement : MakeBody(m_pRoot, pAttachmentPoint, m_pAsset));
        pCannon->SetBulletSpawnerAtt(MakeAttachmentPoint(pAttachmentPoint, CANNON_MUZZLE));
        if (pElement == nullptr) {
            pCannon->Initialize(false);
            return pCannon;
        }
        // The capture has to be alive while Initialize runs, as the assertion about the missing
        // body is raised inside that call.
        ExpectAssertions assertions;
        pCannon->Initialize(false);
        EXPECT_TRUE(assertions.Saw("pSceneBody != NULL")) << assertions.Expressions();
        return pCannon;
    }

    // The mid-boss as the level data gives it: its body, its cannons on attachment points at the
    // model's muzzle (left) and sight (right), its path on the marker, its animations; initialised
    // as code makes it, or as a package's load does.
    void MakeMidboss(bool bWithAnimations = true, bool bPropertiesRead = false)
    {
        // Built from the parent down: the attachment points hang from the body, and the cannons'
        // bodies from the points. The mid-boss is initialised last, when its references are set
        // and both cannons have been initialised.
        m_pBody = MakeCannonBody(m_pRoot);
        m_pLeftAtt = MakeAttachmentPoint(m_pBody, CANNON_MUZZLE);
        m_pRightAtt = MakeAttachmentPoint(m_pBody, CANNON_SIGHT);
        m_pLeft = MakeCannon(m_pLeftAtt);
        m_pRight = MakeCannon(m_pRightAtt);
        m_pMidboss = Create<TMidbossActor>();
        m_pMidboss->SetSceneElement(m_pBody);
        if (bWithAnimations)
            m_pMidboss->SetActorAnimations(m_pAnimations);
        m_pMidboss->SetFlowMarker(m_pMarker);
        m_pMidboss->SetRelativeSplineAnimationAsset(m_pPath);
        m_pMidboss->SetLeftCannonAtt(m_pLeftAtt);
        m_pMidboss->SetRightCannonAtt(m_pRightAtt);
        m_pMidboss->SetLeftCannon(m_pLeft);
        m_pMidboss->SetRightCannon(m_pRight);
        m_pMidboss->Initialize(bPropertiesRead);
    }

    // Frames of the flow marker, which updates what it carries, at the flow time given.
    void Run(int nFrames, float fFlowTime = 0.0f)
    {
        // The two arguments work apart. The flow time is set once and places the mid-boss on its
        // path, while the frame count advances the animation clocks. Run(5, 50.0f) therefore plays
        // 5/30 of a second at the middle of the path.
        m_pMarker->SetRelativeAnimationTime(fFlowTime);
        for (int i = 0; i < nFrames; ++i) {
            // Begin, update the children, end, once a frame. The mid-boss advances just while it
            // is a child of the marker, which is how the tests tell a running one from one that is
            // switched off.
            m_pMarker->BeginFrame(MIDBOSS_FRAME);
            for (TActivity* pChild : ChildrenOf(m_pMarker))
                if (auto* pContainer = Cast<TActivityContainer>(pChild))
                    pContainer->Update(MIDBOSS_FRAME);
            m_pMarker->EndFrame(MIDBOSS_FRAME);
        }
    }

    // The order is mid-boss, left cannon, right cannon. Each of them must have a body as its scene
    // element, since the result of the cast is used unchecked; a test with a cannon on a plain
    // node has to ask the actors one by one.
    std::vector<bool> Visibility() const
    {
        std::vector<bool> visible;
        for (TActor* pActor : {static_cast<TActor*>(m_pMidboss), static_cast<TActor*>(m_pLeft),
                               static_cast<TActor*>(m_pRight)})
            visible.push_back(Cast<TSceneBody>(pActor->GetSceneElement())->GetVisible());
        return visible;
    }

    // Counts occurrences instead of returning a yes or no, so a mid-boss added twice would show as
    // 2.
    int CountOnMarker() const
    {
        int nCount = 0;
        for (TActivity* pChild : ChildrenOf(m_pMarker))
            nCount += pChild == m_pMidboss ? 1 : 0;
        return nCount;
    }

    TAnimMixer* Mixer() const { return m_pAnimations->GetAnimMixer(); }
    // Needs a state machine, so it cannot be used on a mid-boss made without animations.
    uint32_t State() const { return m_pMidboss->GetStateMachine()->GetStateMachineInfo().nCurrentState; }
    // Sends the message through the actor's own entry point, so a state change it causes is
    // carried out and State() shows it straight after. The result says whether the message was
    // handled.
    bool Deliver(uint32_t nMessageId)
    {
        return m_pMidboss->HandleMessage(TMessage(nMessageId, nullptr, m_pMidboss->GetReceiverInterface()));
    }
    // Returns a copy, so a position taken before a Run keeps its old value for comparison.
    RwV3d Position() const { return m_pMidboss->GetWorldTransform()->pos; }

    TAnimationAsset* m_pBasePosture = nullptr;
    TAnimationAsset* m_pRings = nullptr;
    TActorAnimations* m_pAnimations = nullptr;
    TFlowTurtle* m_pTurtle = nullptr;
    TFlowMarker* m_pMarker = nullptr;
    TRelativeSplineAnimationAsset* m_pPath = nullptr;
    // From here on the members are filled by MakeMidboss and stay null in a test that does not
    // call it.
    TSceneBody* m_pBody = nullptr;
    TAttachmentPoint* m_pLeftAtt = nullptr;
    TAttachmentPoint* m_pRightAtt = nullptr;
    TMidbossCannonActor* m_pLeft = nullptr;
    TMidbossCannonActor* m_pRight = nullptr;
    TMidbossActor* m_pMidboss = nullptr;
};

TEST_F(MidbossTest, StartsHiddenOutOfTheFlowWithTheRingsHandedToTheMixer)
{
    MakeMidboss();
    EXPECT_EQ((std::vector<bool>{false, false, false}), Visibility());
    EXPECT_EQ(nullptr, m_pMidboss->GetParentActivity());
    EXPECT_EQ(0, CountOnMarker());

    // The machine passed into the idle sequence at once; the rings wait on the mixer, which
    // holds the base posture.
    EXPECT_EQ(ID_STATE_Midboss_IdleSequence, State());
    TAnimation* pRings = m_pMidboss->GetIdleAnimation();
    ASSERT_NE(nullptr, pRings);
    EXPECT_EQ(m_pRings, pRings->GetAnimationAsset());
    // The rings are already the mixer's current animation but have no weight yet. The fade starts
    // when frames reach the mid-boss, not when it is made.
    EXPECT_EQ(pRings, Mixer()->GetCurrentAnimation());
    EXPECT_EQ(0.0f, Mixer()->GetCrossFadeWeight());
    EXPECT_EQ(TAnimation::LOOP_ENDLESS, pRings->GetLoopCount());
    EXPECT_EQ(1.0f, pRings->GetSpeed());

    // The flow runs on without it: nothing of it moves.
    Run(10);
    // Compared exactly, because no update at all may have reached the rings; even one frame would
    // give 1/30.
    EXPECT_EQ(0.0f, pRings->GetTime());
    EXPECT_EQ(0.0f, Mixer()->GetCrossFadeWeight());
}

TEST_F(MidbossTest, AttachmentPointsSitOnTheirJointsOfTheModel)
{
    MakeMidboss();
    RpHAnimHierarchy* pHierarchy = GetClumpHierarchy(m_pBody->GetRpClump());
    ASSERT_NE(nullptr, pHierarchy);
    for (auto [pPoint, nTag] : {std::pair{m_pLeftAtt, CANNON_MUZZLE}, std::pair{m_pRightAtt, CANNON_SIGHT}}) {
        SCOPED_TRACE(nTag);
        // RpHAnimIDGetIndex turns the node ID into a position in nodeInfo, whose pFrame is the
        // frame bound to that joint. Its matrix is a world one while the point's is local to the
        // body; the two agree here because the body has not been moved.
        const RwMatrix* pJoint = RwFrameGetLTM(pHierarchy->nodeInfo[RpHAnimIDGetIndex(pHierarchy, nTag)].pFrame);
        const RwV3d& vPoint = pPoint->GetLocalTransform()->pos;
        EXPECT_NEAR(pJoint->pos.x, vPoint.x, 1e-5f);
        EXPECT_NEAR(pJoint->pos.y, vPoint.y, 1e-5f);
        EXPECT_NEAR(pJoint->pos.z, vPoint.z, 1e-5f);
    }
}

TEST_F(MidbossTest, ActivatingTwiceJoinsTheFlowOnceAndTheRingsFadeInThenLoop)
{
    MakeMidboss();
    m_pMidboss->Activate();
    m_pMidboss->Activate();
    EXPECT_EQ(1, CountOnMarker());
    EXPECT_EQ(m_pMarker, m_pMidboss->GetParentActivity());
    EXPECT_EQ((std::vector<bool>{true, true, true}), Visibility());

    // A second's cross-fade from the base posture...
    TAnimation* pRings = m_pMidboss->GetIdleAnimation();
    // 15 frames at 1/30 are half of the one-second fade, hence a weight of 0.5. The next 16 make
    // 31 frames, one more than needed, so that rounding in the summed steps cannot leave the
    // weight just below the exact 1 expected.
    Run(15);
    EXPECT_NEAR(0.5f, Mixer()->GetCrossFadeWeight(), 0.01f);
    Run(16);
    EXPECT_EQ(1.0f, Mixer()->GetCrossFadeWeight());
    // ...then the two-second turn over and over: its ends change nothing.
    Run(120);
    // 120 more frames are four seconds, two full turns. A time still below the period shows that
    // the clock wrapped round instead of running on or stopping at the end.
    EXPECT_EQ(pRings, m_pMidboss->GetIdleAnimation());
    EXPECT_EQ(pRings, Mixer()->GetCurrentAnimation());
    EXPECT_FALSE(pRings->GetIsFinished());
    EXPECT_LT(pRings->GetTime(), pRings->GetPeriod());
    EXPECT_EQ(ID_STATE_Midboss_IdleSequence, State());
}

TEST_F(MidbossTest, SwitchedOffAndOnAgainItResumesTheSameRings)
{
    MakeMidboss();
    m_pMidboss->Activate();
    Run(15);
    TAnimation* pRings = m_pMidboss->GetIdleAnimation();
    // About half a second into both the turn and the fade, so neither value could be mistaken for
    // a fresh start or a finished fade.
    const float fTime = pRings->GetTime();
    const float fWeight = Mixer()->GetCrossFadeWeight();

    m_pMidboss->Deactivate();
    EXPECT_EQ(nullptr, m_pMidboss->GetParentActivity());
    EXPECT_EQ(0, CountOnMarker());
    EXPECT_EQ((std::vector<bool>{false, false, false}), Visibility());
    Run(10);
    EXPECT_EQ(fTime, pRings->GetTime());
    EXPECT_EQ(fWeight, Mixer()->GetCrossFadeWeight());

    m_pMidboss->Activate();
    EXPECT_EQ((std::vector<bool>{true, true, true}), Visibility());
    Run(1);
    EXPECT_EQ(pRings, m_pMidboss->GetIdleAnimation());
    EXPECT_EQ(pRings, Mixer()->GetCurrentAnimation());
    // No outgoing animation means that switching on did not start a second fade. The time goes on
    // from about 0.5 to 0.533; a restart would show 0.033.
    EXPECT_EQ(nullptr, Mixer()->GetOutgoingAnimation());
    EXPECT_NEAR(fTime + MIDBOSS_FRAME, pRings->GetTime(), 1e-5f);
    EXPECT_GT(Mixer()->GetCrossFadeWeight(), fWeight);
}

// A mid-boss that goes takes its rings with it, and the actor animations no longer name the
// mixer that went with it.
TEST_F(MidbossTest, ADestroyedMidbossTakesItsRingsAndItsMixerAway)
{
    MakeMidboss();
    m_pMidboss->Activate();
    Run(2);
    // This pointer does not keep the animation alive and yields null once it is gone, so it can be
    // asked after the destruction below.
    TRawPtr<TAnimation> pRings(m_pMidboss->GetIdleAnimation());
    ASSERT_NE(nullptr, pRings.GetLivePtr());
    ASSERT_NE(nullptr, Mixer());

    // Switching off takes the mid-boss out of the marker before it is destroyed. The member is
    // then cleared so that TearDown leaves it alone.
    m_pMidboss->Deactivate();
    MarkAsGarbage(m_pMidboss);
    m_pMidboss = nullptr;
    TerminateGarbage();

    EXPECT_EQ(nullptr, pRings.GetLivePtr());
    EXPECT_EQ(nullptr, Mixer());
}

TEST_F(MidbossTest, OnlyAFinishedMessageEndsTheIdleAndTheEndIsForGood)
{
    MakeMidboss();
    TAnimation* pRings = m_pMidboss->GetIdleAnimation();
    struct Case {
        uint32_t nMessage;
        bool bHandled;
        uint32_t nState;
    };
    // In order: what each message does to the state the one before left.
    const Case cases[] = {
        {MSG_AnimationEnd, true, ID_STATE_Midboss_IdleSequence},
        {MSG_AnimationStart, false, ID_STATE_Midboss_IdleSequence},
        {MSG_Exit, false, ID_STATE_Midboss_IdleSequence},
        {MSG_Finished, true, ID_STATE_Midboss_Ending},
        {MSG_Finished, false, ID_STATE_Midboss_Ending},
        {MSG_AnimationEnd, false, ID_STATE_Midboss_Ending},
        {MSG_Update, false, ID_STATE_Midboss_Ending},
    };
    // One mid-boss goes through all the rows, so their order is part of the test: the first
    // MSG_Finished is handled and moves the machine on, and the second is refused because of that
    // move.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMessage);
        EXPECT_EQ(c.bHandled, Deliver(c.nMessage));
        EXPECT_EQ(c.nState, State());
    }
    // The ending starts nothing: the rings it had go on.
    EXPECT_EQ(pRings, m_pMidboss->GetIdleAnimation());
    EXPECT_EQ(pRings, Mixer()->GetCurrentAnimation());
    EXPECT_STREQ("ID_STATE_Midboss_Ending", m_pMidboss->GetHandledStateName());
}

TEST_F(MidbossTest, TheHandlerAnswersOnlyItsTable)
{
    MakeMidboss();
    struct Case {
        uint32_t nState;
        uint32_t nMessage;
        bool bHandled;
        bool bChange;
        uint32_t nNextState;
    };
    // These rows do not depend on each other, as each gets a fresh info record. The handler writes
    // its wish for a change into that record: MSG_Entry in GLOBAL_STATE sets bChangeState and
    // names the idle sequence, while MSG_Update in the idle sequence is handled and leaves
    // nNextState at GLOBAL_STATE.
    const Case cases[] = {
        {GLOBAL_STATE, MSG_Entry, true, true, ID_STATE_Midboss_IdleSequence},
        {GLOBAL_STATE, MSG_Update, false, false, GLOBAL_STATE},
        {ID_STATE_Midboss_IdleSequence, MSG_Update, true, false, GLOBAL_STATE},
        {ID_STATE_Midboss_IdleSequence, MSG_AnimationEnd, true, false, GLOBAL_STATE},
        {ID_STATE_Midboss_IdleSequence, MSG_Finished, true, true, ID_STATE_Midboss_Ending},
        {ID_STATE_Midboss_IdleSequence, MSG_Exit, false, false, GLOBAL_STATE},
        {ID_STATE_Midboss_Ending, MSG_Entry, true, false, GLOBAL_STATE},
        {ID_STATE_Midboss_Ending, MSG_Update, false, false, GLOBAL_STATE},
        {ID_STATE_Midboss_Ending, MSG_Finished, false, false, GLOBAL_STATE},
        {ID_STATE_Midboss_FireSequence, MSG_Entry, false, false, GLOBAL_STATE},
        {ID_STATE_Midboss_Starting, MSG_Update, false, false, GLOBAL_STATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nState << " " << c.nMessage);
        TStateMachineInfo info;
        info.nCurrentState = c.nState;
        const TMessage message(c.nMessage, nullptr, nullptr);
        // Called directly, past the machine's own dispatch, so the requested change is recorded in
        // info and can be compared before anything acts on it.
        EXPECT_EQ(c.bHandled, m_pMidboss->HandleStateEvent(m_pMidboss->GetStateMachine(), &info, &message));
        EXPECT_EQ(c.bChange, info.bChangeState);
        EXPECT_EQ(c.nNextState, info.nNextState);
    }
}

TEST_F(MidbossTest, AtZeroHealthItKeepsFlyingTurningAndShowingItsCannons)
{
    MakeMidboss();
    m_pMidboss->Activate();
    Run(5, 0.0f);
    const RwV3d vStart = Position();
    // Losing all health and exploding gives one explosion and nothing more: the actor stays on the
    // marker, and the second Run must still move and animate it.
    m_pMidboss->SetHealth(0.0f);
    m_pMidboss->Explode();
    EXPECT_EQ(1u, CountExplosions());

    TAnimation* pRings = m_pMidboss->GetIdleAnimation();
    const float fTime = pRings->GetTime();
    Run(5, 50.0f);
    EXPECT_EQ(m_pMarker, m_pMidboss->GetParentActivity());
    EXPECT_EQ((std::vector<bool>{true, true, true}), Visibility());
    EXPECT_GT(pRings->GetTime(), fTime);
    EXPECT_EQ(ID_STATE_Midboss_IdleSequence, State());
    // Halfway along its path: from the turtle's left to its middle.
    EXPECT_NEAR(-1.0f, vStart.x, 1e-4f);
    // The path runs from x = -1 to x = 1 over 100 units of flow time, so time 50 gives -1 + 2 * 50
    // / 100 = 0.
    EXPECT_NEAR(0.0f, Position().x, 1e-4f);
}

TEST_F(MidbossTest, WithoutAnimationsItHasNoMixerNorMachineButSwitchesAsUsual)
{
    {
        // No mixer binds the model's joints to its frames: the attachment points find none.
        ExpectAssertions assertions;
        // The capture covers the construction alone. Its block ends before the mid-boss is
        // switched on and run below.
        MakeMidboss(false);
        EXPECT_TRUE(assertions.Saw("pFrame != NULL")) << assertions.Expressions();
    }
    EXPECT_EQ(nullptr, m_pMidboss->GetStateMachine());
    EXPECT_EQ(nullptr, m_pMidboss->GetIdleAnimation());
    EXPECT_TRUE(ChildrenOf(m_pMidboss).empty());
    m_pMidboss->Activate();
    EXPECT_EQ((std::vector<bool>{true, true, true}), Visibility());
    // Flow time 100 is the end of the path, x = 1: flying depends on the marker and the path, not
    // on the animations.
    Run(3, 100.0f);
    EXPECT_NEAR(1.0f, Position().x, 1e-4f);
}

// Read from a package, a mid-boss whose base posture has no animation had its file named at its
// package line: its cannons stay where they stand, with no assertion of the joints after it.
TEST_F(MidbossTest, ReadFromAPackageWithoutAnimationsItLeavesItsCannonsQuietlyWhereTheyStand)
{
    // The parts are the same as in the test before, but Initialize is told that the properties
    // were read. The joints then stay unbound and no assertion is expected, so none is captured.
    MakeMidboss(false, true);
    EXPECT_EQ(nullptr, m_pMidboss->GetStateMachine());
    EXPECT_FALSE(m_pLeftAtt->GetJointAsset()->IsBound());
    EXPECT_FALSE(m_pRightAtt->GetJointAsset()->IsBound());
}

// Each missing part is one the package's load names (a scene element that is no body is of the
// right class, and named by nothing); the mid-boss then initialises without asserting of it.
TEST_F(MidbossTest, MissingPartsAreNamedAtLoadAndTheMidbossStandsIdle)
{
    struct Case {
        const char* pMissing;
        bool bNamedAtLoad;
        const char* pAssertedBefore;
    };
    const Case cases[] = {
        {"LeftCannonAtt", true, "m_pLeftCannonAtt != NULL"}, {"RightCannonAtt", true, "m_pRightCannonAtt != NULL"},
        {"LeftCannon", true, "m_pLeftCannon != NULL"},       {"RightCannon", true, "m_pRightCannon != NULL"},
        {"FlowMarker", true, "m_pFlowMarker != NULL"},       {"SceneElement", false, "pSceneBody != NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pMissing);
        auto* pMidboss = Create<TMidbossActor>();
        const std::string sMissing = c.pMissing;
        // The scene element case is not a null but a plain node. The property counts as set, which
        // is why its row expects no mention at load.
        pMidboss->SetSceneElement(sMissing == "SceneElement" ? MakeNode(m_pRoot, m_pRoot) : MakeCannonBody(m_pRoot));
        pMidboss->SetFlowMarker(sMissing == "FlowMarker" ? nullptr : m_pMarker);
        pMidboss->SetLeftCannonAtt(sMissing == "LeftCannonAtt" ? nullptr : MakeAttachmentPoint(m_pRoot, CANNON_MUZZLE));
        pMidboss->SetRightCannonAtt(sMissing == "RightCannonAtt" ? nullptr : MakeAttachmentPoint(m_pRoot, CANNON_SIGHT));
        pMidboss->SetLeftCannon(sMissing == "LeftCannon" ? nullptr : Create<TMidbossCannonActor>());
        pMidboss->SetRightCannon(sMissing == "RightCannon" ? nullptr : Create<TMidbossCannonActor>());
        const std::string sUnset = TestSupport::UnsetRequired(pMidboss);
        // Searched for the row's own name instead of compared whole, because no row sets the path
        // and the text may name other properties too.
        EXPECT_EQ(c.bNamedAtLoad, sUnset.find(c.pMissing) != std::string::npos) << sUnset;
        {
            ExpectAssertions assertions;
            pMidboss->Initialize(false);
            // Just the one expression tied to the missing part must be absent; other assertions
            // raised by these sparse actors are captured and do not fail the row.
            EXPECT_FALSE(assertions.Saw(c.pAssertedBefore)) << assertions.Expressions();
        }
        MarkAsGarbage(pMidboss);
        TerminateGarbage();
    }
}

TEST_F(MidbossTest, ACannonOnAnElementThatIsNoBodyIsLeftAlone)
{
    MakeMidboss();
    TSceneNode* pNode = MakeNode(m_pRoot, m_pRightAtt);
    TMidbossCannonActor* pCannon = MakeCannon(m_pRightAtt, pNode);
    // Replaces the right cannon after the mid-boss was initialised. The fixture's m_pRight still
    // points to the first one, so TearDown destroys that, while this one has to be marked by the
    // test itself.
    m_pMidboss->SetRightCannon(pCannon);
    m_pMidboss->Activate();
    EXPECT_TRUE(Cast<TSceneBody>(m_pLeft->GetSceneElement())->GetVisible());
    EXPECT_TRUE(Cast<TSceneBody>(m_pMidboss->GetSceneElement())->GetVisible());
    EXPECT_EQ(nullptr, Cast<TSceneBody>(pCannon->GetSceneElement()));
    m_pMidboss->Deactivate();
    EXPECT_FALSE(Cast<TSceneBody>(m_pLeft->GetSceneElement())->GetVisible());
    MarkAsGarbage(pCannon);
}

using MidbossDeclarationsTest = ActivityTest;

TEST_F(MidbossDeclarationsTest, FactoryNamesAndReadOnlyReferences)
{
    const TFactory* pFactory = TMidbossActor::GetFactory();
    EXPECT_STREQ("TMidbossActor", pFactory->GetName());
    EXPECT_EQ(TWorldEnemyActor::GetFactory(), pFactory->GetParent());
    EXPECT_EQ(1000, pFactory->GetPriority());
    EXPECT_EQ(FACTORY_MODE_HEAP, pFactory->GetMode());
    for (const char* pName : {"TMidbossActor", "STATE_Midboss_Starting", "STATE_Midboss_Ending",
                              "STATE_Midboss_IdleSequence", "STATE_Midboss_OpenHatchSequence",
                              "STATE_Midboss_FireSequence", "Midboss_BasePosture.animdesc",
                              "Midboss_RotatingRingsIdle.animdesc"})
        EXPECT_STREQ(pName, GetNameOfId(StaticNameId(pName)));

    // In declaration order (the member list holds them last first), read only for the browser.
    // The flow marker and the path are the base's, declared again as required, with its setters.
    struct Case {
        const char* pName;
        uint32_t nAcceptedClassId;
        bool bReadOnly = true;
    };
    const Case cases[] = {
        {"LeftCannonAtt", TAttachmentPoint::GetClassId()},
        {"RightCannonAtt", TAttachmentPoint::GetClassId()},
        {"LeftCannon", TMidbossCannonActor::GetClassId()},
        {"RightCannon", TMidbossCannonActor::GetClassId()},
        {"FlowMarker", TFlowMarker::GetClassId(), false},
        {"RelativeSplineAnimationAsset", TRelativeSplineAnimationAsset::GetClassId(), false},
    };
    std::vector<TFactoryNode*> own;
    for (TFactoryNode* pNode = TMidbossActor::GetMemberList()->m_pFirst; pNode != nullptr; pNode = pNode->GetNext())
        own.insert(own.begin(), pNode);
    // Fatal on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(std::size(cases), own.size());
    for (size_t i = 0; i < own.size(); ++i) {
        SCOPED_TRACE(cases[i].pName);
        EXPECT_STREQ(cases[i].pName, own[i]->GetName());
        EXPECT_EQ(cases[i].bReadOnly, own[i]->IsReadOnly());
        auto* pPointer = dynamic_cast<TPointerDeclaration*>(own[i]);
        ASSERT_NE(nullptr, pPointer);
        EXPECT_EQ(cases[i].nAcceptedClassId, pPointer->GetAcceptedClassId());
    }

    // Documents carry the four after the world enemy's own.
    const std::string sWritten = WrittenProperties(Create<TMidbossActor>());
    // Searched as one unbroken block, so the check covers order and adjacency as well as presence:
    // the cannon properties must follow FlowMarker directly. Unset references are written as NULL.
    EXPECT_NE(std::string::npos, sWritten.find("FlowMarker=NULL\nLeftCannonAtt=NULL\nRightCannonAtt=NULL\n"
                                               "LeftCannon=NULL\nRightCannon=NULL"))
        << sWritten;
}

} // namespace
