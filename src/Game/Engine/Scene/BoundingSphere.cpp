/*
 * Point and sphere tests that compare centre distances, and growth about a fixed centre.
 */
#include "Game/Engine/Scene/BoundingSphere.h"

// Only the sizes are compared here; GetRwSphere copies field by field and so does not rely on the
// member order.
static_assert(sizeof(TBoundingSphere) == sizeof(RwSphere));

namespace {

float CentreDistance(const RwV3d& a, const RwV3d& b)
{
    RwV3d vDifference;
    RwV3dSub(&vDifference, &a, &b);
    return RwV3dLength(&vDifference);
}

} // namespace

bool TBoundingSphere::Contains(const RwV3d& vPoint) const
{
    return CentreDistance(m_vCenter, vPoint) < m_fRadius + CONTAINS_TOLERANCE;
}

bool TBoundingSphere::Intersects(const TBoundingSphere& other) const
{
    return CentreDistance(m_vCenter, other.m_vCenter) < m_fRadius + other.m_fRadius;
}

void TBoundingSphere::Include(const RwV3d& vPoint)
{
    const float fDistance = CentreDistance(m_vCenter, vPoint);
    // The same bound as in Contains, so the radius never shrinks: from 1, a point at 1.0005
    // changes nothing and one at 1.5 gives 1.5.
    if (fDistance >= m_fRadius + CONTAINS_TOLERANCE)
        m_fRadius = fDistance;
}

void TBoundingSphere::GetRwSphere(RwSphere* pSphere) const
{
    pSphere->center = m_vCenter;
    pSphere->radius = m_fRadius;
}
