// The world cannon: asleep and hidden from its initialisation, woken and put to sleep by its
// spawner's calls, its 50-unit firing range, its barrel that follows the plane even asleep, the
// cannon without actor animations, what it takes with it when it dies, and the classes and names
// that both kinds of cannon register.
#include "Game/Main/Actors/WorldCannonActor.h"

#include "CannonFixture.h"
#include "Game/Main/Actors/MidbossCannonActor.h"
#include "Game/Main/Actors/MidbossCannonTurnPA.h"
#include "Game/Main/Actors/ShootingController.h"
#include "Game/Main/Actors/WorldCannonTurnPA.h"
#include "Game/SolidSupport/CollisionObject.h"
#include "Support/AssertionCapture.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

using TestSupport::ExpectAssertions;

// Five of these frames make 0.5, the aim time a new cannon has; the tests that wait for a shot, or
// for none, run five.
constexpr float WORLD_CANNON_FRAME = 0.1f;

class WorldCannonActorTest : public CannonTest {
protected:
    void Frames(TEnemyActor* pCannon, int nFrames)
    {
        for (int i = 0; i < nFrames; ++i)
            Frame(pCannon, WORLD_CANNON_FRAME);
    }
    static TSceneBody* BodyOf(TActor* pCannon) { return Cast<TSceneBody>(pCannon->GetSceneElement()); }
    // The cast is unchecked: it suits only a cannon that has its turn animation, not one made
    // without actor animations.
    static const TCannonTurn& TurnOf(TWorldCannonActor* pCannon)
    {
        return static_cast<TWorldCannonTurnPA*>(pCannon->GetTurnAnimation())->GetTurn();
    }
};

TEST_F(WorldCannonActorTest, ACannonStartsHiddenAndAsleepWithItsTurnOnItsMixer)
{
    auto* pCannon = MakeCannon<TWorldCannonActor>({0.0f, 0.0f, 10.0f});
    EXPECT_FALSE(BodyOf(pCannon)->GetVisible());
    EXPECT_FALSE(pCannon->GetIsAwake());
    EXPECT_EQ(0.5f, pCannon->GetAimTime());
    ASSERT_NE(nullptr, Cast<TWorldCannonTurnPA>(pCannon->GetTurnAnimation()));
    TAnimMixer* pMixer = m_pAnimations->GetAnimMixer();
    ASSERT_NE(nullptr, pMixer);
    // The chain is cannon, mixer, turn: the mixer is the cannon's only child and the turn the
    // mixer's only child. Both send their messages to the cannon itself, not to the parent in the
    // chain.
    EXPECT_EQ((std::vector<TActivity*>{pMixer}), ChildrenOf(pCannon));
    EXPECT_EQ((std::vector<TActivity*>{pCannon->GetTurnAnimation()}), ChildrenOf(pMixer));
    EXPECT_EQ(pCannon, pMixer->GetMessageReceiver());
    EXPECT_EQ(pCannon, pCannon->GetTurnAnimation()->GetMessageReceiver());
}

TEST_F(WorldCannonActorTest, ItsSpawnerWakesItAndPutsItToSleepAsOftenAsItLikes)
{
    auto* pCannon = MakeCannon<TWorldCannonActor>({0.0f, 0.0f, 10.0f});
    // Activate comes twice and Deactivate once, and the cannon sleeps again: the calls set a state
    // and are not counted. The second round shows that sleeping is not final.
    for (int i = 0; i < 2; ++i) {
        pCannon->Activate();
        pCannon->Activate();
        EXPECT_TRUE(BodyOf(pCannon)->GetVisible());
        EXPECT_TRUE(pCannon->GetIsAwake());
        pCannon->Deactivate();
        EXPECT_FALSE(BodyOf(pCannon)->GetVisible());
        EXPECT_FALSE(pCannon->GetIsAwake());
    }
}

TEST_F(WorldCannonActorTest, ItFiresOnlyAtAFighterCloserThanFiftyUnitsWhereverThePlaneIs)
{
    const struct {
        float fDistance;
        bool bFires;
    } cases[] = {{10.0f, true}, {49.9f, true}, {50.0f, false}, {80.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fDistance);
        // The list of shots outlives each case, so shots from the one before would pass for this
        // cannon's.
        m_pShots->m_aShots.clear();
        auto* pCannon = MakeCannon<TWorldCannonActor>({0.0f, 0.0f, c.fDistance});
        pCannon->Activate();
        EXPECT_TRUE(pCannon->IsOnGamePlane());
        // The question is turned round for this cannon: IsTooCloseTo answers true when the fighter
        // is too far away, since true is what holds the fire.
        EXPECT_EQ(!c.bFires, pCannon->IsTooCloseTo(m_pFighter));
        Frames(pCannon, 5);
        EXPECT_EQ(c.bFires, !m_pShots->m_aShots.empty());
        // Removed before the next case, so that only one cannon stands in the world at a time.
        MarkAsGarbage(pCannon);
        TerminateGarbage();
    }
}

TEST_F(WorldCannonActorTest, ADistanceThatIsNotANumberHoldsTheFire)
{
    auto* pCannon = MakeCannon<TWorldCannonActor>({0.0f, 0.0f, 10.0f});
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // Every ordered comparison with NaN is false. A check written as distance >= 50 would
    // therefore let the cannon fire; asking whether the distance is not below 50 holds it, and
    // that is the answer expected here.
    MoveTo(m_pFighter, {fNaN, 0.0f, 0.0f});
    EXPECT_TRUE(std::isnan(pCannon->GetDistanceTo(m_pFighter)));
    EXPECT_TRUE(pCannon->IsTooCloseTo(m_pFighter));
}

TEST_F(WorldCannonActorTest, AsleepItNeitherFiresNorCollidesButItsBarrelKeepsFollowingThePlane)
{
    auto* pCannon = MakeCannon<TWorldCannonActor>({0.0f, 0.0f, 0.0f});
    TCollisionObject* pSphere = pCannon->GetCollisionObject();
    // The cannon stands at the origin and the plane 10 along x, which makes a heading of 90. On
    // the other side the heading is 270 and not -90.
    PlacePlane({10.0f, 0.0f, 0.0f});
    // As many frames as an awake cannon needs to fire, so the empty list of shots means something.
    Frames(pCannon, 5);
    EXPECT_TRUE(m_pShots->m_aShots.empty());
    EXPECT_FALSE(pSphere->GetIsSetupForSimulation());
    EXPECT_NEAR(90.0f, TurnOf(pCannon).GetHeading(), 1e-3f);
    PlacePlane({-10.0f, 0.0f, 0.0f});
    Frames(pCannon, 1);
    EXPECT_NEAR(270.0f, TurnOf(pCannon).GetHeading(), 1e-3f);

    // The same cannon, woken, fires and takes part in collisions after the same five frames: sleep
    // alone held it back.
    pCannon->Activate();
    Frames(pCannon, 5);
    EXPECT_FALSE(m_pShots->m_aShots.empty());
    EXPECT_TRUE(pSphere->GetIsSetupForSimulation());
}

TEST_F(WorldCannonActorTest, WithoutActorAnimationsItFiresButNeverTurns)
{
    // The false leaves out the actor animations: no turn animation and no mixer are made, yet
    // aiming and firing go on without them.
    auto* pCannon = MakeCannon<TWorldCannonActor>({0.0f, 0.0f, 10.0f}, false);
    EXPECT_EQ(nullptr, pCannon->GetTurnAnimation());
    EXPECT_TRUE(ChildrenOf(pCannon).empty());
    EXPECT_EQ(nullptr, m_pAnimations->GetAnimMixer());
    pCannon->Activate();
    Frames(pCannon, 5);
    EXPECT_FALSE(m_pShots->m_aShots.empty());
}

TEST_F(WorldCannonActorTest, ASceneElementThatIsNoBodyIsReported)
{
    auto* pCannon = Create<TWorldCannonActor>();
    Furnish(pCannon, {0.0f, 0.0f, 10.0f}, true);
    // Swaps the scene element that Furnish set for a plain node, before Finish initialises the
    // cannon, so that initialisation meets it too.
    pCannon->SetSceneElement(MakeNode(m_pRoot, m_pRoot));
    ExpectAssertions assertions;
    Finish(pCannon);
    pCannon->Activate();
    pCannon->Deactivate();
    // Three assertions for three calls, Finish, Activate and Deactivate: a wrong element goes on
    // being reported and is not remembered as known.
    EXPECT_EQ(3u, assertions.Count()) << assertions.Expressions();
    EXPECT_TRUE(assertions.Saw("pSceneBody != NULL")) << assertions.Expressions();
    EXPECT_EQ(nullptr, pCannon->GetTurnAnimation());
}

// A cannon whose package left its body unset was named at load: woken and put to sleep, it stays
// unseen and asleep without an assertion.
TEST_F(WorldCannonActorTest, ACannonWithoutTheBodyItsPackageLeftUnsetStaysAsleepQuietly)
{
    auto* pCannon = Create<TWorldCannonActor>();
    Furnish(pCannon, {0.0f, 0.0f, 10.0f}, false);
    pCannon->SetSceneElement(nullptr);
    TShootingController* pController = pCannon->GetShootingController();
    // Done by hand in place of Finish, with true passed to each Initialize, in the order state
    // machine, cannon, controller.
    pController->GetStateMachine()->Initialize(true);
    pCannon->Initialize(true);
    pController->Initialize(true);
    // Starts after the initialisation, so only waking and putting to sleep are judged. An unset
    // element is passed over in silence, unlike the wrong one in the test before.
    ExpectAssertions assertions;
    pCannon->Activate();
    pCannon->Deactivate();
    EXPECT_EQ("", assertions.Expressions());
}

TEST_F(WorldCannonActorTest, ADyingCannonTakesItsAnimationWithIt)
{
    auto* pCannon = MakeCannon<TWorldCannonActor>({0.0f, 0.0f, 10.0f});
    // A second cannon of the same kind shares the actor animations, which name its mixer.
    auto* pOther = MakeCannon<TWorldCannonActor>({0.0f, 0.0f, 20.0f});
    // The shared animations name the mixer of the cannon made last, so this is the second
    // cannon's.
    TAnimMixer* pOtherMixer = m_pAnimations->GetAnimMixer();
    // Counts over all instance lists and contexts, so that an animation left behind in any of them
    // would show.
    auto count = [](TFactory* pFactory) { return pFactory->CountInstances(INSTANCE_LISTS_ALL, ALL_CONTEXTS); };
    EXPECT_EQ(2, count(TWorldCannonTurnPA::GetFactory()));
    EXPECT_EQ(2, count(TAnimMixer::GetFactory()));
    MarkAsGarbage(pCannon);
    TerminateGarbage();
    EXPECT_EQ(1, count(TWorldCannonTurnPA::GetFactory()));
    EXPECT_EQ(1, count(TAnimMixer::GetFactory()));
    // The first cannon's death must not clear a mixer that is not its own; only when the second
    // dies does the name become null.
    EXPECT_EQ(pOtherMixer, m_pAnimations->GetAnimMixer());
    MarkAsGarbage(pOther);
    TerminateGarbage();
    EXPECT_EQ(nullptr, m_pAnimations->GetAnimMixer());
}

TEST_F(WorldCannonActorTest, PackagesCarryTheAimTime)
{
    auto* pCannon = MakeCannon<TWorldCannonActor>({0.0f, 0.0f, 10.0f});
    EXPECT_NE(std::string::npos, WrittenProperties(pCannon).find("AimTime"));
    // Reads a value other than the default 0.5, so the check below cannot pass on an untouched
    // field; 2.5 is exact as a float and may be compared with equality.
    EXPECT_TRUE(ReadProperties(pCannon, {TestSupport::ArchiveNode::Value("AimTime", "2.5")}).empty());
    EXPECT_EQ(2.5f, pCannon->GetAimTime());
}

TEST_F(WorldCannonActorTest, BothKindsRegisterTheirClassesAndTheNamesOfTheirData)
{
    // The cannons descend from TWorldEnemyActor and the turns from TProcAnimation; both kinds
    // share their parents and priorities, so a row differs from its twin only in factory and name.
    const struct {
        TFactory* pFactory;
        const char* pName;
        TFactory* pParent;
        int32_t nPriority;
    } classes[] = {
        {TWorldCannonActor::GetFactory(), "TWorldCannonActor", TWorldEnemyActor::GetFactory(), 1000},
        {TMidbossCannonActor::GetFactory(), "TMidbossCannonActor", TWorldEnemyActor::GetFactory(), 1000},
        {TWorldCannonTurnPA::GetFactory(), "TWorldCannonTurnPA", TProcAnimation::GetFactory(), 2000000},
        {TMidbossCannonTurnPA::GetFactory(), "TMidbossCannonTurnPA", TProcAnimation::GetFactory(), 2000000},
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(c.pName);
        EXPECT_STREQ(c.pName, c.pFactory->GetName());
        EXPECT_EQ(c.pParent, c.pFactory->GetParent());
        EXPECT_EQ(c.nPriority, c.pFactory->GetPriority());
        EXPECT_EQ(FACTORY_MODE_HEAP, c.pFactory->GetMode());
    }
    // Each kind has the same twelve names, five states, four animations and three joints, so 24
    // are checked. Each must come back from its id spelled exactly as built here, such as
    // "STATE_WorldCannon_Starting".
    for (const std::string sKind : {"WorldCannon", "MidbossCannon"}) {
        for (const std::string& sName :
             {"STATE_" + sKind + "_Starting", "STATE_" + sKind + "_Ending", "STATE_" + sKind + "_IdleSequence",
              "STATE_" + sKind + "_AimSequence", "STATE_" + sKind + "_FireSequence", sKind + "_BasePosture.animdesc",
              sKind + "_RotateX.animdesc", sKind + "_RotateZ.animdesc", sKind + "_Firing.animdesc",
              sKind + "_HELP_Root.JointAsset", sKind + "_HELP_Rotation.JointAsset",
              sKind + "_HELPATT_BulletSpawner.JointAsset"})
            EXPECT_STREQ(sName.c_str(), GetNameOfId(StaticNameId(sName)));
    }
}

} // namespace
