#pragma once
// The triangles through which the player's weapons find enemies: the bullet target handler's
// aiming triangle and the rocket marker's wedge. Each is a triangle collision object that its
// weapon owns and that reports to the weapon; it stands in the running level's collision soup,
// pairs with enemies only (on their shapes where they are) and takes part only in the collision
// pass after its weapon placed it: the soup clears the mark after each pass.
#include "Game/SolidSupport/CollisionPair.h"
#include "Game/SolidSupport/TriangleCollisionObject.h"
#include "TAV/Core/Vector3.h"

#include <memory>

class ICollisionObserver;
class TEnemyActor;

namespace EnemyFinderTriangle {

// A new triangle, initialised; NULL when the factory gives none.
TTriangleCollisionObject* Create();
// The weapon becomes the triangle's observer, and the triangle joins the running game level's
// soup, once; without a running soup it joins none.
void Register(TTriangleCollisionObject* pTriangle, ICollisionObserver* pWeapon);
// For a dying weapon: the triangle leaves the running level's soup and reports to nobody.
void Unregister(TTriangleCollisionObject* pTriangle, const ICollisionObserver* pWeapon);
// The corners, in world coordinates, for this frame's collision pass.
void Place(TTriangleCollisionObject* pTriangle, const TVector3 (&aCorners)[3]);
// The enemy whose object it is, or NULL.
TEnemyActor* EnemyOf(const TCollisionObject* pObject);
// The pair of an enemy's object with the weapon's object, both where they are; NULL for any other.
// Rockets pair so too.
std::unique_ptr<TCollisionPair> PairWithEnemy(TCollisionObject* pOther, TCollisionObject* pOwn);

} // namespace EnemyFinderTriangle
