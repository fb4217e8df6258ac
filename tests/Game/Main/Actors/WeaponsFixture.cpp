/*
 * Puts together the level the weapons' tests run in and steps it by hand. SetUp builds from the
 * outside in, with application and scene root first, then level and soup, plane, camera and
 * fighter, because each part is hung on the ones before it. MakeEnemy and MakeSilentSound add to
 * that world on demand, and LevelFrame drives one frame of it in fixed phases. The display mode is
 * global state, so it is saved on the way in and put back on the way out.
 */
#include "WeaponsFixture.h"

#include "Game/Engine/Scene/SceneView.h"
#include "Game/SolidSupport/SphereCollisionObject.h"

void WeaponsTest::SetUp()
{
    FighterTest::SetUp();
    // Saved before it is overwritten with the 720 by 480 mode; TearDown writes it back, so later
    // tests find the mode they had.
    m_SavedMode = *GraphicsGetDisplayMode();
    *GraphicsGetDisplayMode() = {720, 480, 32, 24, 8, 4.0f / 3.0f};

    m_pApplication = Create<TApplication>();
    m_pApplication->Initialize(false);
    m_pRoot = Create<TSceneRoot>();
    m_pRoot->Initialize(false);
    m_pApplication->SetSceneRoot(m_pRoot);

    m_pSoup = Create<TCollisionSoup>();
    m_pGameLevel = Create<TGameLevel>();
    m_pGameLevel->SetCollisionSoup(m_pSoup);
    m_pApplication->SetCurLevel(m_pGameLevel);

    m_pPlaneNode = Create<TSceneNode>();
    m_pPlaneNode->SetRoot(m_pRoot);
    m_pPlaneNode->SetParent(m_pRoot);
    m_pPlaneNode->Initialize(false);
    m_pMarker = CreateNamed<TFlowMarker>("GamePlaneFlowMarker");
    m_pGamePlane = Create<TGamePlaneActor>();
    m_pGamePlane->SetSceneElement(m_pPlaneNode);
    m_pGamePlane->SetFlowMarker(m_pMarker);
    m_pGameLevel->SetGamePlaneActor(m_pGamePlane);

    auto* pView = Create<TSceneView>();
    pView->Initialize(false);
    m_pCamera = Create<TSceneCamera>();
    m_pCamera->SetRoot(m_pRoot);
    m_pCamera->SetParent(m_pPlaneNode);
    m_pCamera->SetSceneView(pView);
    m_pCamera->SetFOV(60.0f * 3.1415927f / 180.0f);
    m_pCamera->Initialize(false);
    TMatrix mBehind;
    // The camera's parent is the plane's node, so this offset is in the plane's frame: 0.75 back
    // along z, and it follows the plane if that moves.
    mBehind.GetPos() = {0.0f, 0.0f, -CAMERA_DISTANCE};
    m_pCamera->SetLocalTransform(&mBehind);
    m_pGameLevel->SetGameCamera(m_pCamera);

    m_pFighter = MakeFighter(true);
    m_pPlaneNode->AddChild(m_pFighter->GetSceneElement(), true);
    // The tests play the input controller's part themselves.
    m_pFighter->SetIsInputControlled(false);
}

void WeaponsTest::TearDown()
{
    // The base class takes its world down while the test's display mode still holds; the old mode
    // returns only afterwards.
    FighterTest::TearDown();
    *GraphicsGetDisplayMode() = m_SavedMode;
}

// The scene node, the sphere and the position are all in place before the enemy is initialised.
// The sphere gets its radius before its own initialisation too.
TEnemyActor* WeaponsTest::MakeEnemy(const RwV3d& vPosition, float fRadius)
{
    auto* pNode = Create<TSceneNode>();
    pNode->SetRoot(m_pRoot);
    pNode->SetParent(m_pPlaneNode);
    pNode->Initialize(false);
    auto* pSphere = Create<TSphereCollisionObject>();
    pSphere->SetRadius(fRadius);
    pSphere->Initialize(false);
    auto* pEnemy = Create<TEnemyActor>();
    pEnemy->SetSceneElement(pNode);
    pEnemy->SetCollisionObject(pSphere);
    FighterFixture::MoveTo(pEnemy, vPosition);
    pEnemy->Initialize(false);
    return pEnemy;
}

TSoundSource* WeaponsTest::MakeSilentSound(const char* pName)
{
    auto* pSound = Create<TSoundSource>();
    // Borrows the template of the fixture's explosion sound, so no sound data is needed. The id is
    // set only for a given name, for code that finds its sound by name.
    pSound->SetSSTemplate(m_pExplosionSound->GetSSTemplate());
    if (pName != nullptr)
        pSound->SetId(StaticNameId(pName));
    return pSound;
}

// Runs each phase for all the actors before the next begins, so no actor updates before the others
// have begun their frame. The actors run in the order of the list.
void WeaponsTest::LevelFrame(const std::vector<TActivityContainer*>& aContainers, float fFrameTime)
{
    for (TActivityContainer* pContainer : aContainers)
        pContainer->BeginFrame(fFrameTime);
    // The plane's own step belongs to the plane's tests: here it stands still, as if updated.
    m_pGamePlane->BeginFrame(fFrameTime);
    // Set after the plane's BeginFrame and before the actors' updates, so that they meet a plane
    // that counts as done for this frame.
    m_pGamePlane->SetIsUpdatedThisFrame(true);
    for (TActivityContainer* pContainer : aContainers)
        pContainer->Update(fFrameTime);
    m_pGamePlane->EndFrame(fFrameTime);
    for (TActivityContainer* pContainer : aContainers)
        pContainer->EndFrame(fFrameTime);
    // Last, so that hits are found from where the actors ended the frame.
    m_pSoup->Update();
}
