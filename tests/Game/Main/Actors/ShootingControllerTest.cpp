// What every shooting AI shares: the shot it fires into a homing or a straight bullet's record,
// a shot refused without emitter, target or category, the target dropped at its death, and the
// straight controller that aims and never fires.
#include "Game/Main/Actors/ShootingController.h"

#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Main/Actors/StraightShootingController.h"
#include "Game/Main/Application/GameEventLog.h"
#include "ShootingFixture.h"
#include "Support/AssertionCapture.h"
#include "Support/MatrixExpectations.h"
#include "TAV/ActivityFramework/StateMachine.h"
#include "TAV/Core/Garbage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using TestSupport::ExpectVectorNear;

// The frame time used throughout; in the aiming test ten such frames at each place add up to 5.0.
constexpr float SHOOTING_FRAME = 0.5f;

using ShootingControllerTest = ShootingTest;

// A homing shot is parented to the scene root, so its Transform is in world space, while SourcePos
// and TargetPos are given in the plane's frame. The checks cover both frames.
TEST_F(ShootingControllerTest, AHomingShotStartsAtTheEmitterAndFliesToWhereTheTargetWas)
{
    // The plane away from the origin, so that the enemy's world and local places differ.
    MoveTo(m_pPlane, {0.0f, 0.0f, 10.0f});
    MoveTo(m_pFighter, {-0.25f, 0.5f, 0.0f});
    // Spawn already supplies the emitter and the bullet category, so a target is all that is left
    // to set before firing.
    auto* pController = Spawn<TStraightShootingController>();
    pController->SetTarget(m_pFighter);
    // Compared as a difference, so shots counted before this point do not matter.
    const uint32_t nShotsBefore = GetGameEventSummary().GetCount(EGameEvent::EnemyShotFired);
    pController->Fire();

    ASSERT_EQ(1u, m_pBullets->m_aShots.size());
    EXPECT_EQ(nShotsBefore + 1, GetGameEventSummary().GetCount(EGameEvent::EnemyShotFired)) << "the shot is counted";
    const TRecordedShot& shot = m_pBullets->m_aShots[0];
    EXPECT_EQ(m_pApplication->GetSceneRoot(), shot.pParentSceneElement);
    EXPECT_EQ(m_pLevel, shot.pParentActivity);
    // The emitter's z of 0.05 in the plane's frame plus the plane's own 10 gives 10.05. The
    // tolerance leaves room for rounding in the transform; the two local places below must match
    // exactly.
    ExpectVectorNear({0.5f, 0.25f, 10.05f}, shot.Transform.pos, 1e-5f);
    ExpectVectorNear({-0.25f, 0.5f, 0.0f}, shot.TargetPos, 0.0f);
    ExpectVectorNear({0.5f, 0.25f, 0.05f}, shot.SourcePos, 0.0f);
    EXPECT_EQ(nullptr, shot.pTarget) << "the bullet does not follow the fighter";
}

// A straight shot is parented to the plane's node instead of the scene root, so its Transform is
// in the plane's frame, and its aim is checked as a unit Direction.
TEST_F(ShootingControllerTest, AStraightShotFliesUnderThePlaneFromTheEmitterTowardsTheTarget)
{
    MoveTo(m_pPlane, {0.0f, 0.0f, 10.0f});
    // Directly below the emitter: (0.5, -0.75, 0.05) minus (0.5, 0.25, 0.05) is (0, -1, 0), which
    // already has length 1.
    MoveTo(m_pFighter, {0.5f, -0.75f, 0.05f});
    auto* pStraight = Create<TRecordingStraightCategory>();
    auto* pController = Spawn<TStraightShootingController>();
    pController->SetBulletCategory(pStraight);
    pController->SetTarget(m_pFighter);
    pController->Fire();

    ASSERT_EQ(1u, pStraight->m_aShots.size());
    const TRecordedShot& shot = pStraight->m_aShots[0];
    EXPECT_EQ(m_pPlane->GetSceneNode(), shot.pParentSceneElement);
    EXPECT_EQ(m_pLevel, shot.pParentActivity);
    // The plane's z of 10 must not show up here; it would be applied twice under the plane's node.
    ExpectVectorNear({0.5f, 0.25f, 0.05f}, shot.Transform.pos, 0.0f);
    ExpectVectorNear({0.0f, 0.0f, 0.0f}, shot.BaseVelocity, 0.0f);
    ExpectVectorNear({0.0f, -1.0f, 0.0f}, shot.Direction, 1e-6f);
}

// The emitter is not a child of the plane here, so its place has to be brought from world space
// into the plane's frame, undoing both the offset and the turn.
TEST_F(ShootingControllerTest, AnEnemyStandingInTheLevelFiresFromItsPlaceInThePlanesFrame)
{
    // The plane a quarter turn round y and away from the origin; the enemy hangs in the level.
    TMatrix planePlace;
    const RwV3d vUp{0.0f, 1.0f, 0.0f};
    RwMatrixRotate(&planePlace, &vUp, 90.0f, rwCOMBINEREPLACE);
    planePlace.pos = {0.0f, 0.0f, 10.0f};
    m_pPlane->SetLocalTransform(&planePlace);
    // Reparented before the move, so that the coordinates given next are the level's and not the
    // turned plane's.
    m_pApplication->GetSceneRoot()->AddChild(m_pEnemy->GetSceneElement(), true);
    MoveTo(m_pEnemy, {3.0f, 2.0f, 10.0f});
    auto* pStraight = Create<TRecordingStraightCategory>();
    // One shot through each kind of category, to show that both take the emitter's place by the
    // same conversion.
    TBulletCategory* const aCategories[] = {m_pBullets, pStraight};
    for (TBulletCategory* pCategory : aCategories) {
        auto* pController = Spawn<TStraightShootingController>();
        pController->SetBulletCategory(pCategory);
        pController->SetTarget(m_pFighter);
        pController->Fire();
    }

    // 3 units along the world's x are 3 units along the plane's at axis.
    ASSERT_EQ(1u, m_pBullets->m_aShots.size());
    // World (3, 2, 10) less the plane's (0, 0, 10) leaves (3, 2, 0); undoing the quarter turn
    // carries the 3 from x to z, giving (0, 2, 3).
    ExpectVectorNear({0.0f, 2.0f, 3.0f}, m_pBullets->m_aShots[0].SourcePos, 1e-5f);
    ExpectVectorNear({3.0f, 2.0f, 10.0f}, m_pBullets->m_aShots[0].Transform.pos, 1e-5f);
    ASSERT_EQ(1u, pStraight->m_aShots.size());
    ExpectVectorNear({0.0f, 2.0f, 3.0f}, pStraight->m_aShots[0].Transform.pos, 1e-5f);
    // The fighter is at the plane's origin, so the aim is (0, -2, -3) divided by the root of 13,
    // roughly (0, -0.555, -0.832).
    const float fLength = std::sqrt(4.0f + 9.0f);
    ExpectVectorNear({0.0f, -2.0f / fLength, -3.0f / fLength}, pStraight->m_aShots[0].Direction, 1e-5f);
}

TEST_F(ShootingControllerTest, AShotWithoutEmitterTargetOrCategoryAssertsAndFiresNothing)
{
    auto* pController = Spawn<TStraightShootingController>();
    {
        // Each block has its own capture, so the text compared comes from that one Fire alone.
        TestSupport::ExpectAssertions assertions;
        pController->Fire();
        EXPECT_EQ("m_pSubject != NULL && m_pSubject != TAV_INVALID_PTR", assertions.Expressions()) << "no target";
    }
    pController->SetTarget(m_pFighter);
    pController->SetBulletCategory(nullptr);
    {
        TestSupport::ExpectAssertions assertions;
        pController->Fire();
        EXPECT_EQ("pCategory != NULL", assertions.Expressions());
    }
    pController->SetEmitter(nullptr);
    {
        TestSupport::ExpectAssertions assertions;
        pController->Fire();
        // The category is still null from the step before, so this looks for the emitter's
        // assertion among those captured instead of comparing the whole text.
        EXPECT_TRUE(assertions.Saw("m_pSubject != NULL && m_pSubject != TAV_INVALID_PTR")) << "no emitter";
    }
    EXPECT_TRUE(m_pBullets->m_aShots.empty());

    auto* pWithout = Create<TStraightShootingController>();
    TestSupport::ExpectAssertions assertions;
    // Initialised with false, a controller lacking a category asserts at once, before any shot.
    pWithout->Initialize(false);
    EXPECT_EQ("m_pBulletCategory != NULL", assertions.Expressions());
}

// An emitter or category that a package left unset was named at load: the controller holds its
// fire without an assertion.
TEST_F(ShootingControllerTest, AShotWithoutTheEmitterOrCategoryAPackageLeftUnsetFiresNothingQuietly)
{
    // No category is set in either pass: the first has just the emitter, the second has neither.
    for (const bool bWithEmitter : {true, false}) {
        SCOPED_TRACE(bWithEmitter ? "no category" : "no emitter");
        auto* pController = Create<TStraightShootingController>();
        pController->SetTarget(m_pFighter);
        if (bWithEmitter)
            pController->SetEmitter(m_pEnemy);
        pController->Initialize(true);
        // Capturing starts after Initialize, so the empty text speaks for Fire only.
        TestSupport::ExpectAssertions assertions;
        pController->Fire();
        EXPECT_EQ("", assertions.Expressions());
    }
    EXPECT_TRUE(m_pBullets->m_aShots.empty());
}

// SetTarget alone sets up the watch on the target's death; the controllers created directly below
// are never initialised. Setting a new target must end the watch on the old one, or the old one's
// death would clear the new target.
TEST_F(ShootingControllerTest, TheTargetIsDroppedWhenItDiesAndOnlyTheLastTargetIsWatched)
{
    auto* pController = Spawn<TStraightShootingController>();
    auto* pFormer = Create<TFighterActor>();
    pController->SetTarget(pFormer);
    pController->SetTarget(m_pFighter);
    MarkAsGarbage(pFormer);
    TerminateGarbage();
    EXPECT_EQ(m_pFighter, pController->GetTarget()) << "the former target's death is no concern";
    MarkAsGarbage(m_pFighter);
    TerminateGarbage();
    EXPECT_EQ(nullptr, pController->GetTarget());

    // A controller that dies first leaves nothing behind in its target's event.
    auto* pOther = Create<TFighterActor>();
    // There is no value to check here: a subscription left behind would reach the destroyed
    // controller when pOther dies.
    auto* pGone = Create<TStraightShootingController>();
    pGone->SetTarget(pOther);
    MarkAsGarbage(pGone);
    TerminateGarbage();
    MarkAsGarbage(pOther);
    TerminateGarbage();
}

TEST_F(ShootingControllerTest, AStraightControllerAimsAndNeverFires)
{
    auto* pController = Spawn<TStraightShootingController>();
    pController->SetTarget(m_pFighter);
    for (ShootingTest::EPlace ePlace :
         {ShootingTest::EPlace::ON_PLANE, ShootingTest::EPlace::TOO_CLOSE, ShootingTest::EPlace::OFF_PLANE}) {
        Place(ePlace);
        for (int i = 0; i < 10; ++i)
            Frame(SHOOTING_FRAME);
    }
    EXPECT_EQ(ID_StraightShootingController_Aiming, State());
    EXPECT_TRUE(m_pBullets->m_aShots.empty());

    // Only entry and update in Aiming, and the first entry, are its own.
    struct Case {
        uint32_t nState;
        uint32_t nMessage;
        bool bHandled;
    };
    // The handler is called directly with a hand-made state, so each row stands apart from the
    // state the machine reached above. The result tells whether the controller handled the message
    // itself.
    const Case aCases[] = {
        {GLOBAL_STATE, MSG_Entry, true},
        {GLOBAL_STATE, MSG_Update, false},
        {ID_StraightShootingController_Aiming, MSG_Entry, true},
        {ID_StraightShootingController_Aiming, MSG_Update, true},
        {ID_StraightShootingController_Aiming, MSG_Exit, false},
        {ID_StraightShootingController_Shooting, MSG_Update, false},
    };
    // The message takes the address of the frame time, so it needs a variable that outlives the
    // message.
    float fFrameTime = SHOOTING_FRAME;
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.nState << " message " << c.nMessage);
        TStateMachineInfo info;
        info.nCurrentState = c.nState;
        const TMessage message(c.nMessage, nullptr, nullptr, &fFrameTime);
        EXPECT_EQ(c.bHandled, pController->HandleStateEvent(m_pMachine, &info, &message));
    }
}

// Here the machine is assigned before initialisation, and the controller must connect its handler
// to that machine.
TEST_F(ShootingControllerTest, AStateMachineNamedByDataRunsTheControllersHandler)
{
    auto* pController = Create<TStraightShootingController>();
    auto* pMachine = Create<TStateMachine>();
    pMachine->SetParentActivity(pController);
    pController->SetStateMachine(pMachine);
    pController->SetBulletCategory(m_pBullets);
    // As a package initialises them: the machine first, still without a handler.
    pMachine->Initialize(true);
    pController->Initialize(true);
    // Only the controller is updated, with neither target nor emitter set; one update must be
    // enough for the machine to stand in Aiming.
    pController->Update(SHOOTING_FRAME);
    EXPECT_EQ(ID_StraightShootingController_Aiming, pMachine->GetStateMachineInfo().nCurrentState);
}

} // namespace
