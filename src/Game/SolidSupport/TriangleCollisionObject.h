#pragma once
// TTriangleCollisionObject: a collision object shaped as a triangle whose three corners its owner
// writes, typically in world coordinates with the identity as both transforms (the player's
// target areas). The shape reads the corners where the object keeps them, so a corner written
// between two frames is tested in its new place without a new initialisation. The corners are
// not saved.
#include "Game/SolidSupport/CollisionObject.h"

class TTriangleCollisionObject : public TCollisionObject {
    TAV_DECLARE_CLASS(TTriangleCollisionObject);

public:
    // Corner nIndex (0, 1 or 2), for the owner to write.
    DT_Point3* GetVertex(int nIndex);

protected:
    DT_ShapePtr CreateSolidShape() override;

private:
    TTriangleCollisionObject() = default;

    DT_Point3 m_aVertices[3];
};
