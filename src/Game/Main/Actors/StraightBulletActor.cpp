/*
 * Flies a bullet by adding its velocity, scaled by the frame time, to its local position; the
 * velocity arrives through the property, the field exchange or the category that spawns it.
 */
#include "Game/Main/Actors/StraightBulletActor.h"

#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TStraightBulletActor, TBulletActor, FACTORY_PRIORITY_ACTOR, 1);
TAV_IMPLEMENT_FIELDS(TStraightBulletActor, TBulletActor);

TAV_PROPERTIES(TStraightBulletActor) {
    TAV_PROPERTY(VECTOR, "Velocity", GetVelocity, SetVelocity);
}

template <class TArchive>
void TStraightBulletActor::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Velocity", m_vVelocity);
}

void TStraightBulletActor::Initialize(bool bPropertiesRead)
{
    TBulletActor::Initialize(bPropertiesRead);
    if (TGamePlaneActor* pGamePlane = TGameLevel::GetCurrentGamePlane())
        AddDependency(pGamePlane);
}

void TStraightBulletActor::UpdateSelf(float fFrameTime)
{
    if (const RwMatrix* pLocal = GetLocalTransform()) {
        TMatrix moved;
        moved.Assign(*pLocal);
        // Moves a copy that SetLocalTransform then puts in place: at velocity (0, 0, 10) a frame
        // of 0.5 seconds shifts the bullet 5 units along z.
        moved.Translate(m_vVelocity * fFrameTime);
        SetLocalTransform(&moved);
        SyncParticle();
    }
    TBulletActor::UpdateSelf(fFrameTime);
}
