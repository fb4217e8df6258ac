#pragma once
// ICollisionObserver: the owner of a collision object, as the collision soup sees it. When the
// object is registered the soup asks its observer, for every object registered before, whether
// the two are to be tested against each other; each frame the object hands its observer the hit
// on the level first, then the other objects it touched, in test order. Just before its tests the
// soup lets the observer of each object set up for the frame place it again: an object that follows
// something updated after its owner (a view from the game camera, which the game plane moves late
// in the frame) is then tested where things stand in the picture of the frame.
#include "TAV/Core/Generic.h"
#include "TAV/Core/StaticId.h"

#include <memory>

class TCollisionObject;
struct TCollisionPair;
struct TLevelCollisionInfo;

TAV_STATIC_ID(ICollisionObserver);

class ICollisionObserver : public IRefable {
public:
    static constexpr uint32_t GetClassId() { return ID_ICollisionObserver; }

    // Once per other object that the observer's object touched in the frame.
    virtual void OnCollision(TCollisionObject* pOther) = 0;
    // The record lives in the observer's object; a hit stored meanwhile is delivered next frame.
    virtual void OnLevelCollision(const TLevelCollisionInfo* pInfo) = 0;
    // The observer's own collision object, or NULL.
    virtual TCollisionObject* GetCollisionObject() = 0;
    // The record of a pair of the observer's object with pOther, which the soup then owns, or
    // NULL when the two are never to be tested against each other.
    virtual std::unique_ptr<TCollisionPair> CreateCollisionPair(TCollisionObject* pOther) = 0;
    // Just before the soup's tests, while the observer's object is set up for them; it may set
    // the object up again, but registers and removes no object.
    virtual void OnBeforeCollisionTests() {}

protected:
    ~ICollisionObserver() = default;
};
