#pragma once
// TSceneBodyOnPlane: the visible model of an object that flies on or near the game plane: the
// game-plane enemies and the pickups get their bodies of this class. The owner sets the body's
// distance to the plane every frame, in units of the owner's activation distance; a magnitude of
// at most 1 counts as near the plane.
//
// The body hooks every atomic of its model (TSceneBody): each atomic's draw looks at the distance
// and then draws the atomic, once, with the render callback that the atomic had before. Near the
// plane it raises the shader's glow flag, sets its intensity to 0 and marks the atomic's frame
// orthonormal and updated, and lowers the flag again before the draw: a near body looks the same
// as a far one.
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Kits/RenderWare/RpAtomic.h"

#include <cfloat>

class TSceneBodyOnPlane : public TSceneBody {
    TAV_DECLARE_CLASS(TSceneBodyOnPlane);
    // The body's part, then "RelativeDistanceToPlane" and "CollisionSphereRadius".
    TAV_DECLARE_FIELDS();

public:
    // The body's initialisation (its clone enters the world), then every atomic of the clone is
    // hooked to the body's render callback.
    void Initialize(bool bPropertiesRead) override;

    // The body's part of its atomics' render callback.
    void RenderAtomic(RpAtomic* pAtomic) override;

    // The largest float until the owner sets it: never near.
    float GetRelativeDistanceToPlane() const { return m_fRelativeDistanceToPlane; }
    void SetRelativeDistanceToPlane(float fDistance) { m_fRelativeDistanceToPlane = fDistance; }
    bool IsNearPlane() const;
    // Set by the game-plane enemies from their collision radius; kept for them, unused here.
    float GetCollisionSphereRadius() const { return m_fCollisionSphereRadius; }
    void SetCollisionSphereRadius(float fRadius) { m_fCollisionSphereRadius = fRadius; }

private:
    // What a near body does to the atomic before it is drawn.
    static void MarkNearPlane(RpAtomic* pAtomic);

    float m_fRelativeDistanceToPlane = FLT_MAX;
    float m_fCollisionSphereRadius = 10.0f;
};
