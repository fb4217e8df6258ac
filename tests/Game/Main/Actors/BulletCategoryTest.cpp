// Bullet categories: what a spawn makes and how it sets it up, records of the wrong kind, the
// checks, the declared factories and properties of the bullet classes, and the demo's categories.
#include "Game/Main/Actors/BulletCategory.h"

#include "BulletWorld.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/HomingBulletActor.h"
#include "Game/Main/Actors/HomingBulletCategory.h"
#include "Game/Main/Actors/StraightBulletActor.h"
#include "Game/Main/Actors/StraightBulletCategory.h"
#include "Game/Main/Application/Application.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "Support/AssertionCapture.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Design/PropertyDeclaration.h"
#include "TAV/Sound/SoundListener.h"
#include "Support/UnsetRequired.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>

namespace {

using BulletCategoryTest = BulletWorld;

// One spawn makes the bullet with its node under the record's parent, its sphere of the
// category's radius in the soup, its sound source with the category's template and listener 0,
// the category's rules, the record's transform and the homing record's points and target.
TEST_F(BulletCategoryTest, AHomingSpawnSetsUpTheBulletAndTheObjectsBesideIt)
{
    auto* pCategory = MakeCategory<THomingBulletCategory>(true, 1.0f);
    // These three values differ from one another and are set before the spawn, so each check on
    // the bullet and its sphere can be met only by the field it belongs to.
    pCategory->SetHealth(3.0f);
    pCategory->SetImpact(0.25f);
    pCategory->SetCollisionRadius(0.02f);
    TTestEnemyActor* pEnemy = MakeEnemy({0.0f, 0.0f, 5.0f});
    // The category makes the record that fits its own kind, and the caller owns it, hence the
    // unique_ptr. The dynamic_cast proves the kind and opens the homing fields; the record must
    // outlive the checks below, which read its out_ fields.
    std::unique_ptr<TSpawnArgs> pArgs(pCategory->CreateSpawnArgs());
    auto* pHoming = dynamic_cast<THomingBulletSpawnArgs*>(pArgs.get());
    ASSERT_NE(nullptr, pHoming);
    pHoming->pParentSceneElement = m_pApplication->GetSceneRoot();
    pHoming->pParentActivity = m_pLevel;
    // The transform's position, SourcePos and TargetPos share no coordinates, so a spawn that
    // mixed up two of them would show. The bullet's node takes the transform, while the two points
    // are kept on the bullet as part of its flight.
    pHoming->Transform.GetPos() = {1.0f, 2.0f, 3.0f};
    pHoming->SourcePos = {0.1f, 0.2f, 0.3f};
    pHoming->TargetPos = {0.4f, 0.5f, 0.6f};
    pHoming->pTarget = pEnemy;
    auto* pBullet = Cast<THomingBulletActor>(pCategory->Spawn(*pHoming));
    ASSERT_NE(nullptr, pBullet);
    // Spawn hands the bullet back twice, as its return value and in the record. The other out_
    // fields name the objects made beside it, and the checks below use them to prove that bullet
    // and record speak of the same objects.
    EXPECT_EQ(pBullet, pHoming->out_pInstance);

    EXPECT_EQ(pCategory, pBullet->GetBulletCategory());
    EXPECT_EQ(3.0f, pBullet->GetHealth());
    EXPECT_EQ(0.25f, pBullet->GetImpact());
    EXPECT_EQ(static_cast<TActivity*>(m_pLevel), pBullet->GetParentActivity());
    // This flag is what makes a new bullet sit out the frame of its spawn, so its CurTime still
    // reads 0 after that frame's update.
    EXPECT_TRUE(pBullet->GetDontUpdateThisFrame());
    ExpectNear(TVector3(1.0f, 2.0f, 3.0f), pBullet->GetLocalTransform()->pos, "the record's transform");
    // The previous transform has to start equal to the current one. Left at the origin, it would
    // make the bullet seem to have moved about 3.74 units, the length of (1, 2, 3), before its
    // first step.
    ExpectNear(TVector3(1.0f, 2.0f, 3.0f), pBullet->GetPrevLocalTransform().GetPos(), "no jump to measure");
    ExpectNear(TVector3(0.1f, 0.2f, 0.3f), pBullet->GetSourcePos(), "SourcePos");
    ExpectNear(TVector3(0.4f, 0.5f, 0.6f), pBullet->GetTargetPos(), "TargetPos");
    EXPECT_EQ(pEnemy, pBullet->GetTarget());

    EXPECT_EQ(pHoming->out_pSceneNode, pBullet->GetSceneElement());
    EXPECT_EQ(m_pApplication->GetSceneRoot(), pHoming->out_pSceneNode->GetParent());
    EXPECT_EQ(pHoming->out_pCollisionObject, pBullet->GetCollisionObject());
    EXPECT_EQ(0.02f, pHoming->out_pCollisionObject->GetRadius());
    // The link has to run both ways: the bullet holds the sphere, and the sphere names the bullet
    // as its observer.
    EXPECT_EQ(pBullet, pHoming->out_pCollisionObject->GetObserver());
    EXPECT_EQ(pHoming->out_pSoundSource, pBullet->GetSpawnSoundSource());
    EXPECT_EQ(m_pShotSound, pHoming->out_pSoundSource->GetSSTemplate());
    EXPECT_EQ(m_pApplication->GetSoundMgr()->GetListener(), pHoming->out_pSoundSource->GetListener());

    // The bullet's death takes the three with it.
    TRawPtr<TSceneNode> pNode(pHoming->out_pSceneNode);
    // The record's plain pointers say nothing about whether their objects still live. GetLivePtr
    // of a TRawPtr turns null once the object is gone, so these have to be taken before the kill
    // and are the only way the deaths are read afterwards.
    TRawPtr<TSphereCollisionObject> pSphere(pHoming->out_pCollisionObject);
    TRawPtr<TSoundSource> pSound(pHoming->out_pSoundSource);
    pBullet->Kill();
    // The deaths are checked only after the garbage has been terminated. This was the only bullet
    // in the pool, so its returned particle brings the count back to 0.
    TerminateGarbage();
    EXPECT_EQ(nullptr, pNode.GetLivePtr());
    EXPECT_EQ(nullptr, pSphere.GetLivePtr());
    EXPECT_EQ(nullptr, pSound.GetLivePtr());
    EXPECT_EQ(0, m_pPool->GetParticleCount());
}

// A straight spawn hangs the bullet under the plane's node, where it moves with the plane.
TEST_F(BulletCategoryTest, AStraightSpawnHangsTheBulletUnderTheGivenNode)
{
    // The plane is moved but not turned, so the local start (0.1, 0, 0) under its node comes out
    // at (0.1, 0, 7) in the world. A bullet hung under the scene root instead would stay at z 0.
    PlacePlane(0.0f, {0.0f, 0.0f, 7.0f});
    auto* pCategory = MakeCategory<TStraightBulletCategory>(false, 2.0f);
    auto* pBullet = Cast<TStraightBulletActor>(SpawnStraight(pCategory, {0.1f, 0.0f, 0.0f}, {0, 1, 0}, {1, 0, 0}));
    ASSERT_NE(nullptr, pBullet);
    EXPECT_EQ(m_pPlane->GetSceneElement(), pBullet->GetSceneElement()->GetParent());
    ExpectNear(TVector3(0.1f, 0.0f, 7.0f), pBullet->GetWorldTransform()->pos, "on the plane");
    // Speed scales the direction alone: (0, 1, 0) + 2 x (1, 0, 0) = (2, 1, 0). Scaling the base
    // velocity as well would give (2, 2, 0).
    ExpectNear(TVector3(2.0f, 1.0f, 0.0f), pBullet->GetVelocity(), "base and scaled direction");
    EXPECT_FALSE(pBullet->IsFighterBullet());
    EXPECT_TRUE(pBullet->IsEnemyBullet());
}

// A category writes its own kind's fields only into its own kind of record: any other record is
// refused with an assertion, and nothing is made. The plain category makes no bullet at all.
TEST_F(BulletCategoryTest, ASpawnWithARecordOfAnotherKindMakesNothing)
{
    auto* pHoming = MakeCategory<THomingBulletCategory>(true, 1.0f);
    auto* pStraight = MakeCategory<TStraightBulletCategory>(true, 1.0f);
    auto* pPlain = MakeCategory<TBulletCategory>(true, 1.0f);
    struct Case {
        const char* pWhat;
        TBulletCategory* pCategory;
        TBulletCategory* pRecordFrom; // NULL: a record that is no bullet record
        const char* pAssertion;
    };
    // The assertion texts are matched against the asserted expressions as they stand in the code,
    // so rewording one of those means changing it here too. The first four rows fail on the kind
    // of record; the last passes a record of the category's own kind and fails later, because no
    // instance came out of it.
    const Case aCases[] = {
        {"homing category, straight record", pHoming, pStraight,
         "dynamic_cast<THomingBulletSpawnArgs*>(&args) != NULL"},
        {"straight category, homing record", pStraight, pHoming,
         "dynamic_cast<TStraightBulletSpawnArgs*>(&args) != NULL"},
        {"homing category, plain record", pHoming, pPlain, "dynamic_cast<THomingBulletSpawnArgs*>(&args) != NULL"},
        {"homing category, no bullet record", pHoming, nullptr, "dynamic_cast<THomingBulletSpawnArgs*>(&args) != NULL"},
        {"plain category", pPlain, pPlain, "args.out_pInstance != NULL"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pWhat);
        std::unique_ptr<TSpawnArgs> pArgs(c.pRecordFrom != nullptr ? c.pRecordFrom->CreateSpawnArgs() : new TSpawnArgs);
        // Bullet records get valid parents, so that a refusal can come only from the record's kind
        // and not from a missing parent. The bare TSpawnArgs is no bullet record and stays as it
        // was made.
        if (auto* pBulletArgs = dynamic_cast<TBulletSpawnArgs*>(pArgs.get())) {
            pBulletArgs->pParentSceneElement = m_pApplication->GetSceneRoot();
            pBulletArgs->pParentActivity = m_pLevel;
        }
        auto countNodes = [] { return TSceneNode::GetFactory()->CountInstances(1u << 1, ALL_CONTEXTS); };
        // Counted after the setup and right before the spawn, so that a difference can come only
        // from the spawn itself.
        const int nNodes = countNodes();
        // The capture has to be in place before Spawn runs, and each case gets a new one, so the
        // count belongs to that case alone.
        TestSupport::ExpectAssertions expected;
        EXPECT_EQ(nullptr, c.pCategory->Spawn(*pArgs));
        // Exactly one assertion means the spawn stopped at the refusal; a second would show that
        // it went on working with the wrong record.
        EXPECT_EQ(1u, expected.Count()) << expected.Expressions();
        EXPECT_TRUE(expected.Saw(c.pAssertion)) << expected.Expressions();
        EXPECT_EQ(0, m_pPool->GetParticleCount());
        EXPECT_EQ(nNodes, countNodes()) << "no scene node made";
    }
}

// Named at load: a category without its spawn sound, a bullet without its category. Such a
// category still spawns: its bullets are silent.
TEST_F(BulletCategoryTest, AMissingSpawnSoundAndAMissingCategoryAreNamedAtLoad)
{
    auto* pCategory = MakeCategory<THomingBulletCategory>(true, 1.0f);
    EXPECT_EQ("", TestSupport::UnsetRequired(pCategory));
    // MakeCategory supplies a spawn sound, so it has to be taken away by hand to get an incomplete
    // category.
    pCategory->SetSpawnSound(nullptr);
    EXPECT_EQ("SpawnSound", TestSupport::UnsetRequired(pCategory));
    // A bullet, as every physical actor a package would make, names its element and collision
    // object too: the game spawns its bullets with both.
    EXPECT_EQ("SceneElement; CollisionObject; BulletCategory", TestSupport::UnsetRequired(Create<TStraightBulletActor>()));
}

// The factories and the declared properties of the bullet classes.
TEST_F(BulletCategoryTest, TheBulletClassesAreDeclaredAsTheDataExpects)
{
    struct FactoryCase {
        TFactory* pFactory;
        const char* pName;
        TFactory* pBase;
        int32_t nPriority;
        EFactoryMode eMode;
    };
    // Both flying kinds hang under TBulletActor and both special categories under TBulletCategory.
    // Only the actor base is abstract; the category base can be made, which is why a plain
    // category exists for the refusal test above to spawn from.
    const FactoryCase aFactories[] = {
        {TBulletActor::GetFactory(), "TBulletActor", TPhysicalActor::GetFactory(), 1000, FACTORY_MODE_ABSTRACT},
        {TStraightBulletActor::GetFactory(), "TStraightBulletActor", TBulletActor::GetFactory(), 1000, FACTORY_MODE_HEAP},
        {THomingBulletActor::GetFactory(), "THomingBulletActor", TBulletActor::GetFactory(), 1000, FACTORY_MODE_HEAP},
        {TBulletCategory::GetFactory(), "TBulletCategory", TCategory::GetFactory(), 0, FACTORY_MODE_HEAP},
        {THomingBulletCategory::GetFactory(), "THomingBulletCategory", TBulletCategory::GetFactory(), 0,
         FACTORY_MODE_HEAP},
        {TStraightBulletCategory::GetFactory(), "TStraightBulletCategory", TBulletCategory::GetFactory(), 0,
         FACTORY_MODE_HEAP},
    };
    for (const FactoryCase& c : aFactories) {
        SCOPED_TRACE(c.pName);
        EXPECT_STREQ(c.pName, c.pFactory->GetName());
        EXPECT_EQ(c.pBase, c.pFactory->GetParent());
        EXPECT_EQ(c.nPriority, c.pFactory->GetPriority());
        EXPECT_EQ(c.eMode, c.pFactory->GetMode());
        // Only the homing bullet declares a method, its handler for the death of its target; the
        // other five classes must count 0.
        EXPECT_EQ(c.pFactory == THomingBulletActor::GetFactory() ? 1 : 0, c.pFactory->GetMethodCount());
    }
    // The handler is looked up by its name, and packages carry that same name, so renaming it
    // would break the lookup and change what is written.
    const TMethodEntry* pHandler = THomingBulletActor::GetFactory()->FindMethodByName("OnTargetDestructed");
    ASSERT_NE(nullptr, pHandler);
    EXPECT_STREQ("MActorDestructed", pHandler->m_pSignature);

    struct PropertyCase {
        TMemberList* pMembers;
        const char* pName;
        EPropertyType eType;
        // 0 marks a property that is no pointer and skips the class check below.
        uint32_t nClassId;
    };
    const PropertyCase aProperties[] = {
        {TBulletActor::GetMemberList(), "CurTime", PROPERTY_REAL, 0},
        {TBulletActor::GetMemberList(), "BulletCategory", PROPERTY_POINTER, TBulletCategory::GetClassId()},
        {TBulletActor::GetMemberList(), "SpawnSoundSource", PROPERTY_POINTER, TSoundSource::GetClassId()},
        {TBulletActor::GetMemberList(), "DepthBulletSpeedup", PROPERTY_REAL, 0},
        {TBulletActor::GetMemberList(), "MaxZDistanceBulletSpeedup", PROPERTY_REAL, 0},
        {TStraightBulletActor::GetMemberList(), "Velocity", PROPERTY_VECTOR, 0},
        {THomingBulletActor::GetMemberList(), "Target", PROPERTY_POINTER, TActor::GetClassId()},
        {THomingBulletActor::GetMemberList(), "SourcePos", PROPERTY_VECTOR, 0},
        {THomingBulletActor::GetMemberList(), "TargetPos", PROPERTY_VECTOR, 0},
        {THomingBulletActor::GetMemberList(), "BulletTimeToTarget", PROPERTY_REAL, 0},
        {TBulletCategory::GetMemberList(), "IsFighterBullet", PROPERTY_BOOLEAN, 0},
        {TBulletCategory::GetMemberList(), "Health", PROPERTY_REAL, 0},
        {TBulletCategory::GetMemberList(), "Impact", PROPERTY_REAL, 0},
        {TBulletCategory::GetMemberList(), "CollisionRadius", PROPERTY_REAL, 0},
        {TBulletCategory::GetMemberList(), "Speed", PROPERTY_REAL, 0},
        {TBulletCategory::GetMemberList(), "LifeTime", PROPERTY_TIME, 0},
        {TBulletCategory::GetMemberList(), "Color", PROPERTY_COLOR, 0},
        {TBulletCategory::GetMemberList(), "SpawnSound", PROPERTY_POINTER, TSoundSourceTemplate::GetClassId()},
    };
    for (const PropertyCase& c : aProperties) {
        SCOPED_TRACE(c.pName);
        TFactoryNode* pNode = FindMember(c.pMembers, c.pName);
        ASSERT_NE(nullptr, pNode);
        EXPECT_EQ(c.eType, pNode->GetType());
        // This holds for BulletTimeToTarget too: it can be set like the others, even though it is
        // left out of what packages carry.
        EXPECT_FALSE(pNode->IsReadOnly());
        if (c.nClassId != 0) {
            auto* pPointer = dynamic_cast<TPointerDeclaration*>(pNode);
            ASSERT_NE(nullptr, pPointer);
            // The accepted class is the widest one the pointer takes: Target is declared for
            // TActor, not for enemies alone.
            EXPECT_EQ(c.nClassId, pPointer->GetAcceptedClassId());
        }
    }
    // The derived categories declare nothing of their own.
    EXPECT_EQ(nullptr, THomingBulletCategory::GetMemberList()->m_pFirst);
    EXPECT_EQ(nullptr, TStraightBulletCategory::GetMemberList()->m_pFirst);
}

// What packages carry: the homing bullet its target, points and handler, never its flight time;
// the category its eight rules.
TEST_F(BulletCategoryTest, PackagesCarryTheRulesAndTheFlightButNotTheFlightTime)
{
    auto* pCategory = MakeCategory<THomingBulletCategory>(true, 1.0f);
    // The bullet is given a real target, since Target and the handler OnTargetDestructed are among
    // the names looked for in its written text.
    auto* pBullet = Cast<THomingBulletActor>(SpawnHoming(pCategory, {0, 0, 0}, {1, 0, 0}, MakeEnemy({0, 0, 1})));
    ASSERT_NE(nullptr, pBullet);
    const std::string sBullet = WrittenProperties(pBullet);
    // The search starts at the inherited Impact, so the bullet's own properties must follow it.
    // Each name is then sought from where the last was found, which tests the order too: were
    // Target missing, the search would stop inside TargetPos, and SourcePos, written before that,
    // would no longer be found.
    size_t nAt = sBullet.find("Impact");
    for (const char* pName : {"CurTime", "BulletCategory", "SpawnSoundSource", "DepthBulletSpeedup",
                              "MaxZDistanceBulletSpeedup", "Target", "SourcePos", "TargetPos", "OnTargetDestructed"}) {
        const size_t nNext = sBullet.find(pName, nAt);
        EXPECT_NE(std::string::npos, nNext) << pName << " in order in\n" << sBullet;
        // After a miss this is npos, and every later search fails as well, so the first failure
        // reported is the one to look at.
        nAt = nNext;
    }
    // The whole text is searched here, because the name must be absent everywhere, not just out of
    // order.
    EXPECT_EQ(std::string::npos, sBullet.find("BulletTimeToTarget"));

    const std::string sCategory = WrittenProperties(pCategory);
    nAt = 0;
    for (const char* pName :
         {"IsFighterBullet", "Health", "Impact", "CollisionRadius", "Speed", "LifeTime", "Color", "SpawnSound"}) {
        const size_t nNext = sCategory.find(pName, nAt);
        EXPECT_NE(std::string::npos, nNext) << pName << " in order in\n" << sCategory;
        nAt = nNext;
    }
}

// The demo's categories: four homing kinds for the fighters, each its own colour and speed, the
// enemies' homing default and a straight kind for them.
TEST_F(BulletCategoryTest, TheDemoHasTheFightersFourKindsAndTheEnemiesTwo)
{
    // Sets drop duplicates, so four entries at the end mean four different values. Alpha is left
    // out: two kinds that differ only in alpha would count as one colour. The comparison is exact,
    // so even a tiny difference in speed counts.
    std::set<std::tuple<float, float, float>> colours;
    std::set<float> speeds;
    for (const char* pName :
         {"CAT_FullMechanicBullet", "CAT_MechanicHybridBullet", "CAT_OrganicHybridBullet", "CAT_FullOrganicBullet"}) {
        SCOPED_TRACE(pName);
        auto* pCategory = Cast<THomingBulletCategory>(FindInstanceByName(pName));
        // A failed ASSERT leaves the whole test, so the set sizes are compared only when all four
        // categories were found.
        ASSERT_NE(nullptr, pCategory);
        EXPECT_TRUE(pCategory->GetIsFighterBullet());
        EXPECT_EQ(m_pShotSound, pCategory->GetSpawnSound());
        colours.insert({pCategory->GetColor().red, pCategory->GetColor().green, pCategory->GetColor().blue});
        speeds.insert(pCategory->GetSpeed());
    }
    EXPECT_EQ(4u, colours.size());
    EXPECT_EQ(4u, speeds.size());
    // The casts here and below check the kind as well as the presence: the default must be a
    // homing category, the other a straight one.
    auto* pDefault = Cast<THomingBulletCategory>(FindInstanceByName("CAT_DefaultEnemyBullet"));
    ASSERT_NE(nullptr, pDefault);
    EXPECT_FALSE(pDefault->GetIsFighterBullet());
    auto* pStraight = Cast<TStraightBulletCategory>(FindInstanceByName("CAT_StraightEnemyBullet"));
    ASSERT_NE(nullptr, pStraight);
    EXPECT_FALSE(pStraight->GetIsFighterBullet());
}

} // namespace
