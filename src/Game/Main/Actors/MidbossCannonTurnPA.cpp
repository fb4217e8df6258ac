/*
 * Hands the animation's update and apply steps on to a TCannonTurn built for the "MidbossCannon"
 * kind.
 */
#include "Game/Main/Actors/MidbossCannonTurnPA.h"

TAV_IMPLEMENT_CLASS(TMidbossCannonTurnPA, TProcAnimation, FACTORY_PRIORITY_ACTIVITY, 1);

TMidbossCannonTurnPA::TMidbossCannonTurnPA() : m_Turn("MidbossCannon") {}

void TMidbossCannonTurnPA::Update(float) { m_Turn.Update(); }

void TMidbossCannonTurnPA::Apply(RpHAnimHierarchy* pHierarchy) { m_Turn.Apply(pHierarchy); }
