/*
 * Builds a small animated cannon world on top of the enemy level and hands out cannons in it.
 * SetUp prepares what the cannons share: one model asset, one base posture, one animation set, the
 * joint names and the recording bullet category. A test then either poses a bare body through
 * MakeMixer, or has Furnish assemble a whole actor and Finish initialise it, in that order. The
 * model and the posture both pass through their stream formats, so the assets load them from bytes
 * rather than take the sample objects.
 */
#include "CannonFixture.h"

#include "AnimationWriter.h"
#include "Game/Main/Actors/BasicShootingController.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "Kits/RenderWare/KitStreamFixtures.h"
#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RwEngine.h"
#include "SampleCannon.h"
#include "TAV/ActivityFramework/AnimationAsset.h"
#include "TAV/ActivityFramework/AnimationUtilities.h"
#include "TAV/ActivityFramework/StateMachine.h"

void CannonTest::SetUp()
{
    // Frames made from here on carry the hierarchy plug-in's data.
    ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
    ASSERT_TRUE(RpHAnimPluginAttach());
    ASSERT_TRUE(RpSkinPluginAttach());
    EnemyTest::SetUp();

    RpClump* pCannon = CreateSampleCannon();
    ChunkWriter modelWriter;
    EXPECT_TRUE(WriteClump(modelWriter, pCannon, AnimatedClumpWriteOptions()));
    // The bytes are already in the writer, and the asset builds its own clump from them, so the
    // sample can go.
    RpClumpDestroy(pCannon);
    m_pCannonAsset = Create<TClumpAsset>();
    m_pCannonAsset->SetUseShaderPlugin(false);
    MemoryStream stream(modelWriter.Data());
    // Moves the stream past the clump's chunk header, to where its contents begin.
    EXPECT_TRUE(RwStreamFindChunk(stream, rwID_CLUMP, nullptr, nullptr));
    m_pCannonAsset->ReadFromStream(stream);

    // The base turn's first key: the cannon straight, its barrel level along +z.
    RtAnimAnimation* pStraight = CreateSampleCannonRotateY();
    ChunkWriter animationWriter;
    WriteAnimation(animationWriter, pStraight);
    RtAnimAnimationDestroy(pStraight);
    // The animation asset loads by file name, so the bytes go onto the test's drive first.
    m_Drive.WriteFile("Data/CannonStraight.anm",
                      std::string(animationWriter.Data().begin(), animationWriter.Data().end()));
    m_pBasePosture = CreateNamed<TAnimationAsset>("CannonStraight");
    m_pBasePosture->SetFilename("Data/CannonStraight.anm");
    m_pBasePosture->Load();
    m_pAnimations = Create<TActorAnimations>();
    m_pAnimations->SetBasePostureAnimation(m_pBasePosture);
    m_pAnimations->Initialize(false);

    // One sample model serves both kinds, so each of its three tags is registered under two names.
    const struct {
        const char* pName;
        int32_t nTag;
    } joints[] = {
        {"WorldCannon_HELP_Root.JointAsset", CANNON_BASE},
        {"WorldCannon_HELP_Rotation.JointAsset", CANNON_BARREL},
        {"WorldCannon_HELPATT_BulletSpawner.JointAsset", CANNON_MUZZLE},
        {"MidbossCannon_HELP_Root.JointAsset", CANNON_BASE},
        {"MidbossCannon_HELP_Rotation.JointAsset", CANNON_BARREL},
        {"MidbossCannon_HELPATT_BulletSpawner.JointAsset", CANNON_MUZZLE},
    };
    for (const auto& joint : joints) {
        // The names are registered static ids, which an instance takes as its id directly.
        auto* pJoint = Create<TJointAsset>();
        pJoint->SetId(StaticNameId(joint.pName));
        pJoint->SetTagNumber(joint.nTag);
        pJoint->Initialize(false);
    }
    m_pShots = Create<TRecordingHomingCategory>();
}

void CannonTest::TearDown()
{
    // The reverse of SetUp: the base lets go of its level while the engine still runs.
    EnemyTest::TearDown();
    RwEngineTerm();
}

TSceneBody* CannonTest::MakeCannonBody(const RwV3d& vPosition)
{
    TSceneBody* pBody = MakeBody(m_pRoot, m_pRoot, m_pCannonAsset);
    TMatrix placed;
    placed.GetPos() = vPosition;
    pBody->SetLocalTransform(&placed);
    return pBody;
}

// The clump and the base posture are set before the mixer's initialisation, and the turn is
// initialised before it joins the mixer.
TAnimMixer* CannonTest::MakeMixer(TSceneBody* pBody, TProcAnimation* pTurn)
{
    auto* pMixer = Create<TAnimMixer>();
    pMixer->SetClump(pBody->GetRpClump());
    pMixer->SetBasePosture(m_pBasePosture, 0.0f);
    pMixer->Initialize(false);
    pTurn->Initialize(false);
    pMixer->AddProcAnimation(pTurn);
    return pMixer;
}

void CannonTest::PlacePlane(const RwV3d& vPosition)
{
    TMatrix placed;
    placed.GetPos() = vPosition;
    m_pPlane->ResetLocalTransform(&placed);
}

// Finds the joint by its tag, not by a fixed index, so the body's model must have a joint tagged
// CANNON_BARREL.
RwFrame* CannonTest::BarrelFrame(TSceneBody* pBody)
{
    RpHAnimHierarchy* pHierarchy = GetClumpHierarchy(pBody->GetRpClump());
    return GetHierarchyNodeFrame(RpHAnimIDGetIndex(pHierarchy, CANNON_BARREL), pHierarchy);
}

// Only links the parts and initialises none of them, so a test can still change them before
// Finish. Body, sphere, controller and state machine are new for each cannon; the animations and
// the bullet category are shared.
void CannonTest::Furnish(TEnemyActor* pCannon, const RwV3d& vPosition, bool bAnimated)
{
    pCannon->SetParentActivity(m_pLevel);
    pCannon->SetSceneElement(MakeCannonBody(vPosition));
    if (bAnimated)
        pCannon->SetActorAnimations(m_pAnimations);
    auto* pSphere = Create<TSphereCollisionObject>();
    pSphere->SetRadius(0.5f);
    pCannon->SetCollisionObject(pSphere);

    auto* pController = Create<TBasicShootingController>();
    auto* pMachine = Create<TStateMachine>();
    pMachine->SetParentActivity(pController);
    pController->SetStateMachine(pMachine);
    pController->SetEmitter(pCannon);
    pController->SetTarget(m_pFighter);
    pController->SetBulletCategory(m_pShots);
    pController->SetRandomizedFirstShotDelay(0.1f);
    pController->SetRandomizedShotInterval(0.1f);
    pCannon->SetShootingController(pController);
}

// Reads the controller from the cannon, so Furnish must have run. The controller comes last, once
// its state machine and the cannon it fires from are initialised.
void CannonTest::Finish(TEnemyActor* pCannon)
{
    TShootingController* pController = pCannon->GetShootingController();
    pController->GetStateMachine()->Initialize(true);
    pCannon->Initialize(false);
    pController->Initialize(true);
}
