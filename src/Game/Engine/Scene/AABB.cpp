/*
 * Answers box queries one axis at a time through a table of member pointers, so one loop body
 * serves x, y and z.
 */
#include "Game/Engine/Scene/AABB.h"

namespace {

constexpr float RwV3d::* AXES[] = {&RwV3d::x, &RwV3d::y, &RwV3d::z};

} // namespace

bool TAABB::IsOK() const
{
    for (float RwV3d::* pAxis : AXES)
        if (m_vMin.*pAxis > m_vMax.*pAxis)
            return false;
    return true;
}

bool TAABB::Contains(const RwV3d& vPoint) const
{
    for (float RwV3d::* pAxis : AXES)
        if (vPoint.*pAxis < m_vMin.*pAxis || vPoint.*pAxis > m_vMax.*pAxis)
            return false;
    return true;
}

bool TAABB::Overlaps(const TAABB& other) const
{
    for (float RwV3d::* pAxis : AXES)
        if (m_vMax.*pAxis < other.m_vMin.*pAxis || m_vMin.*pAxis > other.m_vMax.*pAxis)
            return false;
    return true;
}

// A box with edges 2, 4 and 6 gets radius 6, while its corners lie only about 3.74 from the
// centre. An empty box gets radius 0.
TBoundingSphere TAABB::GetBoundingSphere() const
{
    float fRadius = 0.0f;
    RwV3d vCenter;
    for (float RwV3d::* pAxis : AXES) {
        const float fEdge = m_vMax.*pAxis - m_vMin.*pAxis;
        if (fEdge > fRadius)
            fRadius = fEdge;
        vCenter.*pAxis = m_vMin.*pAxis + fEdge * 0.5f;
    }
    return TBoundingSphere(vCenter, fRadius);
}
