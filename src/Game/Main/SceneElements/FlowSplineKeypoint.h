#pragma once
// TFlowSplineKeypoint: a mark that a level designer places along a flow spline, at a "Position"
// between the spline's start (0) and its end (1). The kinds of keypoint add the value that holds
// from there on: a trigger that fires when the flow marker passes, the radius within which the
// game plane may leave the flow line, the size of a free section's influence region, a speed.
// Keypoints never change after loading; the spline that lists them orders them by position.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"

class TFlowSplineKeypoint : public TInstance {
    TAV_DECLARE_CLASS(TFlowSplineKeypoint);
    TAV_DECLARE_FIELDS();

public:
    float GetPosition() const { return m_fPosition; }
    void SetPosition(float fPosition) { m_fPosition = fPosition; }

private:
    float m_fPosition = 0.0f;
};
