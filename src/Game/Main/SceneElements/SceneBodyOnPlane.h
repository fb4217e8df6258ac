#pragma once
// TSceneBodyOnPlane: the visible model of an object that flies on or near the game plane: the
// game-plane enemies and the pickups get their bodies of this class. The owner sets the body's
// distance to the plane every frame, in units of the owner's activation distance; a magnitude of
// at most 1 counts as near the plane.
//
// The body takes over the drawing of every atomic of its model: each is drawn through the body's
// render callback, which looks at the distance and then draws the atomic, once, with the render
// callback that the atomic had before. Near the plane the callback raises the shader's glow flag,
// sets its intensity to 0 and marks the atomic's frame orthonormal and updated, and lowers the
// flag again before the draw: a near body looks the same as a far one.
//
// Each atomic keeps the callback it had when it was first hooked, whatever the others had, and
// hooking an atomic again never makes the body's own callback its previous one.
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Kits/RenderWare/RpAtomic.h"

#include <cfloat>
#include <utility>
#include <vector>

class TSceneBodyOnPlane : public TSceneBody {
    TAV_DECLARE_CLASS(TSceneBodyOnPlane);
    // The body's part, then "RelativeDistanceToPlane" and "CollisionSphereRadius".
    TAV_DECLARE_FIELDS();

public:
    // The body's initialisation (its clone enters the world), then every atomic of the clone is
    // hooked to the body's render callback.
    void Initialize(bool bPropertiesRead) override;

    // The render callback of the body's atomics: draws the atomic for the body stored in it.
    static RpAtomic* AtomicRenderCallBack(RpAtomic* pAtomic);
    // The body's part of the callback.
    void RenderAtomic(RpAtomic* pAtomic);

    // The largest float until the owner sets it: never near.
    float GetRelativeDistanceToPlane() const { return m_fRelativeDistanceToPlane; }
    void SetRelativeDistanceToPlane(float fDistance) { m_fRelativeDistanceToPlane = fDistance; }
    bool IsNearPlane() const;
    // Set by the game-plane enemies from their collision radius; kept for them, unused here.
    float GetCollisionSphereRadius() const { return m_fCollisionSphereRadius; }
    void SetCollisionSphereRadius(float fRadius) { m_fCollisionSphereRadius = fRadius; }

private:
    // Makes the body draw the atomic, remembering the callback the atomic had before.
    void HookAtomic(RpAtomic* pAtomic);
    // The callback the atomic had before it was hooked; NULL for an atomic never hooked.
    RpAtomicCallBackRender FindSavedRenderCallBack(const RpAtomic* pAtomic) const;
    // What a near body does to the atomic before it is drawn.
    static void MarkNearPlane(RpAtomic* pAtomic);

    float m_fRelativeDistanceToPlane = FLT_MAX;
    float m_fCollisionSphereRadius = 10.0f;
    std::vector<std::pair<const RpAtomic*, RpAtomicCallBackRender>> m_SavedRenderCallBacks;
};
