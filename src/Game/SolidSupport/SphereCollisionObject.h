#pragma once
// TSphereCollisionObject: a collision object shaped as a ball of Radius around its position: the
// volume of bullets, enemies, pickups, rockets and fighters. The spawning code sets the radius
// before the object is initialised; set later, it changes nothing. A radius of 0 is a point,
// which still touches through the margins.
#include "Game/SolidSupport/CollisionObject.h"

class TSphereCollisionObject : public TCollisionObject {
    TAV_DECLARE_CLASS(TSphereCollisionObject);
    TAV_DECLARE_FIELDS();

public:
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float fRadius) { m_fRadius = fRadius; }

protected:
    DT_ShapePtr CreateSolidShape() override;

private:
    TSphereCollisionObject() = default;

    float m_fRadius = 0.0f;
};
