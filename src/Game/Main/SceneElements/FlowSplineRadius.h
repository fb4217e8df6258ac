#pragma once
// TFlowSplineRadius: a flow spline keypoint that gives the largest distance that the game plane
// may keep from the flow line here; the flow marker pulls the plane back within it. Between two
// radius keypoints the radius changes linearly, and beyond the outermost ones it goes on changing
// as between the outermost two.
#include "Game/Main/SceneElements/FlowSplineKeypoint.h"

class TFlowSplineRadius : public TFlowSplineKeypoint {
    TAV_DECLARE_CLASS(TFlowSplineRadius);
    TAV_DECLARE_FIELDS();

public:
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float fRadius) { m_fRadius = fRadius; }

private:
    float m_fRadius = 0.0f;
};
