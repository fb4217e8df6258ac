#include "Game/Main/Actors/MidbossCannonTurnPA.h"

namespace {

constexpr const char* ROTATION_JOINT = "MidbossCannon_HELP_Rotation.JointAsset";
constexpr const char* BULLET_SPAWNER_JOINT = "MidbossCannon_HELPATT_BulletSpawner.JointAsset";
constexpr const char* ROOT_JOINT = "MidbossCannon_HELP_Root.JointAsset";

} // namespace

TAV_IMPLEMENT_CLASS(TMidbossCannonTurnPA, TProcAnimation, FACTORY_PRIORITY_ACTIVITY, 1);

TAV_REGISTER_NAMED_ID(StaticNameId(ROTATION_JOINT), ROTATION_JOINT);
TAV_REGISTER_NAMED_ID(StaticNameId(BULLET_SPAWNER_JOINT), BULLET_SPAWNER_JOINT);
TAV_REGISTER_NAMED_ID(StaticNameId(ROOT_JOINT), ROOT_JOINT);

TMidbossCannonTurnPA::TMidbossCannonTurnPA()
    : m_Turn({StaticNameId(ROTATION_JOINT), StaticNameId(BULLET_SPAWNER_JOINT), StaticNameId(ROOT_JOINT)})
{
}

void TMidbossCannonTurnPA::Update(float) { m_Turn.Update(); }

void TMidbossCannonTurnPA::Apply(RpHAnimHierarchy* pHierarchy) { m_Turn.Apply(pHierarchy); }
