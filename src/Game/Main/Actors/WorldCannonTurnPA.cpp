/*
 * Connects the animation mixer's two calls to the shared cannon turning code, set up with the
 * "WorldCannon" name.
 */
#include "Game/Main/Actors/WorldCannonTurnPA.h"

TAV_IMPLEMENT_CLASS(TWorldCannonTurnPA, TProcAnimation, FACTORY_PRIORITY_ACTIVITY, 1);

TWorldCannonTurnPA::TWorldCannonTurnPA() : m_Turn("WorldCannon") {}

void TWorldCannonTurnPA::Update(float) { m_Turn.Update(); }

void TWorldCannonTurnPA::Apply(RpHAnimHierarchy* pHierarchy) { m_Turn.Apply(pHierarchy); }
