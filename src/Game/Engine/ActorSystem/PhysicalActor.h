#pragma once
// TPhysicalActor: an actor that takes part in collisions: the fighters, enemies, bullets, rockets
// and pickups derive from it. It owns a collision object, which it makes report to itself and
// registers with the running game level's collision soup when it is initialised, sets up with
// the frame's movement in each of its steps while the object is enabled, and takes out of the
// soup and hands to the garbage list when it dies. It carries the two values of the game's hit
// handling: its Health, which hits lower, and the Impact it deals.
//
// As the object's observer it ignores hits and pairs its object with every object registered
// after it, on the shapes where they are (not swept); the game's actors override these. Without a
// collision object it takes part in no collision; without a running soup it registers nothing.
// Its debug render outlines a sphere object in the game plane's orientation.
#include "Game/Engine/ActorSystem/Actor.h"
#include "Game/SolidSupport/CollisionObserver.h"
#include "Game/SolidSupport/CollisionPair.h"
#include "TAV/Core/RawPtr.h"

class TCollisionObject;

class TPhysicalActor : public TActor, public ICollisionObserver {
    TAV_DECLARE_CLASS(TPhysicalActor);
    // The actor's part, then "CollisionObject", "Health" and "Impact".
    TAV_DECLARE_FIELDS();

public:
    TPhysicalActor() = default;
    // Takes the collision object out of the soup and marks it as garbage.
    ~TPhysicalActor() override;

    // The actor's initialisation, then RegisterCollisionObserver.
    void Initialize(bool bPropertiesRead) override;
    // Sets the enabled collision object up with the world transforms of the frame's begin and of
    // now, then measures the velocities.
    void UpdateSelf(float fFrameTime) override;
    // The outline of a sphere object, then the children's debug render.
    void RenderDebug() override;

    void OnCollision(TCollisionObject* pOther) override;
    void OnLevelCollision(const TLevelCollisionInfo* pInfo) override;
    // NULL when there is none.
    TCollisionObject* GetCollisionObject() override;
    // The pair (other, own) on both objects' shapes at their current transforms.
    std::unique_ptr<TCollisionPair> CreateCollisionPair(TCollisionObject* pOther) override;

    // Makes the actor the collision object's observer and registers the object with the running
    // soup; nothing without an object.
    void RegisterCollisionObserver();
    // Before initialisation only: the object is registered then.
    void SetCollisionObject(TCollisionObject* pCollisionObject);

    float GetHealth() const { return m_fHealth; }
    void SetHealth(float fHealth) { m_fHealth = fHealth; }
    float GetImpact() const { return m_fImpact; }
    void SetImpact(float fImpact) { m_fImpact = fImpact; }

    // The outline of a sphere object: a circle of its radius around the actor in the game plane's
    // orientation (the world's without a game plane); nothing for other objects.
    void DrawCollisionOutline();
    // The end of the flow's section script reached the game plane that carries the actor; no
    // actor reacts to it yet.
    void OnEndOfSectionScript() {}

    // A circle of the radius around the centre in the matrix's xy plane: 16 segments, one line
    // strip in a see-through blue-grey. Uses nothing of the actor: derived actors draw their own.
    void DrawDebugCircle(const RwV3d& vCentre, float fRadius, const RwMatrix& matrix);

private:
    TRawPtr<TCollisionObject> m_pCollisionObject;
    float m_fHealth = 1.0f;
    float m_fImpact = 1.0f;
};
