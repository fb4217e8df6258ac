// The fighter's phases: enabled or sitting out, the protected blinking after a revive, the dead
// timer, its collision set-up for the plane, and what its packages carry.
#include "Game/Main/Actors/FighterActor.h"

#include "FighterFixture.h"
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Support/AssertionCapture.h"
#include "TAV/Core/Garbage.h"

#include <gtest/gtest.h>

namespace {

using FighterActorTest = FighterTest;

TEST_F(FighterActorTest, AnEnabledFighterStartsProtectedAndADisabledOneSitsOut)
{
    TFighterActor* pFighter = MakeFighter(true);
    EXPECT_EQ(m_pExplosionSound, pFighter->GetExplosionSound());
    EXPECT_TRUE(pFighter->GetIsAlive());
    EXPECT_TRUE(pFighter->GetIsInputControlled());
    EXPECT_FALSE(pFighter->GetIsCollision());
    EXPECT_FALSE(pFighter->GetIsFiring());
    EXPECT_EQ(0.0f, pFighter->GetCurHitTime());
    EXPECT_TRUE(m_pBody->GetVisible());
    EXPECT_TRUE(m_pSphere->GetEnabled());

    TFighterActor* pIdle = MakeFighter(false);
    EXPECT_FALSE(pIdle->GetIsAlive()) << "never revived";
    EXPECT_FALSE(m_pBody->GetVisible());
    EXPECT_FALSE(m_pSphere->GetEnabled());
    Frame(pIdle, 0.5f);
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
    const Case aCases[] = {
        // Longer frames than the blink time: one toggle per frame, never two.
        {0.1f, {false, true, false, true}},
        // Shorter frames: a toggle once the blink time has gathered, the rest carried over.
        {0.025f, {true, false, false, true, false}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.fFrameTime);
        TFighterActor* pFighter = MakeFighter(true);
        for (size_t i = 0; i < c.aVisible.size(); ++i) {
            pFighter->UpdateHitTimers(c.fFrameTime);
            EXPECT_EQ(c.aVisible[i], m_pBody->GetVisible()) << "frame " << i;
            EXPECT_FALSE(pFighter->GetIsCollision());
        }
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
    Frame(pFighter, 0.25f);
    ASSERT_TRUE(pFighter->GetIsCollision());
    ASSERT_FALSE(pFighter->GetVisibilityToggle());
    // As a death leaves it: down, hidden by the next hit-timer step.
    pFighter->SetIsAlive(false);
    pFighter->SetHealth(0.0f);
    pFighter->SetIsInputControlled(false);
    pFighter->SetCurDeadTime(0.0f);

    for (int i = 0; i < 4; ++i)
        Frame(pFighter, 0.25f);
    EXPECT_EQ(1.0f, pFighter->GetCurDeadTime());
    EXPECT_FALSE(pFighter->GetIsAlive()) << "equal to the dead time is not beyond it";
    EXPECT_FALSE(m_pBody->GetVisible());
    EXPECT_FALSE(pFighter->GetIsCollision());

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

    m_pSphere->SetIsSetupForSimulation(false);
    pFighter->SetIsEnabled(false);
    pFighter->SetupCollisionForSimulation();
    EXPECT_FALSE(m_pSphere->GetIsSetupForSimulation());
}

TEST_F(FighterActorTest, AMissingExplosionSoundIsReported)
{
    TestSupport::ExpectAssertions expected;
    TFighterActor* pFighter = MakeFighter(true, {0.0f, 0.0f, 0.0f}, false);
    EXPECT_TRUE(expected.Saw("m_pExplosionSound != NULL")) << expected.Expressions();
    EXPECT_EQ(nullptr, pFighter->GetExplosionSound());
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
    size_t nAt = sWritten.find("Impact");
    for (const std::string& sName : aNames) {
        const size_t nFound = sWritten.find(sName + "=", nAt);
        EXPECT_NE(std::string::npos, nFound) << sName << " in order in\n" << sWritten;
        nAt = nFound == std::string::npos ? nAt : nFound;
    }
    for (const char* pState : {"CurHitTime", "IsAlive", "IsCollision", "IsFiring", "StartExplosion", "VisibilityToggle"})
        EXPECT_EQ(std::string::npos, sWritten.find(pState)) << pState;
}

TEST_F(FighterActorTest, TheFightersOwnMutationLevelDiesWithIt)
{
    TFighterActor* pFighter = MakeFighter(true);
    TMutationLevel* pMutationLevel = pFighter->GetMutationLevel();
    ASSERT_NE(nullptr, pMutationLevel);
    TRawPtr<TMutationLevel> pWatch(pMutationLevel);
    MarkAsGarbage(pFighter);
    TerminateGarbage();
    EXPECT_EQ(TAV_INVALID_PTR, static_cast<void*>(pWatch.GetPtr()));
}

} // namespace
