/*
 * Draws a flow path for debugging with immediate-mode polylines. DrawFlowPath walks the path in
 * fixed steps, carries each sampled frame into the world through the parent matrix and, where a
 * spline is given, draws its influence ellipse there. Every polyline passes through DrawPolyline,
 * already in world coordinates, so the matrices handed to it change nothing.
 */
#include "Game/Main/SceneElements/FlowSplineDrawing.h"

#include "Game/Engine/Scene/Bezier.h"
#include "Game/Main/SceneElements/FlowSpline.h"
#include "Kits/RenderWare/RwIm3D.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "TAV/Core/Matrix.h"

#include <cmath>
#include <vector>

namespace {

constexpr int SAMPLE_STEP = 5;
constexpr uint32_t SPLINE_WHITE = 0xFFFFFFFF;
constexpr uint32_t ELLIPSE_COLOR = 0x64B4B4DC;
constexpr int ELLIPSE_POINTS = 16;
constexpr float ELLIPSE_ANGLE_STEP = 0.3926875f;
constexpr int CAP_RINGS = 100;
constexpr float CROSS_ARM = 0.2f;
// Render-state values of the ellipses.
constexpr uintptr_t SHADE_GOURAUD = 2;
constexpr uintptr_t CULL_NONE = 2;

RwIm3DVertex Vertex(const RwV3d& vPosition, uint32_t nColor) { return {vPosition, {0.0f, 0.0f, 0.0f}, nColor, 0.0f, 0.0f}; }

// The transform opens the batch and RwIm3DEnd closes it. When the transform fails no batch is
// open, so both later calls must be skipped.
void DrawPolyline(std::vector<RwIm3DVertex>& vertices, const RwMatrix* pMatrix, uint32_t nFlags)
{
    if (RwIm3DTransform(vertices.data(), static_cast<uint32_t>(vertices.size()), pMatrix, nFlags) == nullptr)
        return;
    RwIm3DRenderPrimitive(rwPRIMTYPEPOLYLINE);
    RwIm3DEnd();
}

// An ellipse of the two radii in the frame's right-up plane, around the centre.
void DrawEllipse(const RwV3d& vCentre, float fRadiusX, float fRadiusY, const RwMatrix& mFrame)
{
    RwRenderStateSet(rwRENDERSTATESHADEMODE, reinterpret_cast<void*>(SHADE_GOURAUD));
    RwRenderStateSet(rwRENDERSTATECULLMODE, reinterpret_cast<void*>(CULL_NONE));
    std::vector<RwIm3DVertex> vertices;
    vertices.reserve(ELLIPSE_POINTS + 1);
    for (int i = 0; i < ELLIPSE_POINTS; ++i) {
        const float fAngle = static_cast<float>(i) * ELLIPSE_ANGLE_STEP;
        const RwV3d vOnEllipse = {fRadiusX * std::cos(fAngle), fRadiusY * std::sin(fAngle), 0.0f};
        TVector3 vPoint;
        // Transforming as a vector applies only the frame's axes, not its position. The centre is
        // added separately because the cap rings lie behind the frame's own position.
        RwV3dTransformVector(&vPoint, &vOnEllipse, &mFrame);
        vPoint += vCentre;
        vertices.push_back(Vertex(vPoint, ELLIPSE_COLOR));
    }
    // A polyline does not close itself, so the first point is repeated as the seventeenth vertex.
    vertices.push_back(vertices.front());
    // The ellipse colour has an alpha of 0x64, so rwIM3D_ALLOPAQUE is left out here, unlike for
    // the path and its crosses.
    DrawPolyline(vertices, nullptr, rwIM3D_VERTEXRGBA);
    RwRenderStateSet(rwRENDERSTATESHADEMODE, reinterpret_cast<void*>(SHADE_GOURAUD));
}

// The influence ellipse at the sample and, at the start, the rings of the entry cap: a half
// ellipsoid reaching back from the start by the cap length.
void DrawInfluence(TFlowSpline& spline, float fTime, bool bEntryCap, const TMatrix& mFrame)
{
    const TVector3 vInfluence = spline.GetInfluence(fTime);
    DrawEllipse(mFrame.GetPos(), vInfluence.x, vInfluence.y, mFrame);
    if (!bEntryCap)
        return;
    for (int j = 0; j < CAP_RINGS; ++j) {
        // This equals sqrt(1 - t * t) for t = j / 100: ring 0 keeps the full size, ring 60 has 0.8
        // of it and ring 99 about 0.14, so no ring shrinks to a point.
        const float fShrink = std::cos(std::asin(static_cast<float>(j) / CAP_RINGS));
        TVector3 vCentre = mFrame.GetPos();
        vCentre.AddScaled(mFrame.GetAt(), -vInfluence.z * (1.0f - fShrink));
        DrawEllipse(vCentre, vInfluence.x * fShrink, vInfluence.x * fShrink, mFrame);
    }
}

} // namespace

void DrawFlowPath(TBezier& path, const TFlowPathDrawing& drawing)
{
    const TMatrix mIdentity;
    std::vector<RwIm3DVertex> line;
    // With nSteps 12 and fTimeScale 10, i takes 0, 5 and 10, giving the times 0, 0.5 and 1. nSteps
    // itself is never sampled: 100 steps at scale 100 end at 0.95.
    for (int i = 0, k = 0; i < drawing.nSteps; i += SAMPLE_STEP, ++k) {
        const float fTime = static_cast<float>(i) / drawing.fTimeScale;
        TMatrix mOnPath, mFrame;
        path.GetMatrix(fTime, &mOnPath, -1);
        RwMatrixMultiply(&mFrame, &mOnPath, drawing.pParent);
        if (drawing.pInfluenceOf != NULL)
            DrawInfluence(*drawing.pInfluenceOf, fTime, i == 0, mFrame);

        const uint32_t nColor = k % 2 == 0 ? drawing.nColor : SPLINE_WHITE;
        line.push_back(Vertex(mFrame.GetPos(), nColor));
        TVector3 vUpEnd = mFrame.GetPos(), vRightEnd = mFrame.GetPos();
        vUpEnd.AddScaled(mFrame.GetUp(), CROSS_ARM);
        vRightEnd.AddScaled(mFrame.GetRight(), CROSS_ARM);
        // The centre stands between the two ends, so one polyline draws both arms.
        std::vector<RwIm3DVertex> cross = {Vertex(vUpEnd, nColor), Vertex(mFrame.GetPos(), nColor),
                                           Vertex(vRightEnd, nColor)};
        DrawPolyline(cross, &mIdentity, rwIM3D_ALLOPAQUE | rwIM3D_VERTEXRGBA);
    }
    // The line is drawn only after the loop, since it needs all the samples and each cross or
    // ellipse opens and closes its own batch meanwhile.
    DrawPolyline(line, &mIdentity, rwIM3D_ALLOPAQUE | rwIM3D_VERTEXRGBA);
}
