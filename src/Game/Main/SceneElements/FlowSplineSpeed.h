#pragma once
// TFlowSplineSpeed: a flow spline keypoint that gives a speed along the flow. The spline orders
// its speed keypoints with the others, but nothing in the game reads them: the flow marker's speed
// comes from the spline's length and animation frames.
#include "Game/Main/SceneElements/FlowSplineKeypoint.h"

class TFlowSplineSpeed : public TFlowSplineKeypoint {
    TAV_DECLARE_CLASS(TFlowSplineSpeed);
    TAV_DECLARE_FIELDS();

public:
    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }

private:
    float m_fSpeed = 0.0f;
};
