/*
 * Builds a collision shape from three corners that the owner writes through GetVertex.
 */
#include "Game/SolidSupport/TriangleCollisionObject.h"

#include "TAV/Core/ScratchElement.h"

TAV_IMPLEMENT_CLASS(TTriangleCollisionObject, TCollisionObject, FACTORY_PRIORITY_CONTROLLER, 1);

DT_Point3* TTriangleCollisionObject::GetVertex(int nIndex)
{
    if (!TAV_ASSERT(nIndex >= 0 && nIndex < 3))
        return &ScratchElement<DT_Point3>();
    return &m_aVertices[nIndex];
}

DT_ShapePtr TTriangleCollisionObject::CreateSolidShape()
{
    static constexpr DT_Index s_aIndices[] = {0, 1, 2};
    // The base points into this object's own array, one DT_Point3 per step, so the object must
    // outlive the shape.
    const DT_VertexBase base{&m_aVertices[0].x, sizeof(DT_Point3)};
    return DT_NewPolytope(base, 3, s_aIndices);
}
