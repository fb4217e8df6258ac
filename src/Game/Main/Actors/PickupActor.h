#pragma once
// TPickupActor: a pickup in play, left behind by a destroyed enemy. Its body hangs under the game
// plane's scene element, so it travels with the plane and moves in the plane's frame. Every frame
// it is drawn onto the plane and towards the plane's centre, wobbles in position and orientation,
// and takes the size of its fade: it grows in until "FadeInEndTime", stays at full size until
// "FadeOutBeginTime" and shrinks out until "LifeTime", when it removes itself. Its particle cloud
// hangs under the body and shrinks with it.
//
// A fighter that touches it collects it and removes it; the pickup itself ignores every collision.
// All its tuning values are its category's, read anew every frame. Removing the pickup removes the
// whole group in one garbage pass: body, sphere and cloud.
#include "Game/Engine/ActorSystem/PhysicalActor.h"
#include "Game/Main/Actors/PickupCategory.h"
#include "TAV/Core/RawPtr.h"

class TPickupActor : public TPhysicalActor {
    TAV_DECLARE_CLASS(TPickupActor);
    // The physical actor's part, then "PickupCategory" and "TimeAlive".
    TAV_DECLARE_FIELDS();

public:
    // Moves, turns and scales the body, sets its distance to the plane, removes the pickup once
    // it has lived "LifeTime" seconds, then the physical actor's step.
    void UpdateSelf(float fFrameTime) override;
    // Counts the time alive, then the actor's end of frame (which reaches the cloud).
    void EndFrame(float fFrameTime) override;
    // Collisions are the fighter's to handle.
    void OnCollision(TCollisionObject* pOther) override;

    // The pull onto the plane and towards its centre, then the position wobble, on the position
    // of a local transform.
    void UpdatePosition(float fFrameTime, RwMatrix& matrix);
    // The orientation wobble, then the last computed fade scale, on a local transform.
    void UpdateOrientation(float fFrameTime, RwMatrix& matrix);
    // The signed distance to the game plane along the plane's at axis: positive behind the plane.
    float GetDistanceToGamePlane();

    // NULL when unset or dead.
    TPickupCategory* GetPickupCategory() const { return m_pPickupCategory.GetLivePtr(); }
    void SetPickupCategory(TPickupCategory* pCategory) { m_pPickupCategory.Assign(pCategory); }
    float GetTimeAlive() const { return m_fTimeAlive; }
    // The scale of the last update; 0.001 before the first.
    float GetFadeScale() const { return m_fFadeScale; }

private:
    TRawPtr<TPickupCategory> m_pPickupCategory;
    float m_fTimeAlive = 0.0f;
    float m_fFadeScale = 0.001f;
};
