// The mid-boss cannon: hidden from its initialisation and left so by spawners, its required
// bullet-spawner attachment point, its barrel that follows the plane, and its enemy rules: always
// updated as a world enemy, but without a category never on the plane and so never firing; and
// the joint assets that either kind's turn finds, checked as a cannon loads.
#include "Game/Main/Actors/MidbossCannonActor.h"

#include "CannonFixture.h"
#include "Game/Graphics/JointAsset.h"
#include "Game/Main/Actors/MidbossCannonTurnPA.h"
#include "Game/Main/Actors/WorldCannonActor.h"
#include "Game/SolidSupport/CollisionObject.h"
#include "Support/AssertionCapture.h"
#include "Support/UnsetRequired.h"
#include "Support/DataDrive.h"
#include "Support/RecordingReporter.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Xml/XmlArchive.h"

#include <iterator>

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

// Its bullet spawner is named as its package loads; the cannon initialises without asserting.
TEST_F(MidbossCannonActorTest, ACannonWithoutItsBulletSpawnerIsNamedAtLoad)
{
    ExpectAssertions assertions;
    TMidbossCannonActor* pCannon = MakeMidbossCannon(false);
    EXPECT_EQ(0u, assertions.Count()) << assertions.Expressions();
    EXPECT_NE(std::string::npos, TestSupport::UnsetRequired(pCannon).find("BulletSpawnerAtt"));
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

// The turn animation finds its joint assets by name: a cannon of either kind whose packages lack
// one is named as it loads.
TEST_F(MidbossCannonActorTest, ACannonIsCheckedForTheJointAssetsItsTurnFinds)
{
    TEnemyActor* apCannons[] = {MakeCannon<TWorldCannonActor>({0.0f, 0.0f, 20.0f}), MakeMidbossCannon()};
    for (TEnemyActor* pCannon : apCannons) {
        TestSupport::RecordingReporter reporter;
        pCannon->Check(&reporter);
        EXPECT_EQ("", reporter.Joined());
    }

    MarkAsGarbage(FindJointAsset(StaticNameId("WorldCannon_HELPATT_BulletSpawner.JointAsset")));
    MarkAsGarbage(FindJointAsset(StaticNameId("MidbossCannon_HELP_Root.JointAsset")));
    TerminateGarbage();
    const char* apReports[] = {
        "the joint asset WorldCannon_HELPATT_BulletSpawner.JointAsset is not loaded: the cannon does not turn\n",
        "the joint asset MidbossCannon_HELP_Root.JointAsset is not loaded: the cannon does not turn\n",
    };
    for (size_t i = 0; i < std::size(apCannons); ++i) {
        TestSupport::RecordingReporter reporter;
        apCannons[i]->Check(&reporter);
        EXPECT_EQ(apReports[i], reporter.Joined());
    }
}

// A joint asset whose tag names no joint of a cannon's model is named as the cannon loads, at the
// line of the tag where a package gave it, else on the cannon; the turn then stays silent.
TEST_F(MidbossCannonActorTest, AJointTagOutsideTheCannonsModelIsNamedAtLoad)
{
    TWorldCannonActor* pCannon = MakeCannon<TWorldCannonActor>({0.0f, 0.0f, 20.0f});
    FindJointAsset(StaticNameId("WorldCannon_HELP_Rotation.JointAsset"))->SetTagNumber(999);
    {
        TestSupport::RecordingReporter reporter;
        pCannon->Check(&reporter);
        EXPECT_NE(std::string::npos,
                  reporter.Joined().find("WorldCannon_HELP_Rotation.JointAsset: TagNumber 999 names no joint of the model"))
            << reporter.Joined();
    }

    MarkAsGarbage(FindJointAsset(StaticNameId("WorldCannon_HELP_Rotation.JointAsset")));
    TerminateGarbage();
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Joints.xmp", "<tavPackage ContextMask='0x40'>\n"
                                       "<TJointAsset ID='WorldCannon_HELP_Rotation.JointAsset' Context='6'>\n"
                                       "<TagNumber>999</TagNumber>\n"
                                       "</TJointAsset>\n"
                                       "</tavPackage>\n");
    {
        TXmlArchive archive;
        archive.LoadFromFile("Data\\Joints.xmp", ELoadMode::LOAD_AUTO);
    }
    ExpectAssertions assertions;
    TestSupport::RecordingReporter reporter;
    pCannon->Check(&reporter);
    EXPECT_EQ("", reporter.Joined());
    ASSERT_EQ(1u, assertions.Count()) << assertions.Expressions();
    EXPECT_NE(std::string::npos, assertions.Captured()[0].sExpression.find("Joints.xmp (3)"))
        << assertions.Captured()[0].sExpression;
    EXPECT_NE(std::string::npos, assertions.Captured()[0].sMessage.find("TagNumber 999 names no joint"));
}

} // namespace
