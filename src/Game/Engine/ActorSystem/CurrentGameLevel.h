#pragma once
// What the actors reach of the running game level: its collision soup, where physical actors
// register their collision objects, and its game plane actor, whose orientation their debug
// outlines take. The running level is the application's current level ("CurLevel"), which names
// both through its "CollisionSoup" and "GamePlaneActor" properties. Without an application, a
// live current level or the property's target, the answer is NULL.
class TActor;
class TCollisionSoup;

TCollisionSoup* GetCurrentCollisionSoup();
TActor* GetCurrentGamePlaneActor();
