#include "Kits/Solid/Intersect.h"

#include "Kits/Solid/Support.h"

#include <ccd/ccd.h>

#include <cmath>

namespace {

// GJK settles most tests in a few steps and curved shapes within a millionth of touching in about
// a hundred; the bound only keeps a pathological case from running on, and answers a miss.
constexpr unsigned long MAX_ITERATIONS = 1000;

// libccd judges near-zero lengths, areas and volumes against one fixed epsilon of about 2e-16 on
// squared and cubed lengths, which at our scale swallows details of a tenth of a margin and
// answers wrongly near touching. The test runs in units this much smaller, where those details
// are large; doubles keep level-sized coordinates exact enough in them.
constexpr double SCALE = 10000.0;

// A shape as the test sees it: placed in world space and grown by its margin. The first shape of
// the test also keeps where the test starts and the last direction it was asked about.
struct PlacedShape {
    const DT_Convex* pShape;
    double dMargin;
    ccd_vec3_t firstDir;
    mutable ccd_vec3_t lastDir;
};

bool IsIdentity(const DT_Transform& transform)
{
    const DT_Transform identity;
    const DT_Vector3* a = transform.basis.rows;
    const DT_Vector3* b = identity.basis.rows;
    for (int i = 0; i < 3; ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) {
            return false;
        }
    }
    return transform.origin.x == 0.0f && transform.origin.y == 0.0f && transform.origin.z == 0.0f;
}

void MarginSupport(const PlacedShape& placed, const ccd_vec3_t& dir, ccd_vec3_t& point)
{
    DT_SupportPoint(*placed.pShape, dir, point);
    const double dLength = std::sqrt(ccdVec3Len2(&dir));
    if (placed.dMargin != 0.0 && dLength != 0.0) {
        ccd_vec3_t grow = dir;
        ccdVec3Scale(&grow, placed.dMargin / dLength);
        ccdVec3Add(&point, &grow);
    }
    ccdVec3Scale(&point, SCALE);
}

// GJK asks the first shape along each search direction; the last one asked separates the shapes
// when the test answers a miss.
void SupportA(const void* pObject, const ccd_vec3_t* pDir, ccd_vec3_t* pPoint)
{
    const auto& placed = *static_cast<const PlacedShape*>(pObject);
    placed.lastDir = *pDir;
    MarginSupport(placed, *pDir, *pPoint);
}

void SupportB(const void* pObject, const ccd_vec3_t* pDir, ccd_vec3_t* pPoint)
{
    MarginSupport(*static_cast<const PlacedShape*>(pObject), *pDir, *pPoint);
}

void FirstDir(const void* pObjectA, const void*, ccd_vec3_t* pDir)
{
    *pDir = static_cast<const PlacedShape*>(pObjectA)->firstDir;
}

// GJK looks for the point of A - B nearest the origin. After a miss v points along it (from B
// towards A), so the search starts at -v; without one, from A's centre towards B's.
ccd_vec3_t StartDirection(const DT_Convex& a, const DT_Convex& b, const DT_Vector3& v)
{
    ccd_vec3_t dir{{-v.x, -v.y, -v.z}};
    if (!ccdIsZero(ccdVec3Len2(&dir))) {
        return dir;
    }
    ccd_vec3_t centerA;
    DT_CenterPoint(a, centerA);
    DT_CenterPoint(b, dir);
    ccdVec3Sub(&dir, &centerA);
    if (ccdIsZero(ccdVec3Len2(&dir))) {
        ccdVec3Set(&dir, 1.0, 0.0, 0.0);
    }
    return dir;
}

} // namespace

bool DT_Intersect(const DT_Transform& a2w, const DT_Convex& a, DT_Scalar fMarginA, const DT_Transform& b2w,
                  const DT_Convex& b, DT_Scalar fMarginB, DT_Vector3& v)
{
    const DT_TransformWrapper placedA{{DT_ShapeKind::TRANSFORM_WRAPPER}, &a, &a2w};
    const DT_TransformWrapper placedB{{DT_ShapeKind::TRANSFORM_WRAPPER}, &b, &b2w};
    const DT_Convex& worldA = IsIdentity(a2w) ? a : placedA;
    const DT_Convex& worldB = IsIdentity(b2w) ? b : placedB;

    PlacedShape shapeA{&worldA, fMarginA, StartDirection(worldA, worldB, v), {}};
    const PlacedShape shapeB{&worldB, fMarginB, {}, {}};

    ccd_t ccd;
    CCD_INIT(&ccd);
    ccd.first_dir = FirstDir;
    ccd.support1 = SupportA;
    ccd.support2 = SupportB;
    ccd.max_iterations = MAX_ITERATIONS;
    if (ccdGJKIntersect(&shapeA, &shapeB, &ccd)) {
        v = {};
        return true;
    }

    ccd_vec3_t separation = shapeA.lastDir;
    const double dLength = std::sqrt(ccdVec3Len2(&separation));
    if (dLength == 0.0) {
        separation = shapeA.firstDir;
    }
    ccdVec3Scale(&separation, -1.0 / std::sqrt(ccdVec3Len2(&separation)));
    v = {static_cast<DT_Scalar>(separation.v[0]), static_cast<DT_Scalar>(separation.v[1]),
         static_cast<DT_Scalar>(separation.v[2])};
    return false;
}
