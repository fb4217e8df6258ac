#pragma once
// TBezierKnot: one knot of a path curve: its time, its position, the tangent with which the curve
// arrives at it and the tangent with which the curve leaves it.
#include "Kits/RenderWare/RwVector.h"

class TBezierKnot {
public:
    float GetTime() const { return m_fTime; }
    void SetTime(float fTime) { m_fTime = fTime; }
    const RwV3d& GetPosition() const { return m_v3Position; }
    void SetPosition(const RwV3d& v3Position) { m_v3Position = v3Position; }
    const RwV3d& GetInTangent() const { return m_v3InTangent; }
    void SetInTangent(const RwV3d& v3Tangent) { m_v3InTangent = v3Tangent; }
    const RwV3d& GetOutTangent() const { return m_v3OutTangent; }
    void SetOutTangent(const RwV3d& v3Tangent) { m_v3OutTangent = v3Tangent; }

private:
    float m_fTime = 0.0f;
    RwV3d m_v3Position{};
    RwV3d m_v3InTangent{};
    RwV3d m_v3OutTangent{};
};
