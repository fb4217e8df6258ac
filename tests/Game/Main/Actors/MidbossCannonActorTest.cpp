// The mid-boss cannon: hidden from its initialisation and left so by spawners, its required
// bullet-spawner attachment point, its barrel that follows the plane, and its enemy rules: always
// updated as a world enemy, but without a category never on the plane and so never firing.
#include "Game/Main/Actors/MidbossCannonActor.h"

#include "CannonFixture.h"
#include "Game/Main/Actors/MidbossCannonTurnPA.h"
#include "Game/SolidSupport/CollisionObject.h"
#include "Support/AssertionCapture.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"

namespace {

using TestSupport::ExpectAssertions;

constexpr float MIDBOSS_CANNON_FRAME = 0.1f;

class MidbossCannonActorTest : public CannonTest {
protected:
    TMidbossCannonActor* MakeMidbossCannon(bool bAttachmentPoint = true)
    {
        auto* pCannon = Create<TMidbossCannonActor>();
        Furnish(pCannon, {0.0f, 0.0f, 10.0f}, true);
        if (bAttachmentPoint) {
            auto* pPoint = Create<TAttachmentPoint>();
            pPoint->Initialize(false);
            pCannon->SetBulletSpawnerAtt(pPoint);
        }
        Finish(pCannon);
        return pCannon;
    }
    static TSceneBody* BodyOf(TActor* pCannon) { return Cast<TSceneBody>(pCannon->GetSceneElement()); }
};

TEST_F(MidbossCannonActorTest, ACannonStartsHiddenAndSpawnersLeaveItSo)
{
    TMidbossCannonActor* pCannon = MakeMidbossCannon();
    EXPECT_FALSE(BodyOf(pCannon)->GetVisible());
    pCannon->Activate();
    EXPECT_FALSE(BodyOf(pCannon)->GetVisible());
    BodyOf(pCannon)->SetVisible(true);
    pCannon->Deactivate();
    EXPECT_TRUE(BodyOf(pCannon)->GetVisible());
    EXPECT_EQ(0.0f, pCannon->GetAimTime());
    ASSERT_NE(nullptr, Cast<TMidbossCannonTurnPA>(pCannon->GetTurnAnimation()));
    EXPECT_EQ(m_pAnimations->GetAnimMixer(), pCannon->GetTurnAnimation()->GetParentActivity());
}

TEST_F(MidbossCannonActorTest, ACannonWithoutItsBulletSpawnerIsReported)
{
    ExpectAssertions assertions;
    TMidbossCannonActor* pCannon = MakeMidbossCannon(false);
    EXPECT_EQ(1u, assertions.Count()) << assertions.Expressions();
    EXPECT_TRUE(assertions.Saw("m_pBulletSpawnerAtt != NULL")) << assertions.Expressions();
    EXPECT_FALSE(BodyOf(pCannon)->GetVisible());
}

TEST_F(MidbossCannonActorTest, HiddenItRunsAsAWorldEnemyAndItsBarrelFollowsThePlane)
{
    TMidbossCannonActor* pCannon = MakeMidbossCannon();
    PlacePlane({10.0f, 0.0f, 10.0f});
    for (int i = 0; i < 5; ++i)
        Frame(pCannon, MIDBOSS_CANNON_FRAME);
    EXPECT_TRUE(pCannon->GetCollisionObject()->GetIsSetupForSimulation());
    const TCannonTurn& turn = static_cast<TMidbossCannonTurnPA*>(pCannon->GetTurnAnimation())->GetTurn();
    EXPECT_NEAR(90.0f, turn.GetHeading(), 1e-3f);
    // Without an enemy category it is never on the plane: its controller holds the fire.
    EXPECT_FALSE(pCannon->IsOnGamePlane());
    EXPECT_TRUE(m_pShots->m_aShots.empty());
}

TEST_F(MidbossCannonActorTest, PackagesCarryTheAttachmentPointThenTheAimTime)
{
    TMidbossCannonActor* pCannon = MakeMidbossCannon();
    const std::string sWritten = WrittenProperties(pCannon);
    const size_t nAttachment = sWritten.find("BulletSpawnerAtt");
    ASSERT_NE(std::string::npos, nAttachment);
    EXPECT_LT(nAttachment, sWritten.find("AimTime"));
    auto* pPoint = CreateNamed<TAttachmentPoint>("Muzzle.Att");
    EXPECT_TRUE(ReadProperties(pCannon, {TestSupport::ArchiveNode::Value("BulletSpawnerAtt", PointerText(pPoint)),
                                         TestSupport::ArchiveNode::Value("AimTime", "0.25")})
                    .empty());
    EXPECT_EQ(pPoint, pCannon->GetBulletSpawnerAtt());
    EXPECT_EQ(0.25f, pCannon->GetAimTime());
}

} // namespace
