/*
 * Finds a shape's farthest point along a direction, and a central point, by switching on its kind.
 * Transform wrappers and Minkowski sums recurse into their parts until a simple shape answers:
 * directions are turned into the local frame on the way down, points are placed in the outer frame
 * on the way up. Directions need not have unit length, and no state is kept between calls.
 */
#include "Kits/Solid/Support.h"

#include <cmath>
#include <cstring>

namespace {

ccd_vec3_t ToDouble(const DT_Vector3& v) { return {{v.x, v.y, v.z}}; }

double Dot(const DT_Vector3& row, const ccd_vec3_t& v) { return row.x * v.v[0] + row.y * v.v[1] + row.z * v.v[2]; }

// basis * local + origin
ccd_vec3_t ToWorld(const DT_Transform& transform, const ccd_vec3_t& local)
{
    const DT_Vector3* rows = transform.basis.rows;
    return {{Dot(rows[0], local) + transform.origin.x, Dot(rows[1], local) + transform.origin.y,
             Dot(rows[2], local) + transform.origin.z}};
}

// transpose(basis) * dir: the direction as the shape's own frame sees it.
ccd_vec3_t ToLocalDirection(const DT_Matrix3x3& basis, const ccd_vec3_t& dir)
{
    // No inverse is needed: dir . (basis * x) equals (transpose(basis) * dir) . x, so the farthest
    // local point is also the farthest once placed. With a quarter turn about z, rows (0,-1,0),
    // (1,0,0), (0,0,1), world direction (1,0,0) becomes local (0,-1,0).
    const DT_Vector3* rows = basis.rows;
    ccd_vec3_t local;
    local.v[0] = rows[0].x * dir.v[0] + rows[1].x * dir.v[1] + rows[2].x * dir.v[2];
    local.v[1] = rows[0].y * dir.v[0] + rows[1].y * dir.v[1] + rows[2].y * dir.v[2];
    local.v[2] = rows[0].z * dir.v[0] + rows[1].z * dir.v[1] + rows[2].z * dir.v[2];
    return local;
}

ccd_vec3_t Vertex(const DT_VertexBase& base, DT_Index nIndex)
{
    DT_Vector3 vertex;
    // The stride counts bytes, hence the char pointer: index 3 with stride 32 reads at byte 96.
    // Copying the bytes asks no alignment of the vertex data.
    std::memcpy(&vertex, reinterpret_cast<const char*>(base.pBase) + nIndex * base.nStride, sizeof(vertex));
    return ToDouble(vertex);
}

void SphereSupport(const DT_Sphere& sphere, const ccd_vec3_t& dir, ccd_vec3_t& point)
{
    const double dLength = std::sqrt(ccdVec3Len2(&dir));
    // Avoids dividing by zero below; the centre is still a point of the sphere.
    if (dLength == 0.0) {
        ccdVec3Set(&point, 0.0, 0.0, 0.0);
        return;
    }
    ccdVec3Copy(&point, &dir);
    // Radius 10 along (0,3,4), of length 5, scales by 2 to (0,6,8).
    ccdVec3Scale(&point, sphere.fRadius / dLength);
}

void BoxSupport(const DT_Box& box, const ccd_vec3_t& dir, ccd_vec3_t& point)
{
    const ccd_vec3_t extents = ToDouble(box.halfExtents);
    for (int i = 0; i < 3; ++i) {
        // Each axis picks its side independently, and a zero component takes the positive one:
        // extents (1,2,3) along (-1,0,5) give (-1,2,3).
        point.v[i] = dir.v[i] < 0.0 ? -extents.v[i] : extents.v[i];
    }
}

void PolytopeSupport(const DT_Polytope& polytope, const ccd_vec3_t& dir, ccd_vec3_t& point)
{
    // Needs at least one index, which DT_NewPolytope ensures.
    point = Vertex(polytope.base, polytope.indices.front());
    double dBest = ccdVec3Dot(&point, &dir);
    for (size_t i = 1; i < polytope.indices.size(); ++i) {
        const ccd_vec3_t vertex = Vertex(polytope.base, polytope.indices[i]);
        const double dReach = ccdVec3Dot(&vertex, &dir);
        // Strictly greater, so among equally far vertices the first in the index list is kept.
        if (dReach > dBest) {
            dBest = dReach;
            point = vertex;
        }
    }
}

void LineSegmentSupport(const DT_LineSegment& segment, const ccd_vec3_t& dir, ccd_vec3_t& point)
{
    const ccd_vec3_t source = ToDouble(segment.source);
    const ccd_vec3_t target = ToDouble(segment.target);
    // When both ends reach equally far, the source is chosen.
    point = ccdVec3Dot(&target, &dir) > ccdVec3Dot(&source, &dir) ? target : source;
}

} // namespace

void DT_SupportPoint(const DT_Convex& shape, const ccd_vec3_t& dir, ccd_vec3_t& point)
{
    switch (shape.eKind) {
    case DT_ShapeKind::SPHERE: SphereSupport(static_cast<const DT_Sphere&>(shape), dir, point); return;
    case DT_ShapeKind::BOX: BoxSupport(static_cast<const DT_Box&>(shape), dir, point); return;
    case DT_ShapeKind::POLYTOPE: PolytopeSupport(static_cast<const DT_Polytope&>(shape), dir, point); return;
    case DT_ShapeKind::TRANSFORM_WRAPPER: {
        const auto& wrapper = static_cast<const DT_TransformWrapper&>(shape);
        ccd_vec3_t local;
        DT_SupportPoint(*wrapper.pChild, ToLocalDirection(wrapper.pTransform->basis, dir), local);
        point = ToWorld(*wrapper.pTransform, local);
        return;
    }
    case DT_ShapeKind::LINE_SEGMENT: LineSegmentSupport(static_cast<const DT_LineSegment&>(shape), dir, point); return;
    case DT_ShapeKind::MINKOWSKI_SUM: {
        const auto& sum = static_cast<const DT_MinkowskiSum&>(shape);
        // The reach of a sum splits into the reaches of its parts, so each is asked separately and
        // the answers added. A sphere of radius 1 swept from the origin to (5,0,0) reaches 1 + 5 =
        // 6 along +x.
        ccd_vec3_t right;
        DT_SupportPoint(*sum.pLeft, dir, point);
        DT_SupportPoint(*sum.pRight, dir, right);
        ccdVec3Add(&point, &right);
        return;
    }
    }
}

void DT_CenterPoint(const DT_Convex& shape, ccd_vec3_t& point)
{
    switch (shape.eKind) {
    case DT_ShapeKind::SPHERE:
    case DT_ShapeKind::BOX: ccdVec3Set(&point, 0.0, 0.0, 0.0); return;
    case DT_ShapeKind::POLYTOPE: {
        const auto& polytope = static_cast<const DT_Polytope&>(shape);
        ccdVec3Set(&point, 0.0, 0.0, 0.0);
        for (DT_Index nIndex : polytope.indices) {
            const ccd_vec3_t vertex = Vertex(polytope.base, nIndex);
            ccdVec3Add(&point, &vertex);
        }
        // The average of the vertices lies within their hull; (0,0,0), (3,0,0) and (0,3,0) give
        // (1,1,0). An index listed twice weighs twice.
        ccdVec3Scale(&point, 1.0 / static_cast<double>(polytope.indices.size()));
        return;
    }
    case DT_ShapeKind::TRANSFORM_WRAPPER: {
        const auto& wrapper = static_cast<const DT_TransformWrapper&>(shape);
        ccd_vec3_t local;
        DT_CenterPoint(*wrapper.pChild, local);
        // Placing the child's centre by the same transform keeps it inside the placed shape.
        point = ToWorld(*wrapper.pTransform, local);
        return;
    }
    case DT_ShapeKind::LINE_SEGMENT: {
        const auto& segment = static_cast<const DT_LineSegment&>(shape);
        point = ToDouble(segment.source);
        const ccd_vec3_t target = ToDouble(segment.target);
        ccdVec3Add(&point, &target);
        ccdVec3Scale(&point, 0.5);
        return;
    }
    case DT_ShapeKind::MINKOWSKI_SUM: {
        const auto& sum = static_cast<const DT_MinkowskiSum&>(shape);
        ccd_vec3_t right;
        DT_CenterPoint(*sum.pLeft, point);
        DT_CenterPoint(*sum.pRight, right);
        // A point of the left part plus a point of the right is by definition a point of the sum.
        ccdVec3Add(&point, &right);
        return;
    }
    }
}
