#pragma once
// TFlowSplineInfluence: a flow spline keypoint that gives the size of the spline's influence
// region in a free section, where the players steer between splines: x and y are the radii of the
// ellipse across the flow line (along its right and up axes), z the length of the caps before the
// spline's start and after its end. The spline interpolates the three between its keypoints.
#include "Game/Main/SceneElements/FlowSplineKeypoint.h"
#include "TAV/Core/Vector3.h"

class TFlowSplineInfluence : public TFlowSplineKeypoint {
    TAV_DECLARE_CLASS(TFlowSplineInfluence);
    TAV_DECLARE_FIELDS();

public:
    const TVector3& GetInfluenceRadius() const { return m_vInfluenceRadius; }
    void SetInfluenceRadius(const RwV3d& vInfluenceRadius) { m_vInfluenceRadius.Assign(vInfluenceRadius); }

private:
    TVector3 m_vInfluenceRadius{0.0f, 0.0f, 0.0f};
};
