/*
 * Builds the world in which the enemy tests run and takes it down again in a fixed order. SetUp
 * works from the outside in: textures, application and level, then plane and fighter, then the
 * assets and categories, and last the spawn arguments. Spawn hands those same arguments to the
 * category for each enemy, so they are made once and reused. Sound objects are gathered in
 * m_aSoundObjects as they are made, and TearDown walks that list once the enemies are gone.
 */
#include "EnemyFixture.h"

#include "ExplosionFixture.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Main/Actors/Explosion.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/HomingBulletCategory.h"
#include "Game/Main/Application/Application.h"
#include "Game/SolidSupport/CollisionSoup.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Sound/SoundMgrXBox.h"
#include "TAV/Sound/SoundSample.h"
#include "TAV/Sound/SoundSourceTemplate.h"

#include <string>

void EnemyTest::SetUp()
{
    SceneTest::SetUp();
    ExplosionFixture::CopyExplosionTextures(m_Drive);
    m_pRoot = MakeRoot();
    m_pApplication = Create<TApplication>();
    m_pApplication->SetSceneRoot(m_pRoot);
    m_pApplication->Initialize(false);

    m_pLevel = Create<TGameLevel>();
    m_pLevel->SetSceneRoot(m_pRoot);
    m_pLevel->SetCollisionSoup(Create<TCollisionSoup>());
    // The level's own initialisation without the load of its level package.
    m_pLevel->TLevel::Initialize(false);
    m_pApplication->SetCurLevel(m_pLevel);

    m_pPlane = Create<TGamePlaneActor>();
    m_pPlane->SetSceneElement(MakeNode(m_pRoot, m_pRoot));
    m_pLevel->SetGamePlaneActor(m_pPlane);
    // The fighter that the enemies' controllers take as their target, standing still.
    m_pFighter = Create<TFighterActor>();
    // Asks the plane for its node, so the plane must have its scene element by now.
    m_pFighter->SetSceneElement(MakeNode(m_pRoot, m_pPlane->GetSceneNode()));
    m_pPlane->GetFighterList().push_back(m_pFighter);

    m_pAsset = MakeAsset();
    m_pHitTemplate = MakeSilentTemplate();
    m_pExplosionTemplate = MakeSilentTemplate();
    m_pEnemyBullets = Create<THomingBulletCategory>();
    m_pEnemyBullets->Initialize(false);
    // SetUpCategory reads the model, both templates and the bullet category from the members, so
    // all four have to be set before this call.
    m_pCategory = MakeCategory();
    // The fixture takes ownership of the arguments. The cast is unchecked and relies on the
    // category creating TEnemySpawnArgs.
    m_pArgs.reset(static_cast<TEnemySpawnArgs*>(m_pCategory->CreateSpawnArgs()));
    m_pArgs->in_pParentElement = m_pPlane->GetSceneElement();
    m_pArgs->in_pParentActivity = m_pLevel;
}

void EnemyTest::TearDown()
{
    for (TActivity* pChild : ChildrenOf(m_pLevel))
        if (Cast<TEnemyActor>(pChild) != nullptr)
            MarkAsGarbage(pChild);
    // A pass of its own: with the templates marked before it, they would go in the same pass as
    // the enemies.
    TerminateGarbage();
    // Then each template and sample before its manager.
    for (TInstance* pSoundObject : m_aSoundObjects)
        MarkAsGarbage(pSoundObject);
    TerminateGarbage();
    SceneTest::TearDown();
}

TSoundSourceTemplate* EnemyTest::MakeSilentTemplate()
{
    // Pointers are read by id: the manager and the sample are named.
    static int s_nTemplates = 0;
    // The first call gives "Silent1.SoundMgr" and "Silent1.SoundSample", the second "Silent2" and
    // so on. The counter is static, so names do not repeat in later tests of the same process.
    const std::string sName = "Silent" + std::to_string(++s_nTemplates);
    auto* pManager = CreateNamed<TSoundMgrXBox>((sName + ".SoundMgr").c_str());
    auto* pSample = CreateNamed<TSoundSample>((sName + ".SoundSample").c_str());
    auto* pTemplate = Create<TSoundSourceTemplate>();
    std::vector<std::string> aErrors =
        ReadProperties(pSample, {TestSupport::ArchiveNode::Value("SoundMgr", PointerText(pManager))});
    // ASSERT_TRUE needs a void function; here a failed read is recorded and the template is still
    // returned.
    EXPECT_TRUE(aErrors.empty()) << (aErrors.empty() ? "" : aErrors[0]);
    aErrors =
        ReadProperties(pTemplate, {TestSupport::ArchiveNode::Value("SoundMgr", PointerText(pManager)),
                                   TestSupport::ArchiveNode::Value("Sample", PointerText(pSample))});
    EXPECT_TRUE(aErrors.empty()) << (aErrors.empty() ? "" : aErrors[0]);
    m_aSoundObjects.insert(m_aSoundObjects.end(), {pTemplate, pSample, pManager});
    return pTemplate;
}

// Takes the base class, so MakeCategory can pass it different category classes. Initialize comes
// last, after every setting is in place.
void EnemyTest::SetUpCategory(TEnemyCategory* pCategory)
{
    pCategory->SetClumpAsset(m_pAsset);
    pCategory->SetHitSound(m_pHitTemplate);
    pCategory->SetExplosionSound(m_pExplosionTemplate);
    pCategory->SetBulletCategory(m_pEnemyBullets);
    // The tests' enemies hold their fire: no frame of theirs reaches the first shot.
    pCategory->SetFirstShotDelay(1000.0f);
    pCategory->Initialize(false);
}

// Returns null if the category yields no TEnemyActor; the move is then skipped, and the caller has
// to check.
TEnemyActor* EnemyTest::Spawn(const RwV3d& vPosition)
{
    auto* pEnemy = Cast<TEnemyActor>(m_pCategory->Spawn(*m_pArgs));
    if (pEnemy != nullptr)
        MoveTo(pEnemy, vPosition);
    return pEnemy;
}

// Drives this one enemy directly, not through the level, and leaves the garbage unemptied.
void EnemyTest::Frame(TEnemyActor* pEnemy, float fFrameTime)
{
    pEnemy->BeginFrame(fFrameTime);
    pEnemy->Update(fFrameTime);
    pEnemy->EndFrame(fFrameTime);
}

void EnemyTest::MoveTo(TActor* pActor, const RwV3d& vPosition)
{
    TMatrix placed;
    placed.GetPos() = vPosition;
    pActor->ResetLocalTransform(&placed);
}

// Searches all descendants of the level, not just its direct children.
size_t EnemyTest::CountExplosions() const
{
    size_t nCount = 0;
    for (TActivity* pActivity : m_pLevel->GetDescendantList())
        if (Cast<TExplosion>(pActivity) != nullptr)
            ++nCount;
    return nCount;
}
