/*
 * Hooks a model's atomics so that each draw first checks the body's distance to the game plane. A
 * near body has its atomic's frame marked between raising and lowering the glow flag; near or far,
 * the atomic then goes on to its earlier render callback.
 */
#include "Game/Main/SceneElements/SceneBodyOnPlane.h"

#include "Game/Shader/Xbox/ShaderXboxGlow.h"
#include "TAV/Core/Assert.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <cmath>

TAV_IMPLEMENT_CLASS(TSceneBodyOnPlane, TSceneBody, FACTORY_PRIORITY_SCENE_NODE, 1);
TAV_IMPLEMENT_FIELDS(TSceneBodyOnPlane, TSceneBody);

TAV_PROPERTIES(TSceneBodyOnPlane) {
    TAV_PROPERTY(REAL, "RelativeDistanceToPlane", GetRelativeDistanceToPlane, SetRelativeDistanceToPlane);
    TAV_PROPERTY(REAL, "CollisionSphereRadius", GetCollisionSphereRadius, SetCollisionSphereRadius);
}

template <class TArchive>
void TSceneBodyOnPlane::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "RelativeDistanceToPlane", m_fRelativeDistanceToPlane);
    ExchangeNamedValue(pArchive, "CollisionSphereRadius", m_fCollisionSphereRadius);
}

void TSceneBodyOnPlane::Initialize(bool bPropertiesRead)
{
    TSceneBody::Initialize(bPropertiesRead);
    HookAtomics();
}

// The sign only tells the side of the plane: -0.5 and 1.0 are near, 1.5 is not.
bool TSceneBodyOnPlane::IsNearPlane() const { return std::fabs(m_fRelativeDistanceToPlane) <= 1.0f; }

void TSceneBodyOnPlane::RenderAtomic(RpAtomic* pAtomic)
{
    if (IsNearPlane())
        MarkNearPlane(pAtomic);
    DrawAsBefore(pAtomic);
}

void TSceneBodyOnPlane::MarkNearPlane(RpAtomic* pAtomic)
{
    ShaderBeginGlow();
    RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
    RpClump* pClump = RpAtomicGetClump(pAtomic);
    // An atomic without a frame of its own falls back to its clump's frame.
    if (TAV_ASSERT(pClump != NULL) && pFrame == nullptr)
        pFrame = RpClumpGetFrame(pClump);
    ShaderSetGlowIntensity(0);
    if (TAV_ASSERT(pFrame != NULL)) {
        RwMatrix* pMatrix = RwFrameGetMatrix(pFrame);
        // This overwrites the whole flag word and leaves the matrix's numbers as they are.
        pMatrix->flags = rwMATRIXTYPEORTHONORMAL;
        RwFrameUpdateObjects(pFrame);
    }
    ShaderEndGlow();
}
