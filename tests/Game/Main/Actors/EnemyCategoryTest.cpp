// Enemy categories: their derived inverse distance, their check, what packages carry, and the
// spawn of an enemy with its parts: which classes, how they are wired, in which order they are
// initialised, and what a derived category's own parts change.
#include "Game/Main/Actors/EnemyCategory.h"

#include "EnemyFixture.h"
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Main/Actors/BasicShootingController.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/StraightShootingController.h"
#include "Game/Main/SceneElements/SceneBodyOnPlane.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "Support/AssertionCapture.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/ActivityFramework/StateMachine.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceHook.h"
#include "TAV/Sound/SoundSource.h"
#include "Support/UnsetRequired.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// A derived category's own parts, put into the record before the base's preparation, are kept
// and wired like the default ones; only the missing parts are made.
class TStraightShooterCategory : public TGamePlaneEnemyCategory {
    TAV_DECLARE_CLASS(TStraightShooterCategory);

public:
    // The record must really be a TEnemySpawnArgs, since the static_cast below is unchecked. The
    // other part pointers stay untouched here, which is how the base knows to make them.
    void PrepareInstance(TSpawnArgs& args) override
    {
        auto& enemyArgs = static_cast<TEnemySpawnArgs&>(args);
        // Filling the controller has to come before the base call: set afterwards, it would
        // replace a controller the base had already made.
        enemyArgs.out_pShootingController = TStraightShootingController::GetFactory()->CreateInstance(0);
        TGamePlaneEnemyCategory::PrepareInstance(args);
    }
};

TAV_IMPLEMENT_CLASS(TStraightShooterCategory, TGamePlaneEnemyCategory, FACTORY_PRIORITY_DATA, 1);

namespace {


// The instances initialised while it lives, in order.
class InitializeLog final : public TInstanceHook {
public:
    // Registering in the constructor and unregistering in the destructor ties the log to its
    // scope: it must stand before the spawn it watches, and no call can reach it once it has left
    // the stack.
    InitializeLog() : TInstanceHook(0) { Register(); }
    ~InitializeLog() override { Unregister(); }
    // The hook is told of whatever gets initialised, not just an enemy's parts, so a test has to
    // filter the list. The pointers are kept for comparison only; the log owns nothing.
    void OnInitialize(TInstance* pInstance) override { m_aInitialized.push_back(pInstance); }
    void OnDestroy(TInstance*) override {}

    std::vector<TInstance*> m_aInitialized;
};

using EnemyCategoryTest = EnemyTest;

TEST_F(EnemyCategoryTest, TheInverseActivationDistanceFollowsThePropertiesNotTheSetter)
{
    // A category of its own, because the test needs one that has not been initialised yet, with
    // the inverse still at 0.
    auto* pCategory = Create<TEnemyCategory>();
    EXPECT_EQ(0.0f, pCategory->GetInverseGamePlaneActivationDistance()) << "not derived before initialisation";
    pCategory->Initialize(false);
    // The default activation distance is 0.1. The expected value comes from the same float
    // division, so an exact comparison is fair.
    EXPECT_EQ(1.0f / 0.1f, pCategory->GetInverseGamePlaneActivationDistance());

    // 0.5 is stored but the inverse stays at 1 / 0.1 until OnPropertiesChanged derives it again as
    // 1 / 0.5 = 2. Code that tunes a live category must make that call itself.
    pCategory->SetGamePlaneActivationDistance(0.5f);
    EXPECT_EQ(1.0f / 0.1f, pCategory->GetInverseGamePlaneActivationDistance()) << "the setter only stores";
    pCategory->OnPropertiesChanged();
    EXPECT_EQ(2.0f, pCategory->GetInverseGamePlaneActivationDistance());

    // A distance of zero is not special-cased: the float division 1 / 0 gives infinity.
    pCategory->SetGamePlaneActivationDistance(0.0f);
    pCategory->OnPropertiesChanged();
    EXPECT_TRUE(std::isinf(pCategory->GetInverseGamePlaneActivationDistance()));
}

// A derived category inherits what its base cannot work without.
TEST_F(EnemyCategoryTest, AMissingModelSoundOrBulletIsNamedAtLoadEachOnItsOwn)
{
    // The flags say which references are set; pUnset is the list expected for the ones left null,
    // joined by "; ". Its names run BulletCategory, ClumpAsset, ExplosionSound, HitSound, which is
    // not the order of the flags.
    struct Case {
        bool bModel, bExplosion, bHit, bBullets;
        const char* pUnset;
    };
    const Case aCases[] = {
        {false, false, false, false, "BulletCategory; ClumpAsset; ExplosionSound; HitSound"},
        {true, false, true, true, "ExplosionSound"},
        {true, true, false, true, "HitSound"},
        {true, true, true, false, "BulletCategory"},
        {true, true, true, true, ""},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pUnset);
        auto* pCategory = Create<TGamePlaneEnemyCategory>();
        pCategory->SetClumpAsset(c.bModel ? m_pAsset : nullptr);
        pCategory->SetExplosionSound(c.bExplosion ? m_pExplosionTemplate : nullptr);
        pCategory->SetHitSound(c.bHit ? m_pHitTemplate : nullptr);
        pCategory->SetBulletCategory(c.bBullets ? m_pEnemyBullets : nullptr);
        EXPECT_EQ(c.pUnset, TestSupport::UnsetRequired(pCategory));
    }
}

// A category without its bullets spawns enemies that hold their fire. Read from a package, whose
// line named the gap, it and its enemies say nothing more; made in code, each enemy's controller
// reports it as it starts and as it fires.
TEST_F(EnemyCategoryTest, EnemiesOfACategoryWithoutBulletsHoldTheirFireReportedOnlyWhenMadeInCode)
{
    // Cleared once for both passes, which then differ only in the flag given to Initialize.
    m_pCategory->SetBulletCategory(nullptr);
    for (const bool bReadFromPackage : {false, true}) {
        SCOPED_TRACE(bReadFromPackage ? "read from a package" : "made in code");
        // The same category is initialised again in each pass, so its second pass turns it from
        // one made in code into one read from a package.
        m_pCategory->Initialize(bReadFromPackage);
        // The capture has to exist before the spawn, because the first report comes while the
        // controller starts. Being inside the loop, it begins empty for each pass.
        TestSupport::ExpectAssertions expected;
        TEnemyActor* pEnemy = Spawn();
        ASSERT_NE(nullptr, pEnemy);
        pEnemy->GetShootingController()->SetTarget(m_pFighter);
        pEnemy->GetShootingController()->Fire();
        // The whole list is compared, so an extra assertion fails the test as surely as a missing
        // one. The first expression belongs to the controller's start, the second to Fire.
        EXPECT_EQ(bReadFromPackage ? "" : "m_pBulletCategory != NULL; pCategory != NULL", expected.Expressions());
    }
}

TEST_F(EnemyCategoryTest, PackagesCarryTheTuningInOrderButNotTheDerivedInverse)
{
    // The distance is read as 0.25, and after the explicit OnPropertiesChanged the inverse must be
    // 1 / 0.25 = 4.
    const std::vector<std::string> aErrors = ReadProperties(
        m_pCategory, {TestSupport::ArchiveNode::Value("Health", "3"), TestSupport::ArchiveNode::Value("ShotInterval", "2.5"),
                      TestSupport::ArchiveNode::Value("GamePlaneActivationDistance", "0.25")});
    EXPECT_TRUE(aErrors.empty());
    m_pCategory->OnPropertiesChanged();
    EXPECT_EQ(3.0f, m_pCategory->GetHealth());
    EXPECT_EQ(2.5f, m_pCategory->GetShotInterval());
    EXPECT_EQ(4.0f, m_pCategory->GetInverseGamePlaneActivationDistance());

    const std::string sWritten = WrittenProperties(m_pCategory);
    // This also guards the loop below: the inverse's name ends in GamePlaneActivationDistance, so
    // if it were written, the search for the plain name could land inside it.
    EXPECT_EQ(std::string::npos, sWritten.find("InverseGamePlaneActivationDistance"));
    // Each search starts at the previous hit, so a property written too early is not found and the
    // order is checked along with the presence.
    size_t nAt = 0;
    for (const char* pName : {"Health", "Impact", "CollisionRadius", "BulletCategory", "ClumpAsset", "ExplosionSound",
                              "HitSound", "GamePlaneActivationDistance", "HitDisplayTime", "BlinkTime",
                              "MinShootingDistanceToFighter", "FirstShotDelay", "FirstShotDelayRand", "ShotInterval",
                              "ShotIntervalRand"}) {
        SCOPED_TRACE(pName);
        // The "=" keeps a name from matching a longer one that starts with it: "ShotInterval="
        // cannot match ShotIntervalRand.
        const size_t nNext = sWritten.find(std::string(pName) + "=", nAt);
        // This has to stop the test: carrying npos on as the next start would make every later
        // search fail too and hide which name was missing.
        ASSERT_NE(std::string::npos, nNext);
        nAt = nNext;
    }
}

// Every part of the right class, wired to the others and to the category, as the spawn leaves it.
TEST_F(EnemyCategoryTest, ASpawnWiresTheEnemyAndItsParts)
{
    // Set before the spawn, because the enemy takes its health and impact from the category then;
    // the values 3 and 0.5 are looked for on the enemy further down.
    m_pCategory->SetHealth(3.0f);
    m_pCategory->SetImpact(0.5f);
    TEnemyActor* pEnemy = Spawn();
    ASSERT_NE(nullptr, pEnemy);
    const TEnemySpawnArgs& args = *m_pArgs;
    EXPECT_EQ(pEnemy, args.out_pInstance);

    // Cast gives null for an instance of another class, so each cast followed by ASSERT_NE checks
    // the part's class as well as its presence.
    auto* pBody = Cast<TSceneBodyOnPlane>(args.out_pBody);
    ASSERT_NE(nullptr, pBody);
    EXPECT_EQ(m_pRoot, pBody->GetRoot());
    EXPECT_EQ(m_pPlane->GetSceneElement(), pBody->GetParent());
    EXPECT_EQ(m_pAsset, pBody->GetClumpAsset());
    EXPECT_NE(nullptr, pBody->GetRpClump()) << "initialised";
    EXPECT_EQ(0.05f, pBody->GetCollisionSphereRadius()) << "the category's radius, not the body's own default";

    auto* pSphere = Cast<TSphereCollisionObject>(args.out_pCollisionObject);
    ASSERT_NE(nullptr, pSphere);
    EXPECT_EQ(0.05f, pSphere->GetRadius());
    EXPECT_EQ(pEnemy, pSphere->GetObserver()) << "the enemy observes its sphere";

    auto* pController = Cast<TBasicShootingController>(args.out_pShootingController);
    ASSERT_NE(nullptr, pController);
    EXPECT_EQ(pEnemy, pController->GetEmitter());
    EXPECT_EQ(m_pEnemyBullets, pController->GetBulletCategory());
    // The link runs from the machine to the controller: the machine has the controller as parent
    // activity, message receiver and state object, while the controller's own machine pointer
    // stays null.
    EXPECT_EQ(nullptr, pController->GetStateMachine()) << "the spawn does not name the machine";

    auto* pMachine = Cast<TStateMachine>(args.out_pStateMachine);
    ASSERT_NE(nullptr, pMachine);
    EXPECT_EQ(pController, pMachine->GetParentActivity());
    // Comparing the whole child list shows that the machine is there and that the controller runs
    // nothing else.
    EXPECT_EQ(std::vector<TActivity*>{pMachine}, ChildrenOf(pController));
    EXPECT_EQ(static_cast<IMessageReceiver*>(pController), pMachine->GetMessageReceiver());
    EXPECT_EQ(pController, pMachine->GetStateMachineInfo().pObject);
    EXPECT_NE(GLOBAL_STATE, pMachine->GetStateMachineInfo().nCurrentState) << "entered the controller's first state";

    auto* pExplosionSound = Cast<TSoundSource>(args.out_pExplosionSoundSource);
    auto* pHitSound = Cast<TSoundSource>(args.out_pHitSoundSource);
    ASSERT_NE(nullptr, pExplosionSound);
    ASSERT_NE(nullptr, pHitSound);
    // Both sounds have the same class, so one source used twice would pass the casts; this and the
    // two templates tell them apart.
    EXPECT_NE(pExplosionSound, pHitSound);
    EXPECT_EQ(m_pExplosionTemplate, pExplosionSound->GetSSTemplate());
    EXPECT_EQ(m_pHitTemplate, pHitSound->GetSSTemplate());

    EXPECT_EQ(m_pCategory, pEnemy->GetEnemyCategory());
    EXPECT_EQ(3.0f, pEnemy->GetHealth());
    EXPECT_EQ(0.5f, pEnemy->GetImpact());
    EXPECT_EQ(m_pLevel, pEnemy->GetParentActivity());
    EXPECT_EQ(pEnemy, ChildrenOf(m_pLevel).back()) << "the level runs the enemy";
    EXPECT_EQ(pBody, pEnemy->GetSceneElement());
    EXPECT_EQ(pSphere, pEnemy->GetCollisionObject());
    EXPECT_EQ(pController, pEnemy->GetShootingController());
    EXPECT_EQ(pExplosionSound, pEnemy->GetExplosionSoundSource());
    EXPECT_EQ(pHitSound, pEnemy->GetHitSoundSource());
    EXPECT_EQ(nullptr, pEnemy->GetPickupSpawner());
    EXPECT_EQ(OWNERSHIP_Owned, pController->GetOwnership());
    EXPECT_EQ(OWNERSHIP_Owned, pHitSound->GetOwnership());
}

TEST_F(EnemyCategoryTest, PartsAreInitialisedSphereSoundsBodyControllerMachineThenTheEnemy)
{
    InitializeLog log;
    Spawn();
    const TEnemySpawnArgs& args = *m_pArgs;
    // The enemy comes last, so its own initialisation can count on parts that are already
    // initialised.
    const std::vector<TInstance*> aExpected = {args.out_pCollisionObject, args.out_pExplosionSoundSource,
                                               args.out_pHitSoundSource,  args.out_pBody,
                                               args.out_pShootingController, args.out_pStateMachine,
                                               args.out_pInstance};
    std::vector<TInstance*> aParts;
    for (TInstance* pInstance : log.m_aInitialized)
        for (TInstance* pPart : aExpected)
            if (pInstance == pPart)
                aParts.push_back(pInstance);
    // The filter keeps the log's order and its repeats, so a part initialised twice, skipped or
    // out of turn makes the lists differ.
    EXPECT_EQ(aExpected, aParts);
}

TEST_F(EnemyCategoryTest, APlainCategoryGivesAPlainBody)
{
    m_pCategory = MakeCategory<TGamePlaneEnemyCategory>();
    auto* pPlain = MakeCategory<TEnemyCategory>();
    ASSERT_TRUE(Spawn() != nullptr);
    auto* pEnemy = Cast<TEnemyActor>(pPlain->Spawn(*m_pArgs));
    ASSERT_NE(nullptr, pEnemy);
    // A null cast alone could also mean that there is no body; the next line shows there is one,
    // of the plain class.
    EXPECT_EQ(nullptr, Cast<TSceneBodyOnPlane>(m_pArgs->out_pBody));
    EXPECT_NE(nullptr, Cast<TSceneBody>(m_pArgs->out_pBody));
}

TEST_F(EnemyCategoryTest, OneRecordServesSeveralSpawnsKeepingItsInputs)
{
    TEnemyActor* pFirst = Spawn();
    // Saved now because the next spawn overwrites the record's out pointers.
    TInstance* pFirstBody = m_pArgs->out_pBody;
    TEnemyActor* pSecond = Spawn();
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    EXPECT_NE(pFirst, pSecond);
    EXPECT_NE(pFirstBody, m_pArgs->out_pBody);
    EXPECT_NE(pFirst->GetShootingController(), pSecond->GetShootingController());
    EXPECT_EQ(m_pPlane->GetSceneElement(), m_pArgs->in_pParentElement);
    EXPECT_EQ(m_pLevel, m_pArgs->in_pParentActivity);
    EXPECT_EQ(pFirstBody, pFirst->GetSceneElement()) << "the first enemy keeps its own parts";

    // Reset clears what a spawn put out but leaves the inputs, which is what lets one record be
    // used again and again.
    m_pArgs->Reset();
    EXPECT_EQ(nullptr, m_pArgs->out_pInstance);
    EXPECT_EQ(nullptr, m_pArgs->out_pBody);
    EXPECT_EQ(nullptr, m_pArgs->out_pStateMachine);
    EXPECT_EQ(m_pLevel, m_pArgs->in_pParentActivity);
}

TEST_F(EnemyCategoryTest, PartsPutInByADerivedCategoryAreKeptAndWired)
{
    auto* pEnemy = Cast<TEnemyActor>(MakeCategory<TStraightShooterCategory>()->Spawn(*m_pArgs));
    ASSERT_NE(nullptr, pEnemy);
    auto* pController = Cast<TStraightShootingController>(pEnemy->GetShootingController());
    ASSERT_NE(nullptr, pController);
    EXPECT_EQ(pEnemy, pController->GetEmitter());
    // The category supplied only a controller, so this body is one the base made for the missing
    // part.
    EXPECT_NE(nullptr, Cast<TSceneBodyOnPlane>(pEnemy->GetSceneElement()));
}

TEST_F(EnemyCategoryTest, APartOfTheWrongClassStopsTheSpawnWithTheCastsAssertion)
{
    // A valid instance, but no scene body: preparation keeps it because the slot is filled, and
    // the setup's cast then fails on it.
    auto* pNotABody = Create<TSphereCollisionObject>();
    m_pArgs->Reset();
    m_pArgs->out_pBody = pNotABody;
    // As a derived category would leave it: Spawn resets the record, so the steps run by hand.
    TestSupport::ExpectAssertions expected;
    m_pCategory->PrepareInstance(*m_pArgs);
    m_pCategory->SetUpInstance(*m_pArgs);
    EXPECT_TRUE(expected.Saw("pTarget != NULL")) << expected.Expressions();
    EXPECT_EQ(pNotABody, m_pArgs->out_pBody);
    auto* pEnemy = Cast<TEnemyActor>(m_pArgs->out_pInstance);
    ASSERT_NE(nullptr, pEnemy);
    EXPECT_EQ(nullptr, pEnemy->GetEnemyCategory()) << "nothing was wired";
    // The half-made parts go; their sound sources, never given a template, say so as they leave.
    for (TInstance* pPart : {m_pArgs->out_pInstance, m_pArgs->out_pBody, m_pArgs->out_pCollisionObject,
                             m_pArgs->out_pShootingController, m_pArgs->out_pExplosionSoundSource,
                             m_pArgs->out_pHitSoundSource, m_pArgs->out_pStateMachine})
        MarkAsGarbage(pPart);
    // Run while the capture is still alive, so that the sound sources' complaints are caught by
    // it.
    TerminateGarbage();
}

} // namespace
