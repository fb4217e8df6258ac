/*
 * Builds the parts common to every bullet spawn and fills them with the category's rules. One
 * record passes through three steps that need this order: PrepareInstance creates the missing
 * parts, SetUpInstance connects them to the bullet and InitializeInstance starts them. The out_
 * fields of the record carry the objects from step to step, and the bullet must already be in
 * out_pInstance when the first step begins.
 */
#include "Game/Main/Actors/BulletCategory.h"

#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Main/Actors/BulletActor.h"
#include "Game/Main/Actors/BulletSpawnArgs.h"
#include "Game/Main/Application/Application.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "TAV/Core/Cast.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Sound/SoundListener.h"

TAV_IMPLEMENT_CLASS(TBulletCategory, TCategory, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TBulletCategory, TCategory);

TAV_PROPERTIES(TBulletCategory) {
    TAV_PROPERTY(BOOLEAN, "IsFighterBullet", GetIsFighterBullet, SetIsFighterBullet);
    TAV_PROPERTY(REAL, "Health", GetHealth, SetHealth);
    TAV_PROPERTY(REAL, "Impact", GetImpact, SetImpact);
    TAV_RANGED_PROPERTY(REAL, "CollisionRadius", AtLeast(0), GetCollisionRadius, SetCollisionRadius);
    TAV_PROPERTY(REAL, "Speed", GetSpeed, SetSpeed);
    // Zero is excluded: the bullet compares its count with >=, so a LifeTime of 0 would end it at
    // its first update.
    TAV_RANGED_PROPERTY(TIME, "LifeTime", Above(0), GetLifeTime, SetLifeTime);
    TAV_PROPERTY(COLOR, "Color", GetColor, SetColor);
    TAV_REQUIRED_PROPERTY(POINTER, "SpawnSound", GetSpawnSound, SetSpawnSound);
}

template <class TArchive>
void TBulletCategory::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "IsFighterBullet", m_bIsFighterBullet);
    ExchangeNamedValue(pArchive, "Health", m_fHealth);
    ExchangeNamedValue(pArchive, "Impact", m_fImpact);
    ExchangeNamedValue(pArchive, "CollisionRadius", m_fCollisionRadius);
    ExchangeNamedValue(pArchive, "Speed", m_fSpeed);
    ExchangeNamedValue(pArchive, "LifeTime", m_fLifeTime);
    ExchangeNamedValue(pArchive, "Color", m_Color);
    ExchangeNamedValue(pArchive, "SpawnSound", m_pSpawnSound);
}

TSpawnArgs* TBulletCategory::CreateSpawnArgs() { return new TBulletSpawnArgs; }

TBulletSpawnArgs* TBulletCategory::BulletArgsOf(TSpawnArgs& args)
{
    // Tested at run time, since the signature lets a caller hand in a record of any kind.
    auto* pArgs = dynamic_cast<TBulletSpawnArgs*>(&args);
    if (!TAV_ASSERT_MSG(pArgs != NULL, "not a bullet spawn record"))
        return nullptr;
    if (!TAV_ASSERT(args.out_pInstance != NULL))
        return nullptr;
    return pArgs;
}

void TBulletCategory::PrepareInstance(TSpawnArgs& args)
{
    TBulletSpawnArgs* pArgs = BulletArgsOf(args);
    if (pArgs == nullptr)
        return;
    // Each part is made only where the record has none, so one supplied beforehand is kept.
    // Without a SpawnSound the source stays NULL, and the later steps allow for that.
    if (pArgs->out_pSoundSource == nullptr && GetSpawnSound() != nullptr)
        pArgs->out_pSoundSource = static_cast<TSoundSource*>(TSoundSource::GetFactory()->CreateInstance(0));
    if (pArgs->out_pSceneNode == nullptr)
        pArgs->out_pSceneNode = static_cast<TSceneNode*>(TSceneNode::GetFactory()->CreateInstance(0));
    if (pArgs->out_pCollisionObject == nullptr)
        pArgs->out_pCollisionObject =
            static_cast<TSphereCollisionObject*>(TSphereCollisionObject::GetFactory()->CreateInstance(0));
}

void TBulletCategory::SetUpInstance(TSpawnArgs& args)
{
    // A record refused while preparing carries no bullet; it was reported then.
    if (args.out_pInstance == nullptr)
        return;
    TBulletSpawnArgs* pArgs = BulletArgsOf(args);
    if (pArgs == nullptr)
        return;
    TApplication* pApplication = TApplication::GetSingleton();
    TSoundMgr* pSoundMgr = pApplication != nullptr ? pApplication->GetSoundMgr() : nullptr;

    // Node and sphere are checked before the bullet is touched. If either is missing, this method
    // gives the bullet no category, and a bullet without one ends itself in its Initialize.
    TSceneNode* pNode = TypeCast<TSceneNode>(pArgs->out_pSceneNode);
    if (pNode == nullptr)
        return;
    pNode->SetRoot(pApplication != nullptr ? pApplication->GetSceneRoot() : nullptr);
    pNode->SetParent(TypeCast<TSceneNode>(pArgs->pParentSceneElement));

    TSphereCollisionObject* pSphere = TypeCast<TSphereCollisionObject>(pArgs->out_pCollisionObject);
    if (pSphere == nullptr)
        return;
    pSphere->SetRadius(m_fCollisionRadius);

    if (TSoundSource* pSound = pArgs->out_pSoundSource) {
        pSound->SetSSTemplate(GetSpawnSound());
        pSound->SetListener(pSoundMgr != nullptr ? pSoundMgr->GetListener() : nullptr);
    }

    TBulletActor* pBullet = TypeCast<TBulletActor>(args.out_pInstance);
    if (pBullet == nullptr)
        return;
    pBullet->SetBulletCategory(this);
    // Health and Impact are copied, so a later change of them in the category reaches only new
    // bullets. LifeTime and the side are read through the category pointer and change for bullets
    // in flight too.
    pBullet->SetHealth(m_fHealth);
    pBullet->SetImpact(m_fImpact);
    pBullet->SetParentActivity(pArgs->pParentActivity);
    pBullet->SetSceneElement(pNode);
    pBullet->SetCollisionObject(pSphere);
    // From here the bullet owns the source; the record's pointer to it is only borrowed.
    pBullet->SetSpawnSoundSource(pArgs->out_pSoundSource);
    pBullet->SetDontUpdateThisFrame(true);
    // Relative to the parent set above: under an unrotated, unscaled parent at x = 10, a Transform
    // at x = 2 starts the bullet at world x = 12.
    pBullet->ResetLocalTransform(&pArgs->Transform);
}

void TBulletCategory::InitializeInstance(TSpawnArgs& args)
{
    // A plain cast in place of BulletArgsOf, so that a record refused by the earlier steps is not
    // reported again.
    auto* pArgs = dynamic_cast<TBulletSpawnArgs*>(&args);
    if (pArgs == nullptr || pArgs->out_pInstance == nullptr)
        return;
    if (pArgs->out_pCollisionObject != nullptr)
        pArgs->out_pCollisionObject->Initialize(false);
    if (pArgs->out_pSoundSource != nullptr)
        pArgs->out_pSoundSource->Initialize(false);
    if (pArgs->out_pSceneNode != nullptr)
        pArgs->out_pSceneNode->Initialize(false);
    // The bullet comes last because its initialisation uses the other parts: it reads the world
    // transform, plays the sound source and may disable the sphere. The false flag marks it as
    // made in code, without which the spawn sound would not play.
    pArgs->out_pInstance->Initialize(false);
}
