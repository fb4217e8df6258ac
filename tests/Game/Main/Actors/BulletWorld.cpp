/*
 * Builds a running level out of a loaded application package, spawns bullets and enemy doubles
 * into it and steps it frame by frame. SetUp loads the package first, because the application, its
 * scene root and the shot sound that later steps use come from there; the soup, pool and plane are
 * then handed to the level before it becomes current. The spawn helpers fill a category's own
 * argument record and let the category create the bullet, and Frame then moves and collides what
 * was spawned. TearDown ends the bullets before the base fixture closes down.
 */
#include "BulletWorld.h"

#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/HomingBulletActor.h"
#include "Game/Main/Actors/StraightBulletActor.h"
#include "Game/Main/Application/Application.h"
#include "Game/SolidSupport/CollisionSoup.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Xml/XmlArchive.h"

#include <cmath>
#include <filesystem>

// The class is registered under TPhysicalActor, so the enemy id has to be answered here. Both ids
// yield the same TInstance pointer, which identifies the object but does not make it a
// TEnemyActor.
IGeneric* TTestEnemyActor::QueryInterface(uint32_t nClassId)
{
    if (nClassId == GetClassId() || nClassId == TEnemyActor::GetClassId())
        return static_cast<IGeneric*>(static_cast<TInstance*>(this));
    return TPhysicalActor::QueryInterface(nClassId);
}

TAV_IMPLEMENT_CLASS_REGISTRATION(TTestEnemyActor, TPhysicalActor, FACTORY_PRIORITY_ACTOR, 1, nullptr, nullptr);

void BulletWorld::SetUp()
{
    OpenGraphicsWithFactories::SetUp();
    // The package is loaded from the test's own drive folder, so the data must be copied there
    // before LoadFromFile; files already present are overwritten.
    std::filesystem::copy(std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data",
                          std::filesystem::path(m_Drive.HostFolder()) / "Data",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    TXmlArchive archive;
    archive.LoadFromFile("Data\\_packages\\_Application_Xbox.xmp", ELoadMode::LOAD_AUTO);
    m_pApplication = TApplication::GetSingleton();
    // A failed ASSERT leaves SetUp at once, with the soup, pool, plane and level still null.
    ASSERT_NE(nullptr, m_pApplication);
    m_pShotSound = Cast<TSoundSourceTemplate>(FindInstanceByName("SS_Shot01.sound"));
    ASSERT_NE(nullptr, m_pShotSound);

    m_pSoup = Create<TCollisionSoup>();
    m_pSoup->Initialize(false);
    m_pPool = Create<TParticlePool>();
    m_pPool->SetMaxPoolSize(16);
    m_pPool->SetTexturePath("data\\prt_expl_center");
    m_pPool->Initialize(false);

    auto* pNode = Create<TSceneNode>();
    pNode->SetRoot(m_pApplication->GetSceneRoot());
    pNode->SetParent(m_pApplication->GetSceneRoot());
    pNode->Initialize(false);
    m_pPlane = Create<TGamePlaneActor>();
    m_pPlane->SetSceneElement(pNode);

    m_pLevel = Create<TGameLevel>();
    m_pLevel->SetSceneRoot(m_pApplication->GetSceneRoot());
    m_pLevel->SetCollisionSoup(m_pSoup);
    m_pLevel->SetBulletPool(m_pPool);
    m_pLevel->SetGamePlaneActor(m_pPlane);
    // The level's own part only: a game level's initialisation would load a level package.
    m_pLevel->TLevel::Initialize(false);
    m_pApplication->SetCurLevel(m_pLevel);
}

void BulletWorld::TearDown()
{
    // Bullets own their spawn sound sources, whose templates must outlive them: the bullets end
    // first, as in a game, where they never outlive the application's sound objects.
    std::vector<TInstance*> aBullets;
    // The bullets are gathered into a vector first, so no instance list is being walked while its
    // bullets are marked.
    for (TFactory* pFactory : {THomingBulletActor::GetFactory(), TStraightBulletActor::GetFactory()})
        for (TInstance::TListIterator it(pFactory->GetInstanceList(1)); it.Next();)
            aBullets.push_back(it.Get());
    for (TInstance* pBullet : aBullets)
        MarkAsGarbage(pBullet);
    TerminateGarbage();
    OpenGraphicsWithFactories::TearDown();
}

void BulletWorld::ConfigureCategory(TBulletCategory* pCategory, bool bFighter, float fSpeed, float fLifeTime)
{
    pCategory->SetIsFighterBullet(bFighter);
    pCategory->SetSpeed(fSpeed);
    pCategory->SetLifeTime(fLifeTime);
    pCategory->SetSpawnSound(m_pShotSound);
    // Initialize comes last, after side, speed, life time and sound are set.
    pCategory->Initialize(false);
}

TBulletActor* BulletWorld::SpawnHoming(TBulletCategory* pCategory, const RwV3d& vSource, const RwV3d& vTargetPos,
                                       TActor* pTarget)
{
    TSpawnArgs* pArgs = pCategory->CreateSpawnArgs();
    // A category that hands out another kind of record still spawns, but with the record's fields
    // as they were created.
    if (auto* pHoming = dynamic_cast<THomingBulletSpawnArgs*>(pArgs)) {
        pHoming->SourcePos = vSource;
        pHoming->TargetPos = vTargetPos;
        pHoming->pTarget = pTarget;
        pHoming->pParentSceneElement = m_pApplication->GetSceneRoot();
        pHoming->pParentActivity = m_pLevel;
        // The source is given in the plane's frame, while the bullet hangs under the scene root,
        // so its start goes through the plane's world transform. With the plane turned 90 degrees
        // at (5, 0, 0), source (0, 0, 1) starts at (6, 0, 0).
        pHoming->Transform.GetPos() = TMatrix().Assign(*m_pPlane->GetWorldTransform()).TransformPoint(vSource);
    }
    TInstance* pBullet = pCategory->Spawn(*pArgs);
    // The record belongs to this helper and is deleted once Spawn has returned.
    delete pArgs;
    return Cast<TBulletActor>(pBullet);
}

TBulletActor* BulletWorld::SpawnStraight(TBulletCategory* pCategory, const RwV3d& vStart, const RwV3d& vBaseVelocity,
                                         const RwV3d& vDirection)
{
    TSpawnArgs* pArgs = pCategory->CreateSpawnArgs();
    if (auto* pStraight = dynamic_cast<TStraightBulletSpawnArgs*>(pArgs)) {
        pStraight->BaseVelocity = vBaseVelocity;
        pStraight->Direction = vDirection;
        // The parent is the plane's node, so vStart goes in without the conversion that
        // SpawnHoming makes.
        pStraight->pParentSceneElement = m_pPlane->GetSceneElement();
        pStraight->pParentActivity = m_pLevel;
        pStraight->Transform.GetPos() = vStart;
    }
    TInstance* pBullet = pCategory->Spawn(*pArgs);
    delete pArgs;
    return Cast<TBulletActor>(pBullet);
}

TTestEnemyActor* BulletWorld::MakeEnemy(const RwV3d& vPosition, float fImpact)
{
    auto* pNode = Create<TSceneNode>();
    pNode->SetRoot(m_pApplication->GetSceneRoot());
    pNode->SetParent(m_pApplication->GetSceneRoot());
    pNode->Initialize(false);
    auto* pSphere = Create<TSphereCollisionObject>();
    pSphere->SetRadius(0.05f);
    pSphere->Initialize(false);
    auto* pEnemy = Create<TTestEnemyActor>();
    pEnemy->SetSceneElement(pNode);
    pEnemy->SetCollisionObject(pSphere);
    pEnemy->SetImpact(fImpact);
    pEnemy->SetParentActivity(m_pLevel);
    // The enemy is placed before it is initialised, so it does not start at the node's origin.
    MoveTo(pEnemy, vPosition);
    pEnemy->Initialize(false);
    return pEnemy;
}

void BulletWorld::MoveTo(TActor* pActor, const RwV3d& vPosition)
{
    TMatrix placed;
    // Starting from the current local transform keeps the actor's rotation; only the position is
    // replaced.
    placed.Assign(*pActor->GetLocalTransform());
    placed.GetPos() = vPosition;
    pActor->SetLocalTransform(&placed);
}

void BulletWorld::PlacePlane(float fDegrees, const RwV3d& vPosition)
{
    const float fRadians = fDegrees * 3.14159265f / 180.0f;
    TMatrix placed;
    // The three axes stay perpendicular and of unit length. At 90 degrees right becomes (0, 0, -1)
    // and at becomes (1, 0, 0), so the plane's z runs along the world's x.
    placed.GetRight() = {std::cos(fRadians), 0.0f, -std::sin(fRadians)};
    placed.GetUp() = {0.0f, 1.0f, 0.0f};
    placed.GetAt() = {std::sin(fRadians), 0.0f, std::cos(fRadians)};
    placed.GetPos() = vPosition;
    m_pPlane->SetLocalTransform(&placed);
}

void BulletWorld::Frame(float fFrameTime)
{
    m_pLevel->BeginFrame(fFrameTime);
    // The qualified call runs the base level's update even where TGameLevel overrides it. The soup
    // follows, so that collisions are tested at this frame's positions.
    m_pLevel->TLevel::Update(fFrameTime);
    m_pSoup->Update();
    m_pLevel->EndFrame(fFrameTime);
    // Instances marked during the frame end here, so a test must not use a raw pointer to one
    // after Frame returns.
    TerminateGarbage();
}

TVector3 BulletWorld::WorldPosition(TActor* pActor) { return TVector3(pActor->GetWorldTransform()->pos); }

void BulletWorld::ExpectNear(const RwV3d& vExpected, const RwV3d& vActual, const char* pWhat)
{
    // Each axis has its own non-fatal check, so one failure does not hide the others.
    EXPECT_NEAR(vExpected.x, vActual.x, 1e-4f) << pWhat;
    EXPECT_NEAR(vExpected.y, vActual.y, 1e-4f) << pWhat;
    EXPECT_NEAR(vExpected.z, vActual.z, 1e-4f) << pWhat;
}
