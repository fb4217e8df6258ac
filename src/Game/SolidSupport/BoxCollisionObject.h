#pragma once
// TBoxCollisionObject: a collision object shaped as a box centred on its position, XSpan by YSpan
// by ZSpan along its own axes (full edge lengths), turned as its owner is turned. Boxes come
// from package data; spans set after initialisation change nothing.
#include "Game/SolidSupport/CollisionObject.h"

class TBoxCollisionObject : public TCollisionObject {
    TAV_DECLARE_CLASS(TBoxCollisionObject);
    TAV_DECLARE_FIELDS();

public:
    float GetXSpan() const { return m_fXSpan; }
    float GetYSpan() const { return m_fYSpan; }
    float GetZSpan() const { return m_fZSpan; }
    void SetXSpan(float fSpan) { m_fXSpan = fSpan; }
    void SetYSpan(float fSpan) { m_fYSpan = fSpan; }
    void SetZSpan(float fSpan) { m_fZSpan = fSpan; }

protected:
    DT_ShapePtr CreateSolidShape() override;

private:
    TBoxCollisionObject() = default;

    float m_fXSpan = 0.0f;
    float m_fYSpan = 0.0f;
    float m_fZSpan = 0.0f;
};
