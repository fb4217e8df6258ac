// Actors: velocities measured over the frame, the first frame, jumps by ResetLocalTransform, the
// package and snapshot forms, destruction, and an actor without a scene element.
#include "Game/Engine/ActorSystem/Actor.h"

#include "ActorWatcher.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/MatrixExpectations.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Garbage.h"
#include "Game/Engine/General/SnapshotRoundTrip.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::ExpectVectorNear;

// Builds the small scenes the tests need: nodes with a given place and turn, and actors bound to
// them. The list of heard destructions is static and outlives a test, so it is emptied before each
// one.
class ActorTest : public ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        TActorWatcher::s_aHeard.clear();
    }

    // A scene node placed at the position, under the parent if there is one.
    TSceneNode* MakeNode(TSceneNode* pParent, const RwV3d& vPosition, float fTurnDegrees = 0.0f)
    {
        auto* pNode = Create<TSceneNode>();
        pNode->SetParent(pParent);
        // The parent is set before Initialize and the transform after it; the position is
        // therefore local to the parent, not a place in the world.
        pNode->Initialize(false);
        TMatrix placed;
        const RwV3d axis{0.0f, 0.0f, 1.0f};
        // rwCOMBINEREPLACE overwrites the whole matrix, so the position must be written after the
        // rotation or it would be lost.
        RwMatrixRotate(&placed, &axis, fTurnDegrees, rwCOMBINEREPLACE);
        placed.GetPos() = vPosition;
        pNode->SetLocalTransform(&placed);
        return pNode;
    }

    TActor* MakeActor(TSceneElement* pSceneElement)
    {
        auto* pActor = Create<TActor>();
        // The element is given before Initialize. The test of an actor without one does not use
        // this helper.
        pActor->SetSceneElement(pSceneElement);
        pActor->Initialize(false);
        return pActor;
    }

    // Moves the element's local position by the offset.
    static void Shift(TSceneElement* pElement, const RwV3d& vOffset)
    {
        // Works on a copy and hands it to the element, not to the actor. The actor's previous
        // transforms stay as they were, so the shift counts as movement, unlike a
        // ResetLocalTransform.
        TMatrix moved;
        moved.Assign(*pElement->GetLocalTransform());
        moved.GetPos() += vOffset;
        pElement->SetLocalTransform(&moved);
    }
};

TEST_F(ActorTest, VelocitiesAreTheFramesMovementPerSecondFromTheSecondFrameOn)
{
    // The parent turns local x into world y, so the two velocities differ.
    TSceneNode* pParent = MakeNode(nullptr, {10.0f, 0.0f, 0.0f}, 90.0f);
    // With the parent at x = 10 and turned by 90 degrees, local (1, 2, 3) stands at world (8, 1,
    // 3): local x becomes world y, and local y becomes world -x.
    TSceneNode* pElement = MakeNode(pParent, {1.0f, 2.0f, 3.0f});
    TActor* pActor = MakeActor(pElement);
    EXPECT_TRUE(pActor->GetIsFirstFrame());

    struct Frame {
        float fFrameTime;
        // Movement made on the element itself, in its parent's space.
        RwV3d vShift;
        // A jump by ResetLocalTransform right after the begin of the frame, before the shift.
        RwV3d vJump;
        RwV3d vLocalVelocity;
        RwV3d vWorldVelocity;
    };
    // The rows run in order on one actor, each starting where the last one ended. In the last row
    // the jump of 3 along local y is -3 along world x, over half a second -6; the shift of 1 along
    // local x gives 2 along world y. The local velocity shows the shift alone, since the jump also
    // replaced the previous local transform.
    const Frame aFrames[] = {
        {0.5f, {1.0f, 0.0f, 0.0f}, {}, {}, {}},                                   // first frame: none
        {0.5f, {2.0f, 0.0f, 0.0f}, {}, {4.0f, 0.0f, 0.0f}, {0.0f, 4.0f, 0.0f}},   // 2 in half a second
        {0.25f, {0.0f, 0.0f, -1.0f}, {}, {0.0f, 0.0f, -4.0f}, {0.0f, 0.0f, -4.0f}},
        {0.0f, {5.0f, 0.0f, 0.0f}, {}, {}, {}},                                   // no time: none kept
        {0.5f, {}, {0.0f, 3.0f, 0.0f}, {}, {-6.0f, 0.0f, 0.0f}},                  // a jump: only in world
        {0.5f, {1.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {-6.0f, 2.0f, 0.0f}},
    };
    int nFrame = 0;
    for (const Frame& frame : aFrames) {
        SCOPED_TRACE(nFrame++);
        pActor->BeginFrame(frame.fFrameTime);
        // BeginFrame has taken the element's present transforms as the previous ones, local and
        // world; the frame's movement is measured from them.
        const TMatrix mBegin = pActor->GetPrevLocalTransform();
        ExpectVectorNear(pElement->GetLocalTransform()->pos, mBegin.pos);
        ExpectVectorNear(pElement->GetWorldTransform()->pos, pActor->GetPrevWorldTransform().pos);
        // The jump must follow BeginFrame. Made earlier, it would already be part of the previous
        // world transform and would not show in the world velocity.
        if (frame.vJump.x != 0.0f || frame.vJump.y != 0.0f || frame.vJump.z != 0.0f) {
            TMatrix jumped;
            jumped.Assign(*pElement->GetLocalTransform());
            jumped.GetPos() += frame.vJump;
            pActor->ResetLocalTransform(&jumped);
        }
        Shift(pElement, frame.vShift);
        pActor->Update(frame.fFrameTime);
        ExpectVectorNear(frame.vLocalVelocity, pActor->GetLocalVelocity());
        ExpectVectorNear(frame.vWorldVelocity, pActor->GetWorldVelocity());
        pActor->EndFrame(frame.fFrameTime);
        // The flag still held back the velocity in the first row's Update and is down once that
        // frame has ended, so the second row is the first to measure one.
        EXPECT_FALSE(pActor->GetIsFirstFrame());
    }
}

TEST_F(ActorTest, ResetLocalTransformMarksTheMatrixOrthonormalAndKeepsItAsThePreviousOne)
{
    TSceneNode* pElement = MakeNode(nullptr, {});
    TActor* pActor = MakeActor(pElement);
    TMatrix placed;
    placed.GetPos() = {4.0f, 5.0f, 6.0f};
    // Cleared so that the orthonormal mark found on the element cannot have come from the matrix
    // passed in.
    placed.flags = 0;
    pActor->ResetLocalTransform(&placed);
    EXPECT_EQ(static_cast<uint32_t>(rwMATRIXTYPEORTHONORMAL), pElement->GetLocalTransform()->flags);
    ExpectVectorNear({4.0f, 5.0f, 6.0f}, pActor->GetPrevLocalTransform().pos);
    // The node has no parent, so its world position equals the local one.
    ExpectVectorNear({4.0f, 5.0f, 6.0f}, pActor->GetWorldTransform()->pos);
}

TEST_F(ActorTest, WritesItsTransformsAndVelocitiesButNeverTheFirstFrameFlag)
{
    TSceneNode* pElement = MakeNode(nullptr, {1.0f, 2.0f, 3.0f});
    pElement->SetName("Element");
    TActor* pActor = MakeActor(pElement);
    pActor->SetName("Actor");
    // Moves the flag off its starting value, true, so that its absence from the text does not
    // merely reflect an untouched default.
    pActor->SetIsFirstFrame(false);
    const std::string sWritten = WrittenProperties(pActor);
    // Skips the inherited properties: 15 is the length of "DependencyList" with its line break, so
    // the rest starts at the actor's own first property.
    const std::string sOwn = sWritten.substr(sWritten.find("DependencyList\n") + 15);
    // The order matters as well as the text. LocalTransform stands ahead of the previous
    // transforms, so on reading they come later and replace what it set.
    EXPECT_EQ("ActorAnimations=NULL\nSceneElement=" + PointerText(pElement) +
                  "\nLocalTransform=pos 1m 2m 3m  rot 0  0  0\n"
                  "PrevWorldTransform=pos 1m 2m 3m  rot 0  0  0\nPrevLocalTransform=pos 1m 2m 3m  rot 0  0  0\n"
                  "WorldVelocity=0  0  0\nLocalVelocity=0  0  0\n",
              sOwn);
}

TEST_F(ActorTest, APackagedActorStandsWhereItsLocalTransformSaysWithoutVelocity)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Actor.xmp", "<tavPackage ContextMask='1'>\n"
                                      "<TSceneNode ID='$00000100'></TSceneNode>\n"
                                      "<TActor ID='$00000200'>\n"
                                      "<SceneElement>REF:$00000100</SceneElement>\n"
                                      "<LocalTransform>pos 7 8 9</LocalTransform>\n"
                                      "</TActor>\n</tavPackage>\n");
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Actor.xmp", ELoadMode::LOAD_AUTO);
    // The package writes ids in hexadecimal after a dollar sign: $00000200 is found as 0x200.
    auto* pActor = static_cast<TActor*>(TInstance::FindInstance(0x200));
    ASSERT_NE(nullptr, pActor);
    ASSERT_EQ(TInstance::FindInstance(0x100), pActor->GetSceneElement());
    // The package gives the element no transform of its own; the actor passes its LocalTransform
    // on to it. The previous transform follows, so the step from the origin to (7, 8, 9) is not
    // taken for movement.
    ExpectVectorNear({7.0f, 8.0f, 9.0f}, pActor->GetSceneElement()->GetLocalTransform()->pos);
    ExpectVectorNear({7.0f, 8.0f, 9.0f}, pActor->GetPrevLocalTransform().pos);
    EXPECT_TRUE(pActor->GetIsFirstFrame());
}

TEST_F(ActorTest, ASnapshotRestoresTheTransformsAndVelocities)
{
    TSceneNode* pElement = MakeNode(nullptr, {});
    pElement->SetName("Element");
    TActor* pActor = MakeActor(pElement);
    pActor->SetName("Actor");
    // Both go into the snapshot's context, so the restored actor can refer to the restored
    // element.
    pElement->SetContext(TestSupport::CONTEXT_SNAPSHOT);
    pActor->SetContext(TestSupport::CONTEXT_SNAPSHOT);
    // A whole first frame has to pass, as it yields no velocity. The second is left without
    // EndFrame, so the snapshot holds a previous position of (0, 0, 0), a present one of (1, 1, 0)
    // and a velocity of 1 / 0.5 = 2 on both axes.
    pActor->BeginFrame(0.5f);
    pActor->Update(0.5f);
    pActor->EndFrame(0.5f);
    pActor->BeginFrame(0.5f);
    Shift(pElement, {1.0f, 1.0f, 0.0f});
    pActor->Update(0.5f);

    ASSERT_TRUE(TestSupport::SaveAndRestoreContext());
    auto* pRestored = TestSupport::Restored<TActor>("Actor");
    ASSERT_NE(nullptr, pRestored);
    ASSERT_EQ(TestSupport::Restored<TSceneElement>("Element"), pRestored->GetSceneElement());
    ExpectVectorNear({1.0f, 1.0f, 0.0f}, pRestored->GetSceneElement()->GetLocalTransform()->pos);
    ExpectVectorNear({0.0f, 0.0f, 0.0f}, pRestored->GetPrevLocalTransform().pos); // read after the local one
    ExpectVectorNear({0.0f, 0.0f, 0.0f}, pRestored->GetPrevWorldTransform().pos);
    ExpectVectorNear({2.0f, 2.0f, 0.0f}, pRestored->GetWorldVelocity());
    ExpectVectorNear({2.0f, 2.0f, 0.0f}, pRestored->GetLocalVelocity());
    // The flag is not part of the snapshot, so the restored actor starts with true although the
    // saved one was in its second frame.
    EXPECT_TRUE(pRestored->GetIsFirstFrame());
}

TEST_F(ActorTest, DyingTellsTheSubscribersBeforeTheElementGoesToTheGarbage)
{
    TSceneNode* pElement = MakeNode(nullptr, {});
    const uint32_t nElementId = pElement->GetId();
    TActor* pActor = MakeActor(pElement);
    auto* pWatcher = Create<TActorWatcher>();
    auto* pOther = Create<TActorWatcher>();
    pWatcher->m_OnActorDestructed.Subscribe(&pActor->m_DestructedEvent);
    pOther->m_OnActorDestructed.Subscribe(&pActor->m_DestructedEvent);
    // The counts below mean something only if the garbage list starts out empty.
    ASSERT_EQ(0, g_GarbageList.GetCount());

    pActor->Destroy();
    // One entry for each of the two watchers, both with count 0: the element was not yet on the
    // list when the handlers ran.
    const std::vector<std::pair<TActor*, int>> aHeard = {{pActor, 0}, {pActor, 0}};
    EXPECT_EQ(aHeard, TActorWatcher::s_aHeard);
    EXPECT_EQ(1, g_GarbageList.GetCount());
    // Opened after the actor's own death, so it records only what TerminateGarbage destroys: the
    // element, which until then was merely waiting.
    TDestroyLog destroyed;
    TerminateGarbage();
    EXPECT_EQ(std::vector<uint32_t>{nElementId}, destroyed.m_aIds);
}

TEST_F(ActorTest, AnActorWithoutSceneElementReportsOnceAndStaysStill)
{
    TestSupport::ExpectAssertions expect;
    auto* pActor = Create<TActor>();
    pActor->Initialize(false);
    // Several frames, so that a report made in each of them would raise the count above one.
    for (int i = 0; i < 3; ++i) {
        pActor->BeginFrame(0.5f);
        pActor->Update(0.5f);
        pActor->EndFrame(0.5f);
    }
    TMatrix moved;
    pActor->SetLocalTransform(&moved);
    pActor->ResetLocalTransform(&moved);
    EXPECT_EQ(nullptr, pActor->GetWorldTransform());
    EXPECT_EQ(nullptr, pActor->GetLocalTransform());
    ASSERT_EQ(1u, expect.Count()) << expect.Expressions();
    EXPECT_EQ("m_pSceneElement != NULL", expect.Captured()[0].sExpression);
    ExpectVectorNear({0.0f, 0.0f, 0.0f}, pActor->GetWorldVelocity());

    // Its local transform is neither written nor taken from a package.
    EXPECT_EQ(std::string::npos, WrittenProperties(pActor).find("\nLocalTransform"));
    const std::vector<std::string> aErrors =
        ReadProperties(pActor, {TestSupport::ArchiveNode::Value("LocalTransform", "pos 1 2 3"),
                                TestSupport::ArchiveNode::Value("LocalVelocity", "1 2 3")});
    // Only the transform is refused; the velocity after it is still read, as it needs no element.
    ASSERT_EQ(1u, aErrors.size());
    EXPECT_NE(std::string::npos, aErrors[0].find("\"LocalTransform\" is ignored"));
    ExpectVectorNear({1.0f, 2.0f, 3.0f}, pActor->GetLocalVelocity());

    // An element that dies leaves the actor as one without.
    TSceneNode* pElement = MakeNode(nullptr, {});
    TActor* pBound = MakeActor(pElement);
    pElement->Destroy();
    pBound->BeginFrame(0.5f);
    pBound->Update(0.5f);
    // The count goes from one to two, as the second actor makes its own report: the limit of one
    // holds for an actor, not for the whole program.
    EXPECT_EQ(2u, expect.Count());

    // With no element to hand over, the dying actor puts nothing on the garbage list.
    pActor->Destroy();
    EXPECT_EQ(0, g_GarbageList.GetCount());
}

} // namespace
