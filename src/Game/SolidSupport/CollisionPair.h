#pragma once
// TCollisionPair: two collision objects that the collision soup tests against each other once a
// frame. An observer makes the record when its object is registered; the soup owns it from then
// on. For each object the record chooses the shape tested: the shape swept along the object's
// movement of the frame, or the shape where the object is now. The separating vector carries
// the intersection test's last direction from one frame's test to the next.
#include "Kits/Solid/SolidTypes.h"

class TCollisionObject;

struct TCollisionPair {
    TCollisionPair(TCollisionObject* pFirst, TCollisionObject* pSecond) : pObject1(pFirst), pObject2(pSecond) {}

    TCollisionObject* pObject1;
    bool bSwept1 = true;
    TCollisionObject* pObject2;
    bool bSwept2 = true;
    // Zero after a test that found the objects touching.
    DT_Vector3 vSeparation;
};
