#pragma once
// How a flow spline draws its paths for debugging: samples of the path as a line whose points
// alternate between the path's colour and white, a small cross of the path's up and right axes at
// each, and, for a spline that has no camera (a free section's), the ellipses of its influence
// region along it with the entry cap reaching back from its start.
#include <cstdint>

class TBezier;
class TFlowSpline;
struct RwMatrix;

struct TFlowPathDrawing {
    // The path is sampled at every fifth step below nSteps, at the time step / fTimeScale.
    int nSteps;
    float fTimeScale;
    // Carries the path's frames into the world.
    const RwMatrix* pParent;
    uint32_t nColor; // a << 24 | r << 16 | g << 8 | b
    // The spline whose influence region is drawn along the path, or NULL for none.
    TFlowSpline* pInfluenceOf;
};

void DrawFlowPath(TBezier& path, const TFlowPathDrawing& drawing);
