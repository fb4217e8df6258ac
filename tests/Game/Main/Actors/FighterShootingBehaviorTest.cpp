// The fighter's shooting behaviour: the primary shot's two frames and its pending request, the
// rocket charge on a held lock with its sounds, the secondary weapon's switch, and what a dead
// fighter still does.
#include "Game/Main/Actors/FighterShootingBehavior.h"

#include "Game/Main/Actors/Explosion.h"
#include "RecordingBulletCategory.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "WeaponsFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What a sound reports when it plays (see MakeSilentSound): the lock frame plays the lock sound
// and the load sound, each further rocket the load sound.
const std::string ONE_SOUND = "pSample != NULL";
const std::string TWO_SOUNDS = ONE_SOUND + "; " + ONE_SOUND;

class FighterShootingBehaviorTest : public WeaponsTest {
protected:
    void SetUp() override
    {
        WeaponsTest::SetUp();
        m_pCategory = Create<TRecordingBulletCategory>();
        m_pHandler = Create<TBulletTargetHandler>();
        m_pHandler->SetFighter(m_pFighter);
        m_pHandler->SetMechanicHybridBulletCategory(m_pCategory);
        m_pHandler->Initialize(false);

        m_pMarker = Create<TScreenRectangle>();
        m_pMarker->Initialize(false);
        m_pController = Create<TRocketTargetingController>();
        m_pController->SetTargetRectangle(m_pMarker);
        m_pController->SetSSTargetLock(MakeSilentSound());
        m_pController->Initialize(false);

        m_pLoadSound = MakeSilentSound("SS_LoadRocket.sound");
        m_pBehavior = Create<TFighterShootingBehavior>();
        m_pBehavior->SetFighter(m_pFighter);
        m_pBehavior->SetBulletTargetHandler(m_pHandler);
        m_pBehavior->SetRocketTargetingController(m_pController);
        m_pBehavior->Initialize(false);
    }

    // A level frame of the behaviour and the enemies; answers the sounds it played, in order.
    std::string Frame(const std::vector<TActivityContainer*>& aEnemies, float fFrameTime = 0.125f)
    {
        std::vector<TActivityContainer*> aContainers{m_pBehavior};
        aContainers.insert(aContainers.end(), aEnemies.begin(), aEnemies.end());
        TestSupport::ExpectAssertions sounds;
        LevelFrame(aContainers, fFrameTime);
        return sounds.Expressions();
    }

    TRecordingBulletCategory* m_pCategory = nullptr;
    TBulletTargetHandler* m_pHandler = nullptr;
    TScreenRectangle* m_pMarker = nullptr;
    TRocketTargetingController* m_pController = nullptr;
    TSoundSource* m_pLoadSound = nullptr;
    TFighterShootingBehavior* m_pBehavior = nullptr;
};

TEST_F(FighterShootingBehaviorTest, TheLoadSoundIsFoundByItsName)
{
    EXPECT_EQ(m_pLoadSound, m_pBehavior->GetSSLoadRocket());
    m_pLoadSound->Destroy();
    auto* pQuiet = Create<TFighterShootingBehavior>();
    pQuiet->Initialize(false);
    EXPECT_EQ(nullptr, pQuiet->GetSSLoadRocket()) << "silent without one";
}

// A shot asked for while the fighter may not fire waits, with the first direction; the fighter
// firing, the request goes to the target handler, the frame's pass finds the enemy, and the
// bullet leaves in the next frame.
TEST_F(FighterShootingBehaviorTest, AShotTakesTwoFramesAndWaitsUntilTheFighterFires)
{
    TEnemyActor* pEnemy = MakeEnemy({0.0f, 0.1f, 1.0f});
    m_pFighter->SetIsFiring(false);
    m_pBehavior->RequestFire(0.0f, 1.0f);
    m_pBehavior->RequestFire(1.0f, 0.0f);
    Frame({pEnemy});
    EXPECT_TRUE(m_pBehavior->GetBulletFireRequest());
    EXPECT_FALSE(m_pHandler->IsAiming());
    EXPECT_EQ(0.0f, m_pBehavior->GetFireDirection().x) << "the first direction wins";

    m_pFighter->SetIsFiring(true);
    Frame({pEnemy});
    EXPECT_FALSE(m_pBehavior->GetBulletFireRequest());
    EXPECT_TRUE(m_pHandler->IsAiming());
    EXPECT_EQ(pEnemy, m_pHandler->GetNearestEnemy()) << "found by the frame's pass";
    EXPECT_TRUE(m_pCategory->m_aSpawns.empty());

    Frame({pEnemy});
    ASSERT_EQ(1u, m_pCategory->m_aSpawns.size());
    EXPECT_EQ(pEnemy, m_pCategory->m_aSpawns[0].pTarget);
    EXPECT_FALSE(m_pHandler->IsAiming());
}

// The charge on a lock held frame after frame: one rocket at once with both sounds, then one more
// after each AddRocketDelay (strictly more), at most MaxRockets, each with the load sound.
TEST_F(FighterShootingBehaviorTest, AHeldLockChargesUpToFiveRocketsWithTheirSounds)
{
    TEnemyActor* pEnemy = MakeEnemy({0.0f, 0.0f, 1.0f});
    m_pBehavior->SetSecondaryWeaponActive(true);
    EXPECT_TRUE(m_pController->GetVisible());
    EXPECT_EQ("", Frame({pEnemy})) << "the first search finds the target for the next frame";
    EXPECT_EQ(0, m_pBehavior->GetNrRocketsToSpawn());

    struct Step {
        int nRockets;
        std::string sSounds;
    };
    // Frames of 0.125 s: the timer passes 0.3 in the 3rd frame after the lock, then every 2nd or 3rd.
    const Step aSteps[] = {
        {1, TWO_SOUNDS}, {1, ""}, {1, ""}, {2, ONE_SOUND}, {2, ""}, {3, ONE_SOUND}, {3, ""}, {3, ""},
        {4, ONE_SOUND},  {4, ""}, {5, ONE_SOUND}, {5, ""}, {5, ""}, {5, ""}, {5, ""}, {5, ""},
    };
    int nFrame = 0;
    for (const Step& step : aSteps) {
        SCOPED_TRACE(++nFrame);
        EXPECT_EQ(step.sSounds, Frame({pEnemy}));
        EXPECT_EQ(step.nRockets, m_pBehavior->GetNrRocketsToSpawn());
        EXPECT_EQ(pEnemy, m_pBehavior->GetOldTarget());
    }
    EXPECT_GT(m_pBehavior->GetAddRocketTimer(), m_pBehavior->GetAddRocketDelay()) << "the timer runs on at the limit";
}

// Without a lock sound the lock plays the load sound alone.
TEST_F(FighterShootingBehaviorTest, WithoutALockSoundTheLockPlaysTheLoadSound)
{
    TEnemyActor* pEnemy = MakeEnemy({0.0f, 0.0f, 1.0f});
    m_pController->SetSSTargetLock(nullptr);
    m_pBehavior->SetSecondaryWeaponActive(true);
    Frame({pEnemy});
    EXPECT_EQ(ONE_SOUND, Frame({pEnemy}));
    EXPECT_EQ(1, m_pBehavior->GetNrRocketsToSpawn());
}

// A frame longer than the delay adds one rocket only.
TEST_F(FighterShootingBehaviorTest, ALongFrameAddsOneRocketOnly)
{
    TEnemyActor* pEnemy = MakeEnemy({0.0f, 0.0f, 1.0f});
    m_pBehavior->SetSecondaryWeaponActive(true);
    Frame({pEnemy}, 1.0f);
    Frame({pEnemy}, 1.0f);
    EXPECT_EQ(1, m_pBehavior->GetNrRocketsToSpawn());
    Frame({pEnemy}, 1.0f);
    EXPECT_EQ(2, m_pBehavior->GetNrRocketsToSpawn());
    EXPECT_FLOAT_EQ(0.7f, m_pBehavior->GetAddRocketTimer());
}

// One frame without a target makes the same enemy a new lock; switching the weapon off and on
// keeps the charge and compares with the target kept from before.
TEST_F(FighterShootingBehaviorTest, ALostFrameRestartsTheChargeButASwitchDoesNot)
{
    TEnemyActor* pEnemy = MakeEnemy({0.0f, 0.0f, 1.0f});
    m_pBehavior->SetSecondaryWeaponActive(true);
    for (int i = 0; i < 7; ++i)
        Frame({pEnemy});
    EXPECT_EQ(3, m_pBehavior->GetNrRocketsToSpawn());

    m_pBehavior->SetSecondaryWeaponActive(false);
    EXPECT_FALSE(m_pController->GetVisible());
    const float fTimer = m_pBehavior->GetAddRocketTimer();
    Frame({pEnemy});
    Frame({pEnemy});
    EXPECT_EQ(3, m_pBehavior->GetNrRocketsToSpawn());
    EXPECT_EQ(fTimer, m_pBehavior->GetAddRocketTimer());
    EXPECT_EQ(pEnemy, m_pController->GetTarget()) << "the last search's target stays while idle";

    m_pBehavior->SetSecondaryWeaponActive(true);
    EXPECT_EQ("", Frame({pEnemy})) << "the same lock goes on";
    EXPECT_EQ(3, m_pBehavior->GetNrRocketsToSpawn());

    // Out of the wedge for one frame's pass: the next frame sees no target, the one after a new lock.
    MoveTo(pEnemy, {0.0f, 0.5f, 1.0f});
    Frame({pEnemy});
    MoveTo(pEnemy, {0.0f, 0.0f, 1.0f});
    EXPECT_EQ("", Frame({pEnemy}));
    EXPECT_EQ(nullptr, m_pBehavior->GetOldTarget());
    EXPECT_EQ(TWO_SOUNDS, Frame({pEnemy}));
    EXPECT_EQ(1, m_pBehavior->GetNrRocketsToSpawn());
    EXPECT_EQ(0.0f, m_pBehavior->GetAddRocketTimer());
}

// A locked enemy that dies after the frame's charge is deleted at the frame's end: the behaviour
// lets go of it then, so the deletion finds no pointer left on it. Also while the weapon is off.
TEST_F(FighterShootingBehaviorTest, ATargetThatDiesIsLetGoBeforeItIsDeleted)
{
    for (const bool bWeaponOn : {true, false}) {
        SCOPED_TRACE(bWeaponOn ? "weapon on" : "weapon switched off");
        TEnemyActor* pEnemy = MakeEnemy({0.0f, 0.0f, 1.0f});
        m_pBehavior->SetSecondaryWeaponActive(true);
        Frame({pEnemy});
        Frame({pEnemy});
        ASSERT_EQ(pEnemy, m_pBehavior->GetOldTarget());
        m_pBehavior->SetSecondaryWeaponActive(bWeaponOn);

        TestSupport::DebugOutputCapture output;
        MarkAsGarbage(pEnemy); // as its explosion does
        TerminateGarbage();
        EXPECT_EQ(nullptr, m_pBehavior->GetOldTarget());
        EXPECT_EQ(std::string::npos, output.Text().find("WARNING")) << output.Text();

        TEnemyActor* pNext = MakeEnemy({0.0f, 0.0f, 1.0f});
        m_pBehavior->SetSecondaryWeaponActive(true);
        Frame({pNext});
        EXPECT_EQ(TWO_SOUNDS, Frame({pNext})) << "the next enemy is a new lock";
        EXPECT_EQ(pNext, m_pBehavior->GetOldTarget());
        MarkAsGarbage(pNext);
        TerminateGarbage();
    }
}

// A dead fighter neither aims, fires nor charges, but the explosion of its death still comes.
TEST_F(FighterShootingBehaviorTest, ADeadFighterStillExplodes)
{
    TEnemyActor* pEnemy = MakeEnemy({0.0f, 0.0f, 1.0f});
    m_pBehavior->SetSecondaryWeaponActive(true);
    m_pFighter->SetIsAlive(false);
    m_pFighter->SetIsFiring(true);
    m_pFighter->SetStartExplosion(true);
    m_pBehavior->RequestFire(0.0f, 1.0f);
    Frame({pEnemy});
    Frame({pEnemy});
    EXPECT_TRUE(m_pBehavior->GetBulletFireRequest()) << "kept for the revive";
    EXPECT_FALSE(m_pHandler->IsAiming());
    EXPECT_EQ(0, m_pBehavior->GetNrRocketsToSpawn());
    EXPECT_FALSE(m_pFighter->GetStartExplosion());

    std::vector<TExplosion*> aExplosions;
    for (TActivity* pChild : ChildrenOf(m_pGameLevel))
        if (auto* pExplosion = Cast<TExplosion>(pChild))
            aExplosions.push_back(pExplosion);
    ASSERT_EQ(1u, aExplosions.size()) << "one explosion for one death";
    EXPECT_FALSE(aExplosions[0]->GetEnemy());
}

// A fighter destroyed under the behaviour (as a later package's load destroys it) was reported as
// it died: the behaviour stands idle, its request kept, without an assertion. Made in code
// without a fighter, it asserts.
TEST_F(FighterShootingBehaviorTest, AFighterDestroyedUnderTheBehaviourLeavesItIdle)
{
    m_pFighter->SetIsFiring(true);
    m_pBehavior->RequestFire(0.0f, 1.0f);
    MarkAsGarbage(m_pFighter);
    TerminateGarbage();
    m_pFighter = nullptr;
    EXPECT_EQ("", Frame({}));
    EXPECT_EQ("", Frame({}));
    EXPECT_TRUE(m_pBehavior->GetBulletFireRequest());

    // One whose package left the fighter unset was named at load, and stands idle as quietly.
    auto* pUnsetByPackage = Create<TFighterShootingBehavior>();
    pUnsetByPackage->Initialize(true);
    EXPECT_EQ("", Frame({pUnsetByPackage}));

    auto* pBare = Create<TFighterShootingBehavior>();
    pBare->Initialize(false);
    TestSupport::ExpectAssertions expected;
    LevelFrame({pBare}, 0.125f);
    EXPECT_EQ("m_pSubject != NULL && m_pSubject != TAV_INVALID_PTR", expected.Expressions());
}

// A reference that a package left unset was named at load: the behaviour, or the fighter without
// its controller, stands idle quietly. Made in code without it, each frame asserts.
TEST_F(FighterShootingBehaviorTest, AReferenceUnsetLeavesTheBehaviourIdle)
{
    const std::string UNSET = "m_pSubject != NULL && m_pSubject != TAV_INVALID_PTR";
    const struct {
        const char* pCase;
        bool bWithHandler;
        bool bFighterWithController;
        std::string sCodeMadeAssertions;
    } aCases[] = {
        {"no bullet target handler", false, true, UNSET + "; " + UNSET},
        {"a fighter without its input controller", true, false, "pInputController != NULL"},
    };
    m_pFighter->SetIsFiring(true);
    for (const auto& c : aCases) {
        for (const bool bReadFromPackage : {true, false}) {
            SCOPED_TRACE(std::string(c.pCase) + (bReadFromPackage ? ", read from a package" : ", made in code"));
            TFighterActor* pFighter = m_pFighter;
            if (!c.bFighterWithController) {
                pFighter = Create<TFighterActor>();
                pFighter->SetSceneElement(m_pFighter->GetSceneElement());
                pFighter->Initialize(bReadFromPackage);
                pFighter->SetIsInputControlled(true);
            }
            auto* pBehavior = Create<TFighterShootingBehavior>();
            pBehavior->SetFighter(pFighter);
            if (c.bWithHandler)
                pBehavior->SetBulletTargetHandler(m_pHandler);
            pBehavior->Initialize(bReadFromPackage);
            pBehavior->RequestFire(0.0f, 1.0f);
            TestSupport::ExpectAssertions expected;
            LevelFrame({pBehavior}, 0.125f);
            EXPECT_EQ(bReadFromPackage ? "" : c.sCodeMadeAssertions, expected.Expressions());
        }
    }
}

} // namespace
