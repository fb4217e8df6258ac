#pragma once
// TBoundingSphere: a centre and a radius that bound a level part, a light's reach or a body. Its
// layout is the kit's sphere record, so the camera's frustum test takes it as it is. A new sphere
// is the unit sphere at the origin.
#include "Kits/RenderWare/RwVector.h"

class TBoundingSphere {
public:
    // Points this close outside the surface still count as inside, and are not worth growing for.
    static constexpr float CONTAINS_TOLERANCE = 0.001f;

    TBoundingSphere() = default;
    TBoundingSphere(const RwV3d& vCenter, float fRadius) : m_vCenter(vCenter), m_fRadius(fRadius) {}

    void Set(const RwV3d& vCenter, float fRadius)
    {
        m_vCenter = vCenter;
        m_fRadius = fRadius;
    }
    void SetCenter(const RwV3d& vCenter) { m_vCenter = vCenter; }
    const RwV3d& GetCenter() const { return m_vCenter; }
    void SetRadius(float fRadius) { m_fRadius = fRadius; }
    float GetRadius() const { return m_fRadius; }

    bool Contains(const RwV3d& vPoint) const;
    // Spheres that only touch do not intersect.
    bool Intersects(const TBoundingSphere& other) const;
    // Grows the radius to reach the point; the centre stays.
    void Include(const RwV3d& vPoint);
    void GetRwSphere(RwSphere* pSphere) const;

private:
    RwV3d m_vCenter{0.0f, 0.0f, 0.0f};
    float m_fRadius = 1.0f;
};
