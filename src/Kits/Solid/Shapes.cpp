/*
 * Shapes are made here as heap structs tagged with their kind and handed out in a smart pointer
 * whose deleter leads back to DT_DeleteShape. The tag must match the struct, because deletion and
 * the support mappings cast by it alone. Sizes and vertex lists are checked on creation, while
 * composites just store the addresses of their parts.
 */
#include "Kits/Solid/Shapes.h"

#include <cmath>

namespace {

// NaN and infinity fail the finite test; 0 passes.
bool IsSize(DT_Scalar fSize) { return std::isfinite(fSize) && fSize >= 0.0f; }

} // namespace

// Frees the struct alone, not the parts or vertices it refers to. Null does nothing.
void DT_DeleteShape(DT_Convex* pShape)
{
    if (pShape == nullptr) {
        return;
    }
    // The structs have no virtual destructor: each is deleted as what it is.
    switch (pShape->eKind) {
    case DT_ShapeKind::SPHERE: delete static_cast<DT_Sphere*>(pShape); break;
    case DT_ShapeKind::BOX: delete static_cast<DT_Box*>(pShape); break;
    case DT_ShapeKind::POLYTOPE: delete static_cast<DT_Polytope*>(pShape); break;
    case DT_ShapeKind::TRANSFORM_WRAPPER: delete static_cast<DT_TransformWrapper*>(pShape); break;
    case DT_ShapeKind::LINE_SEGMENT: delete static_cast<DT_LineSegment*>(pShape); break;
    case DT_ShapeKind::MINKOWSKI_SUM: delete static_cast<DT_MinkowskiSum*>(pShape); break;
    }
}

DT_ShapePtr DT_NewSphere(DT_Scalar fRadius)
{
    if (!IsSize(fRadius)) {
        return nullptr;
    }
    // The inner braces fill the DT_Convex base, which comes first.
    return DT_ShapePtr(new DT_Sphere{{DT_ShapeKind::SPHERE}, fRadius});
}

DT_ShapePtr DT_NewBox(const DT_Vector3& halfExtents)
{
    if (!IsSize(halfExtents.x) || !IsSize(halfExtents.y) || !IsSize(halfExtents.z)) {
        return nullptr;
    }
    return DT_ShapePtr(new DT_Box{{DT_ShapeKind::BOX}, halfExtents});
}

DT_ShapePtr DT_NewPolytope(const DT_VertexBase& base, DT_Count nCount, const DT_Index* pIndices)
{
    if (base.pBase == nullptr || nCount == 0 || pIndices == nullptr) {
        return nullptr;
    }
    // The list is never empty, which the support and centre computations rely on. Indices must
    // name vertices the base really holds.
    return DT_ShapePtr(new DT_Polytope{{DT_ShapeKind::POLYTOPE}, base, {pIndices, pIndices + nCount}});
}

DT_ShapePtr DT_NewTransformWrapper(const DT_Convex& child, const DT_Transform& transform)
{
    return DT_ShapePtr(new DT_TransformWrapper{{DT_ShapeKind::TRANSFORM_WRAPPER}, &child, &transform});
}

DT_ShapePtr DT_NewLineSegment(const DT_Point3& source, const DT_Point3& target)
{
    return DT_ShapePtr(new DT_LineSegment{{DT_ShapeKind::LINE_SEGMENT}, source, target});
}

DT_ShapePtr DT_NewMinkowskiSum(const DT_Convex& left, const DT_Convex& right)
{
    return DT_ShapePtr(new DT_MinkowskiSum{{DT_ShapeKind::MINKOWSKI_SUM}, &left, &right});
}
