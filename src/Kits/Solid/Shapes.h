#pragma once
// The convex shapes of the collision kit. A shape sits in its own local frame; the transform
// wrapper, the line segment and the Minkowski sum build the shapes of a moving object from it.
// Composite shapes and polytopes refer to their parts and vertices, which must outlive them; a
// polytope sees its vertices as they are at each test.
#include "Kits/Solid/SolidTypes.h"

#include <memory>
#include <vector>

enum class DT_ShapeKind : uint8_t { SPHERE, BOX, POLYTOPE, TRANSFORM_WRAPPER, LINE_SEGMENT, MINKOWSKI_SUM };

// What every shape starts with; the kind says which of the structs below it is.
struct DT_Convex {
    DT_ShapeKind eKind;
};

struct DT_Sphere : DT_Convex {
    DT_Scalar fRadius;
};

// Centred on the local origin, spanning -halfExtents..halfExtents on each axis.
struct DT_Box : DT_Convex {
    DT_Vector3 halfExtents;
};

// The convex hull of the indexed vertices of a vertex base.
struct DT_Polytope : DT_Convex {
    DT_VertexBase base;
    std::vector<DT_Index> indices;
};

// A shape placed by a transform.
struct DT_TransformWrapper : DT_Convex {
    const DT_Convex* pChild;
    const DT_Transform* pTransform;
};

struct DT_LineSegment : DT_Convex {
    DT_Point3 source;
    DT_Point3 target;
};

// Every sum of a point of the left shape and a point of the right: a shape swept along a segment.
struct DT_MinkowskiSum : DT_Convex {
    const DT_Convex* pLeft;
    const DT_Convex* pRight;
};

void DT_DeleteShape(DT_Convex* pShape);

struct DT_ShapeDeleter {
    void operator()(DT_Convex* pShape) const { DT_DeleteShape(pShape); }
};
using DT_ShapePtr = std::unique_ptr<DT_Convex, DT_ShapeDeleter>;

// NULL for a negative or non-finite size, or a polytope without vertices; a size of 0 gives a
// point or a flat box, which still collides through the margins of the test.
DT_ShapePtr DT_NewSphere(DT_Scalar fRadius);
DT_ShapePtr DT_NewBox(const DT_Vector3& halfExtents);
// Copies the index list; reads the vertices through the base at every test.
DT_ShapePtr DT_NewPolytope(const DT_VertexBase& base, DT_Count nCount, const DT_Index* pIndices);
// Refers to the child and to the transform: a later change of the transform moves the shape.
DT_ShapePtr DT_NewTransformWrapper(const DT_Convex& child, const DT_Transform& transform);
DT_ShapePtr DT_NewLineSegment(const DT_Point3& source, const DT_Point3& target);
DT_ShapePtr DT_NewMinkowskiSum(const DT_Convex& left, const DT_Convex& right);
