// The fighter's phases: enabled or sitting out, the protected blinking after a revive, the dead
// timer, its collision set-up for the plane, what kills it and what it collects, its deaths and
// lives, and what its packages carry.
#include "Game/Main/Actors/FighterActor.h"

#include "FighterFixture.h"
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/EnemyCategory.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/HomingBulletActor.h"
#include "Game/Main/Actors/PickupActor.h"
#include "Game/Main/Actors/PickupCategory.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/GameEventLog.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/Core/Garbage.h"

#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

// An enemy that only records that it was asked to explode, and goes as an exploded enemy goes.
class TRecordingEnemy : public TEnemyActor {
    TAV_DECLARE_CLASS(TRecordingEnemy);

public:
    void Explode() override
    {
        ++m_nExplosions;
        // Marking does not destroy the object at once. It stays readable until TerminateGarbage
        // runs, so a test can still read m_nExplosions right after the death that set it off.
        MarkAsGarbage(this);
    }
    int m_nExplosions = 0;
};

TAV_IMPLEMENT_CLASS(TRecordingEnemy, TEnemyActor, FACTORY_PRIORITY_ACTOR, 1);

namespace {

// Public, so that tables of cases can reach the fixture.
class FighterActorTest : public FighterTest {
public:
    using FighterTest::MakeFighter;

    // A fighter past its protected phase: alive, hit and firing.
    TFighterActor* MakeActiveFighter()
    {
        // The fighter comes from the fixture, so m_pBody and m_pSphere now belong to it, until the
        // next fighter is made.
        TFighterActor* pFighter = MakeFighter(true);
        // The whole hit display time passes in a single step, which ends the protected phase
        // without running frames. The expectation below stops a test from going on unnoticed with
        // a fighter that ignores contacts.
        pFighter->UpdateHitTimers(pFighter->GetHitDisplayTime());
        EXPECT_TRUE(pFighter->GetIsCollision());
        return pFighter;
    }

    // A collision object reported by the observer.
    TCollisionObject* ObjectOf(ICollisionObserver* pObserver)
    {
        // The sphere gets no radius or position: the tests hand it straight to OnCollision, so no
        // overlap is ever computed. A null observer is allowed and is itself a case in one of the
        // tests.
        auto* pSphere = Create<TSphereCollisionObject>();
        pSphere->SetObserver(pObserver);
        return pSphere;
    }

    TCollisionObject* Bullet(bool bFighterBullet)
    {
        auto* pCategory = Create<TBulletCategory>();
        // The side that fired is stored in the category and not in the bullet, so each bullet gets
        // a category of its own.
        pCategory->SetIsFighterBullet(bFighterBullet);
        auto* pBullet = Create<THomingBulletActor>();
        pBullet->SetBulletCategory(pCategory);
        return ObjectOf(pBullet);
    }

    // Without a running game plane an enemy stands at distance 0: on the plane when its category
    // says how near that is, never without a category.
    TCollisionObject* Enemy(bool bOnPlane)
    {
        auto* pEnemy = Create<TEnemyActor>();
        auto* pNode = Create<TSceneNode>();
        pNode->Initialize(false);
        pEnemy->SetSceneElement(pNode);
        // The category alone makes the difference between the two kinds of enemy: both have the
        // same kind of scene node, and neither is moved.
        if (bOnPlane)
            pEnemy->SetEnemyCategory(Create<TEnemyCategory>());
        return ObjectOf(pEnemy);
    }

    // Returns the pickup itself and not a collision object, unlike Bullet and Enemy, so that a
    // test can watch whether it is destroyed. Callers wrap it with ObjectOf. A null name gives a
    // pickup without a category.
    TPickupActor* Pickup(const char* pCategory)
    {
        auto* pPickup = Create<TPickupActor>();
        if (pCategory != nullptr) {
            auto* pPickupCategory = Create<TPickupCategory>();
            // The fighter tells the kinds of pickup apart by this id, so the names in the test
            // tables must match the ones it compares with.
            pPickupCategory->SetId(StaticNameId(pCategory));
            pPickup->SetPickupCategory(pPickupCategory);
        }
        return pPickup;
    }

    static bool IsDead(const TFighterActor* pFighter) { return !pFighter->GetIsAlive(); }

    // The fixture's explosion sound has no sample: playing it is reported, which shows that it
    // played.
    static bool PlayedExplosion(const TestSupport::ExpectAssertions& expected) { return expected.Saw("pSample != NULL"); }
};

TEST_F(FighterActorTest, AnEnabledFighterStartsProtectedAndADisabledOneSitsOut)
{
    // The explosion sound is never handed to the fighter. That the fighter holds the same object
    // shows that it found the sound by itself while being initialised.
    TFighterActor* pFighter = MakeFighter(true);
    EXPECT_EQ(m_pExplosionSound, pFighter->GetExplosionSound());
    EXPECT_TRUE(pFighter->GetIsAlive());
    EXPECT_TRUE(pFighter->GetIsInputControlled());
    EXPECT_FALSE(pFighter->GetIsCollision());
    EXPECT_FALSE(pFighter->GetIsFiring());
    EXPECT_EQ(0.0f, pFighter->GetCurHitTime());
    EXPECT_TRUE(m_pBody->GetVisible());
    EXPECT_TRUE(m_pSphere->GetEnabled());

    // From here on m_pBody and m_pSphere are those of the idle fighter, so the checks on the first
    // one have to come before this line.
    TFighterActor* pIdle = MakeFighter(false);
    EXPECT_FALSE(pIdle->GetIsAlive()) << "never revived";
    EXPECT_FALSE(m_pBody->GetVisible());
    EXPECT_FALSE(m_pSphere->GetEnabled());
    Frame(pIdle, 0.5f);
    // The two frames add up to 1.1 s, more than the dead time of 1 s, so a timer that ran while
    // disabled would have revived the fighter by now.
    Frame(pIdle, 0.6f);
    EXPECT_FALSE(pIdle->GetIsAlive()) << "the dead timer stands still while disabled";
}

TEST_F(FighterActorTest, EnablingSwitchesTheBodyAndTheCollisionObject)
{
    TFighterActor* pFighter = MakeFighter(true);
    pFighter->SetIsEnabled(false);
    EXPECT_FALSE(pFighter->GetIsEnabled());
    EXPECT_FALSE(m_pBody->GetVisible());
    EXPECT_FALSE(m_pSphere->GetEnabled());
    // Enabling again must restore both parts. A fighter left visible without its collision object
    // could not be hit, and the reverse would be hit unseen.
    pFighter->SetIsEnabled(true);
    EXPECT_TRUE(m_pBody->GetVisible());
    EXPECT_TRUE(m_pSphere->GetEnabled());
}

TEST_F(FighterActorTest, TheProtectedPhaseBlinksAtMostOncePerFrameAndEndsVisibleAndActive)
{
    struct Case {
        float fFrameTime;
        // Visibility after each frame; the phase of 0.5 s ends within the frames listed.
        std::vector<bool> aVisible;
    };
    // A blink time of 0.04 s fits both rows. With frames of 0.025 s the gathered time goes 0.025,
    // then 0.05, which toggles and leaves 0.01, then 0.035, then 0.06, which toggles and leaves
    // 0.02, then 0.045, which toggles again. Dropping the rest at a toggle would lose the one in
    // the fifth frame.
    const Case aCases[] = {
        // Longer frames than the blink time: one toggle per frame, never two.
        {0.1f, {false, true, false, true}},
        // Shorter frames: a toggle once the blink time has gathered, the rest carried over.
        {0.025f, {true, false, false, true, false}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.fFrameTime);
        // A new fighter for each case starts visible and with empty timers, so the first toggle
        // always hides it.
        TFighterActor* pFighter = MakeFighter(true);
        for (size_t i = 0; i < c.aVisible.size(); ++i) {
            pFighter->UpdateHitTimers(c.fFrameTime);
            EXPECT_EQ(c.aVisible[i], m_pBody->GetVisible()) << "frame " << i;
            EXPECT_FALSE(pFighter->GetIsCollision());
        }
        // Runs out what is left of the phase, from 0.4 s in the first case and 0.125 s in the
        // second. The number of toggles on the way may be odd, so the check that follows shows
        // that the end of the phase forces the body visible.
        while (pFighter->GetCurHitTime() < pFighter->GetHitDisplayTime())
            pFighter->UpdateHitTimers(c.fFrameTime);
        EXPECT_TRUE(m_pBody->GetVisible()) << "shown at the end of the phase";
        EXPECT_TRUE(pFighter->GetIsCollision());
        EXPECT_TRUE(pFighter->GetIsFiring());
        EXPECT_EQ(0.0f, pFighter->GetCurBlinkTime());
    }
}

TEST_F(FighterActorTest, ADeadFighterRevivesOnlyOnceItsTimeExceedsTheDeadTime)
{
    TFighterActor* pFighter = MakeFighter(true);
    // One blink, then the protected phase is over.
    Frame(pFighter, 0.25f);
    // Two frames of 0.25 s make up exactly the protected phase of 0.5 s. The first one toggles to
    // hidden and the second ends the phase, which shows the body but leaves the toggle at false.
    // The last expectation of this test depends on that.
    Frame(pFighter, 0.25f);
    ASSERT_TRUE(pFighter->GetIsCollision());
    ASSERT_FALSE(pFighter->GetVisibilityToggle());
    // As a death leaves it: down, hidden by the next hit-timer step.
    pFighter->SetIsAlive(false);
    pFighter->SetHealth(0.0f);
    pFighter->SetIsInputControlled(false);
    // The dead time is counted up from here, so it has to start at 0 for the frame counts below to
    // hold.
    pFighter->SetCurDeadTime(0.0f);

    // Four times 0.25 is exactly 1.0 in binary floating point, so the timer lands on the dead time
    // itself. Steps of 0.1 would miss it by a rounding error and could not test the boundary.
    for (int i = 0; i < 4; ++i)
        Frame(pFighter, 0.25f);
    EXPECT_EQ(1.0f, pFighter->GetCurDeadTime());
    EXPECT_FALSE(pFighter->GetIsAlive()) << "equal to the dead time is not beyond it";
    EXPECT_FALSE(m_pBody->GetVisible());
    EXPECT_FALSE(pFighter->GetIsCollision());

    // The fifth frame brings the timer to 1.25 s, beyond the dead time. The revived fighter also
    // blinks once within this frame: the toggle goes from false to true, so the body is visible.
    Frame(pFighter, 0.25f);
    EXPECT_TRUE(pFighter->GetIsAlive());
    EXPECT_EQ(1.0f, pFighter->GetHealth());
    EXPECT_TRUE(pFighter->GetIsInputControlled());
    EXPECT_FALSE(pFighter->GetIsCollision()) << "protected again";
    EXPECT_TRUE(m_pBody->GetVisible()) << "the toggle goes on from where the last protected phase left it";
}

TEST_F(FighterActorTest, OnlyAnEnabledObjectIsSetUpForTheFramesCollisionPass)
{
    TFighterActor* pFighter = MakeFighter(true);
    pFighter->SetupCollisionForSimulation();
    EXPECT_TRUE(m_pSphere->GetIsSetupForSimulation());

    // The flag is still set from the first call. Without clearing it the check below would fail
    // even if the disabled fighter left the sphere alone.
    m_pSphere->SetIsSetupForSimulation(false);
    pFighter->SetIsEnabled(false);
    pFighter->SetupCollisionForSimulation();
    EXPECT_FALSE(m_pSphere->GetIsSetupForSimulation());
}

TEST_F(FighterActorTest, AMissingExplosionSoundIsReported)
{
    // The capture has to exist before the fighter is made, because the missing sound is reported
    // during the initialisation inside MakeFighter.
    TestSupport::ExpectAssertions expected;
    TFighterActor* pFighter = MakeFighter(true, {0.0f, 0.0f, 0.0f}, false);
    EXPECT_TRUE(expected.Saw("m_pExplosionSound != NULL")) << expected.Expressions();
    EXPECT_EQ(nullptr, pFighter->GetExplosionSound());
}

TEST_F(FighterActorTest, EnemyBulletsEnemiesOnThePlaneAndContactsWithoutObjectKill)
{
    struct Case {
        const char* pName;
        std::function<TCollisionObject*(FighterActorTest*)> fnOther;
        bool bDies;
    };
    // The cases are functions and not ready objects, so that each other party is made only when
    // its case runs, after the fighter under test.
    const Case aCases[] = {
        {"a contact without another object", [](FighterActorTest*) { return nullptr; }, true},
        {"an enemy bullet", [](FighterActorTest* pTest) { return pTest->Bullet(false); }, true},
        {"a fighter bullet", [](FighterActorTest* pTest) { return pTest->Bullet(true); }, false},
        {"an enemy on the game plane", [](FighterActorTest* pTest) { return pTest->Enemy(true); }, true},
        {"an enemy off the plane", [](FighterActorTest* pTest) { return pTest->Enemy(false); }, false},
        {"another fighter",
         [](FighterActorTest* pTest) { return pTest->ObjectOf(pTest->MakeFighter(true)); }, false},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        // The fighter is kept in a local variable because the last case makes a second one, which
        // takes over m_pBody and m_pSphere.
        TFighterActor* pFighter = MakeActiveFighter();
        TCollisionObject* pOther = c.fnOther(this);
        // One capture per case, opened after the set-up, so an explosion heard in an earlier case
        // cannot count for this one.
        TestSupport::ExpectAssertions expected;
        pFighter->OnCollision(pOther);
        EXPECT_EQ(c.bDies, IsDead(pFighter));
        EXPECT_EQ(c.bDies, PlayedExplosion(expected));
        // A new fighter has 3 lives, so a deadly contact leaves 2.
        EXPECT_EQ(c.bDies ? 2 : 3, pFighter->GetNumLivesLeft());
        EXPECT_EQ(c.bDies, pFighter->GetStartExplosion());
    }

    TFighterActor* pFighter = MakeActiveFighter();
    TestSupport::ExpectAssertions expected;
    // An object without an observer differs from no object at all: the null contact in the table
    // kills, while this one is only reported. Comparing the whole text of the reports also shows
    // that no explosion was played.
    pFighter->OnCollision(ObjectOf(nullptr));
    EXPECT_EQ("pOtherObserver != NULL", expected.Expressions());
    EXPECT_FALSE(IsDead(pFighter));
}

TEST_F(FighterActorTest, WhileProtectedOrDeadNothingTouchesTheFighter)
{
    TFighterActor* pProtected = MakeFighter(true);
    TPickupActor* pPickup = Pickup("CAT_LifePickup");
    TRawPtr<TPickupActor> pWatch(pPickup);
    for (TCollisionObject* pOther : {Bullet(false), Enemy(true), ObjectOf(pPickup)})
        pProtected->OnCollision(pOther);
    EXPECT_TRUE(pProtected->GetIsAlive());
    EXPECT_EQ(3, pProtected->GetNumLivesLeft());
    // A collected pickup is only marked at first. Destroying what is marked makes the watch
    // pointer tell the two outcomes apart: it still points to the pickup only if nothing collected
    // it.
    TerminateGarbage();
    EXPECT_EQ(pPickup, pWatch.GetPtr()) << "the pickup stays in play";

    TFighterActor* pFighter = MakeActiveFighter();
    TestSupport::ExpectAssertions expected;
    pFighter->OnCollision(Bullet(false));
    // Dying also ends the phase in which the fighter can be hit. Forcing the flag back on leaves
    // being dead as the only reason to ignore the second bullet, so both conditions are tested
    // apart.
    pFighter->SetIsCollision(true);
    pFighter->OnCollision(Bullet(false));
    EXPECT_EQ(2, pFighter->GetNumLivesLeft()) << "a dead fighter is not hit again";
}

TEST_F(FighterActorTest, PickupsAreCollectedByTheirCategoryAndEnd)
{
    struct Case {
        const char* pCategory; // NULL: a pickup without category
        int32_t nLivesBefore;
        int32_t nOrganicPoints;
        int32_t nMechanicPoints;
        int32_t nLivesAfter;
    };
    // The two life rows show the limit: 3 lives become 4, and 4 stay 4. Pickups that bring
    // nothing, at the limit, of another category or of none, are used up all the same.
    const Case aCases[] = {
        {"CAT_OrganicMutatorPickup", 3, 1, 0, 3},
        {"CAT_MechanicMutatorPickup", 3, 0, 1, 3},
        {"CAT_LifePickup", 3, 0, 0, 4},
        {"CAT_LifePickup", 4, 0, 0, 4},
        {"CAT_SomethingElse", 3, 0, 0, 3},
        {nullptr, 3, 0, 0, 3},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << (c.pCategory != nullptr ? c.pCategory : "(none)") << " with "
                                        << c.nLivesBefore << " lives");
        // Each fighter has a mutation level of its own, so the points start from 0 in every case.
        TFighterActor* pFighter = MakeActiveFighter();
        pFighter->SetNumLivesLeft(c.nLivesBefore);
        TPickupActor* pPickup = Pickup(c.pCategory);
        TRawPtr<TPickupActor> pWatch(pPickup);
        pFighter->OnCollision(ObjectOf(pPickup));
        EXPECT_EQ(c.nOrganicPoints, pFighter->GetMutationLevel()->GetOrganicPoints());
        EXPECT_EQ(c.nMechanicPoints, pFighter->GetMutationLevel()->GetMechanicPoints());
        EXPECT_EQ(c.nLivesAfter, pFighter->GetNumLivesLeft());
        EXPECT_TRUE(pFighter->GetIsAlive());
        // A watch pointer changes to TAV_INVALID_PTR when its object is destroyed, not when it is
        // marked, so the garbage has to go before the check.
        TerminateGarbage();
        EXPECT_EQ(TAV_INVALID_PTR, static_cast<void*>(pWatch.GetPtr())) << "the pickup is used up";
    }
}

TEST_F(FighterActorTest, DeathsCostLivesUntilTheLastDisablesTheFighter)
{
    struct Case {
        const char* pName;
        bool bGodMode;
        bool bUnlimitedLives;
        int32_t nLivesBefore;
        bool bDies;
        int32_t nLivesAfter;
        bool bEnabledAfter;
    };
    // Disabling belongs to the step from 1 life to 0, not to having 0: a fighter that already has
    // none dies, stays enabled and comes back.
    const Case aCases[] = {
        {"a life less", false, false, 3, true, 2, true},
        {"the last life: game over", false, false, 1, true, 0, false},
        {"none left already: stays at 0 and revives", false, false, 0, true, 0, true},
        {"unlimited lives", false, true, 3, true, 3, true},
        {"god mode: nothing at all", true, false, 3, false, 3, true},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        TFighterActor* pFighter = MakeActiveFighter();
        pFighter->SetIsGodMode(c.bGodMode);
        pFighter->SetHasUnlimitedLives(c.bUnlimitedLives);
        pFighter->SetNumLivesLeft(c.nLivesBefore);
        // Both captures are opened before the death, since the game over text and the report of
        // the explosion sound come from within Die.
        TestSupport::DebugOutputCapture output;
        TestSupport::ExpectAssertions expected;
        pFighter->Die(nullptr);
        EXPECT_EQ(c.bDies, IsDead(pFighter));
        EXPECT_EQ(c.bDies, PlayedExplosion(expected));
        EXPECT_EQ(c.bDies ? 0.0f : 1.0f, pFighter->GetHealth());
        EXPECT_EQ(c.bDies, pFighter->GetStartExplosion());
        EXPECT_EQ(!c.bDies, pFighter->GetIsInputControlled());
        EXPECT_EQ(c.nLivesAfter, pFighter->GetNumLivesLeft());
        EXPECT_EQ(c.bEnabledAfter, pFighter->GetIsEnabled());
        // The sphere follows the enabled state and not the alive one: a fighter that is down but
        // has lives left keeps its collision object enabled.
        EXPECT_EQ(c.bEnabledAfter, m_pSphere->GetEnabled());
        const bool bGameOver = output.Text().find("****Game Over for fighter!****\n") != std::string::npos;
        EXPECT_EQ(!c.bEnabledAfter, bGameOver);
        // In god mode nothing was changed, so there is no revival to wait for.
        if (!c.bDies)
            continue;
        // Down for DeadTime, then back, unless disabled for good.
        for (int i = 0; i < 11; ++i)
            Frame(pFighter, 0.1f);
        // Eleven frames of 0.1 s pass the dead time of 1 s clearly, without depending on how ten
        // of them round. The disabled fighter stays dead, as its dead timer does not run.
        EXPECT_EQ(c.bEnabledAfter, pFighter->GetIsAlive());
        EXPECT_EQ(c.bEnabledAfter, pFighter->GetIsInputControlled());
    }
}

TEST_F(FighterActorTest, TheEventSummaryKeepsTheLivesOfEachFighterInPlayAsTheyChange)
{
    // The summary is shared by the whole program, so fighters from earlier tests could still be in
    // it. It is reset again at the end for the tests that follow.
    ResetGameEventSummary();
    MakeFighter(false);
    EXPECT_TRUE(GetGameEventSummary().GetLivesLeft().empty()) << "a fighter sitting out is not in play";
    TFighterActor* pFighter = MakeActiveFighter();
    char sFighter[16];
    // The summary names a fighter by its id as text, with eight upper-case hexadecimal digits. An
    // id of 26 gives 0x0000001A. With the closing zero that is 11 characters, within the 16 of the
    // buffer.
    std::snprintf(sFighter, sizeof(sFighter), "0x%08X", static_cast<unsigned>(pFighter->GetId()));
    auto livesLeft = [&] {
        const auto& aLives = GetGameEventSummary().GetLivesLeft();
        // Gives -1 unless this fighter is the only entry, so a leftover entry or a second one for
        // the same fighter fails the checks as a wrong count does.
        return aLives.size() == 1 && aLives[0].first == sFighter ? aLives[0].second : -1;
    };
    EXPECT_EQ(3, livesLeft()) << "as it comes into play";
    TestSupport::DebugOutputCapture output;
    TestSupport::ExpectAssertions expected;
    pFighter->Die(nullptr);
    EXPECT_EQ(2, livesLeft()) << "a life lost";
    for (int i = 0; i < 11; ++i)
        Frame(pFighter, 0.1f);
    // The revived fighter is protected again and would ignore the pickup. This step ends the phase
    // first.
    pFighter->UpdateHitTimers(pFighter->GetHitDisplayTime());
    pFighter->OnCollision(ObjectOf(Pickup("CAT_LifePickup")));
    EXPECT_EQ(3, livesLeft()) << "a life collected";
    pFighter->SetNumLivesLeft(1);
    pFighter->Die(nullptr);
    EXPECT_EQ(0, livesLeft()) << "the last life lost";
    ResetGameEventSummary();
}

TEST_F(FighterActorTest, ADeathExplodesEveryEnemyBelowTheLevelAndCountsThem)
{
    // The fighter comes first because making it also makes the application if there is none, and
    // the level is set on that application below.
    TFighterActor* pFighter = MakeActiveFighter();
    auto* pLevel = Create<TGameLevel>();
    // Die is given no level. It reaches the enemies through the application's current level.
    TApplication::GetSingleton()->SetCurLevel(pLevel);
    auto* pNear = Create<TRecordingEnemy>();
    auto* pFar = Create<TRecordingEnemy>();
    // The activities are reported to the level directly, without being attached to it. The one in
    // the middle is no enemy: it counts as an object but does not explode, which gives the 2 of 3
    // in the text.
    for (TActivity* pActivity : std::initializer_list<TActivity*>{pNear, Create<TTestActivity>(), pFar})
        pLevel->OnDescendantAdded(pLevel, pActivity);

    TestSupport::DebugOutputCapture output;
    TestSupport::ExpectAssertions expected;
    pFighter->Die(nullptr);
    EXPECT_EQ(1, pNear->m_nExplosions);
    EXPECT_EQ(1, pFar->m_nExplosions);
    EXPECT_NE(std::string::npos, output.Text().find("\nYou are dead. (Enemies / Objects) 2 / 3 exploded.\n"))
        << output.Text();
    // The application can outlive this test, so it must not keep pointing to the test's level.
    TApplication::GetSingleton()->SetCurLevel(nullptr);
}

// What a fighter cannot work without is named as its package loads (the declarations' table);
// the fighter itself then stands idle without asserting.
TEST_F(FighterActorTest, AFighterWithoutInputControllerOrBodyStandsIdle)
{
    // These fighters are not made by the fixture's MakeFighter, which would provide the sound.
    // Without it the missing sound would be reported and the count below would not be 0.
    FighterFixture::MakeExplosionSound();
    auto* pWithoutController = Create<TFighterActor>();
    pWithoutController->SetSceneElement(Create<TSceneBody>());
    auto* pWithoutBody = Create<TFighterActor>();
    TestSupport::ExpectAssertions expected;
    pWithoutController->Initialize(false);
    pWithoutBody->Initialize(true);
    // Enabling normally switches the body and the collision object. Here it has neither to switch
    // and must do without them.
    pWithoutBody->SetIsEnabled(true);
    EXPECT_EQ(0u, expected.Count()) << expected.Expressions();
}

TEST_F(FighterActorTest, PackagesCarryTheSettingsAndNotThePhase)
{
    TFighterActor* pFighter = MakeFighter(true);
    const std::string sWritten = WrittenProperties(pFighter);
    std::vector<std::string> aNames;
    for (const char* pName : {"InputController", "PlayerIndex", "EngineSound", "ExplosionSound", "HitDisplayTime",
                              "BlinkTime", "DeadTime", "IsEnabled", "IsGodMode", "HasUnlimitedLives", "NumLivesLeft",
                              "PickupSound", "MutationLevel"})
        aNames.emplace_back(pName);
    // The search starts at this name, so the settings have to come after it. If it is missing, the
    // position is npos and the searches that start there find nothing, so the test fails.
    size_t nAt = sWritten.find("Impact");
    for (const std::string& sName : aNames) {
        // Each search begins where the last name was found, which checks the order as well as the
        // presence. The equals sign rules out a longer name that merely starts the same way.
        const size_t nFound = sWritten.find(sName + "=", nAt);
        EXPECT_NE(std::string::npos, nFound) << sName << " in order in\n" << sWritten;
        // After a miss the position stays where it was, so one missing name does not make the
        // others fail too.
        nAt = nFound == std::string::npos ? nAt : nFound;
    }
    // Searched for without the equals sign and from the start of the text, so these names may not
    // appear anywhere in it, not even within a longer one.
    for (const char* pState : {"CurHitTime", "IsAlive", "IsCollision", "IsFiring", "StartExplosion", "VisibilityToggle"})
        EXPECT_EQ(std::string::npos, sWritten.find(pState)) << pState;
}

TEST_F(FighterActorTest, TheFightersOwnMutationLevelDiesWithIt)
{
    TFighterActor* pFighter = MakeFighter(true);
    TMutationLevel* pMutationLevel = pFighter->GetMutationLevel();
    ASSERT_NE(nullptr, pMutationLevel);
    // The raw pointer must not be used after the garbage is gone, so the watch pointer reports the
    // end of the mutation level.
    TRawPtr<TMutationLevel> pWatch(pMutationLevel);
    // Only the fighter is marked. The level can go only because the fighter takes it along.
    MarkAsGarbage(pFighter);
    TerminateGarbage();
    EXPECT_EQ(TAV_INVALID_PTR, static_cast<void*>(pWatch.GetPtr()));
}

} // namespace
