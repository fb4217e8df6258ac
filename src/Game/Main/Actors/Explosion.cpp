#include "Game/Main/Actors/Explosion.h"

#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TExplosion, TActor, FACTORY_PRIORITY_ACTOR, 1);
TAV_IMPLEMENT_FIELDS(TExplosion, TActor);

TAV_PROPERTIES(TExplosion) {
    TAV_PROPERTY(POINTER, "ParticleSystem", GetParticleSystem);
    TAV_PROPERTY(BOOLEAN, "Enemy", GetEnemy);
    TAV_PROPERTY(VECTOR, "InitialPosition", GetInitialPosition);
    TAV_PROPERTY(REAL, "TotalElapsedTime", GetTotalElapsedTime);
}

template <class TArchive>
void TExplosion::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "ParticleSystem", m_pParticleSystem);
    ExchangeNamedValue(pArchive, "Enemy", m_bEnemy);
    ExchangeNamedValue(pArchive, "InitialPosition", m_vInitialPosition);
    ExchangeNamedValue(pArchive, "TotalElapsedTime", m_fTotalElapsedTime);
}
