/*
 * Tests the three rows of a matrix for unit length, mutual right angles and identity, then
 * rewrites the matching bits in its flags. The elements themselves are only read; the same pointer
 * comes back.
 */
#include "Kits/RenderWare/RwMatrixOptimize.h"

#include <cmath>

namespace {

constexpr RwMatrixTolerance DEFAULT_TOLERANCE = {1e-5f, 1e-5f, 0.0f};

float Dot(const RwV3d& a, const RwV3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool IsUnit(const RwV3d& v, float fTolerance) { return std::fabs(Dot(v, v) - 1.0f) <= fTolerance; }

// The cosine test is multiplied out to avoid a division, so row length does not matter: (2, 0, 0)
// and (0.00001, 3, 0) give 0.00002 against a bound of 0.00006 and pass.
bool AreAtRightAngles(const RwV3d& a, const RwV3d& b, float fTolerance)
{
    return std::fabs(Dot(a, b)) <= fTolerance * std::sqrt(Dot(a, a) * Dot(b, b));
}

bool IsNear(const RwV3d& v, float fX, float fY, float fZ, float fTolerance)
{
    return std::fabs(v.x - fX) <= fTolerance && std::fabs(v.y - fY) <= fTolerance && std::fabs(v.z - fZ) <= fTolerance;
}

} // namespace

RwMatrix* RwMatrixOptimize(RwMatrix* pMatrix, const RwMatrixTolerance* pTolerance)
{
    const RwMatrixTolerance& tolerance = pTolerance != nullptr ? *pTolerance : DEFAULT_TOLERANCE;
    const RwMatrix& m = *pMatrix;
    const bool bNormal = IsUnit(m.right, tolerance.Normal) && IsUnit(m.up, tolerance.Normal) && IsUnit(m.at, tolerance.Normal);
    // A zero row would pass the angle test as 0 <= 0, so it is ruled out here.
    const bool bNonZero = Dot(m.right, m.right) > 0.0f && Dot(m.up, m.up) > 0.0f && Dot(m.at, m.at) > 0.0f;
    const bool bOrthogonal = bNonZero && AreAtRightAngles(m.right, m.up, tolerance.Orthogonal) &&
                             AreAtRightAngles(m.up, m.at, tolerance.Orthogonal) &&
                             AreAtRightAngles(m.at, m.right, tolerance.Orthogonal);
    const bool bIdentity = bNormal && bOrthogonal && IsNear(m.right, 1.0f, 0.0f, 0.0f, tolerance.Identity) &&
                           IsNear(m.up, 0.0f, 1.0f, 0.0f, tolerance.Identity) &&
                           IsNear(m.at, 0.0f, 0.0f, 1.0f, tolerance.Identity) &&
                           IsNear(m.pos, 0.0f, 0.0f, 0.0f, tolerance.Identity);

    // Old type bits are dropped first, so a matrix that has since been scaled or moved cannot keep
    // a stale flag; other flags survive.
    uint32_t nFlags = pMatrix->flags & ~(rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY);
    if (bNormal)
        nFlags |= rwMATRIXTYPENORMAL;
    if (bOrthogonal)
        nFlags |= rwMATRIXTYPEORTHOGONAL;
    if (bIdentity)
        nFlags |= rwMATRIXINTERNALIDENTITY;
    pMatrix->flags = nFlags;
    return pMatrix;
}
