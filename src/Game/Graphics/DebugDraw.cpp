/*
 * Draws wire shapes in immediate mode and keeps the two debug colours. Boxes and polygons are
 * broken into single lines, circles and ellipses into one closed polyline, and both routes end in
 * DrawPolyLine. Each vertex takes the foreground colour at the moment it is built, so a colour
 * must be set before the shape is drawn. Depth testing and writing are left as the caller set
 * them.
 */
#include "Game/Graphics/DebugDraw.h"

#include "Game/Engine/Scene/AABB.h"
#include "Game/Graphics/Xbox/MatrixConversion.h"
#include "Kits/RenderWare/RwIm3D.h"
#include "Kits/RenderWare/RwRenderState.h"

#include <cmath>

namespace {

constexpr RwRGBA WHITE{255, 255, 255, 255};
constexpr RwRGBA BLACK{0, 0, 0, 255};

RwRGBA g_Foreground = WHITE;
RwRGBA g_Background = BLACK;

// 16 segments; the step is 6.283 / 16 in single precision, so the turn falls a little short of
// 2 pi and the outline is closed by repeating the first point.
constexpr int ELLIPSE_SEGMENTS = 16;
constexpr float ELLIPSE_STEP = 0.3926875f;

void* Value(uintptr_t nValue) { return reinterpret_cast<void*>(nValue); }

// Expects 0 to 1 and truncates: 0.5 gives 127.5, stored as 127.
uint8_t Channel(float fValue) { return static_cast<uint8_t>(static_cast<int>(fValue * 255.0f)); }

RwRGBA ToRGBA(const RwRGBAReal& color)
{
    return {Channel(color.red), Channel(color.green), Channel(color.blue), Channel(color.alpha)};
}

uint32_t PackedForeground()
{
    // Alpha sits in the top byte, then red, green and blue: opaque red packs to 0xFFFF0000.
    return uint32_t{g_Foreground.alpha} << 24 | uint32_t{g_Foreground.red} << 16 | uint32_t{g_Foreground.green} << 8 |
           g_Foreground.blue;
}

RwIm3DVertex Vertex(const RwV3d& vPosition) { return {vPosition, {0, 0, 0}, PackedForeground(), 0, 0}; }

void DrawPolyLine(RwIm3DVertex* pVertices, uint32_t nCount)
{
    // A failed transform opens nothing, so RwIm3DEnd is called only after a successful one. The
    // null matrix means that the positions are already in world space.
    if (RwIm3DTransform(pVertices, nCount, nullptr, rwIM3D_VERTEXRGBA) == nullptr)
        return;
    RwIm3DRenderPrimitive(rwPRIMTYPEPOLYLINE);
    RwIm3DEnd();
}

void DrawEllipse(const RwV3d* pCentre, float fRadiusX, float fRadiusY, const RwMatrix* pOrientation)
{
    RwRenderStateSet(rwRENDERSTATETEXTURERASTER, nullptr);
    RwRenderStateSet(rwRENDERSTATESHADEMODE, Value(rwSHADEMODEGOURAUD));
    RwRenderStateSet(rwRENDERSTATECULLMODE, Value(rwCULLMODECULLBACK));
    RwMatrix rotation{};
    // Transposing a pure rotation inverts it, so the outline turns opposite to pOrientation.
    if (pOrientation != nullptr)
        RwMatrixTransposeRotation(&rotation, pOrientation);
    RwIm3DVertex aVertices[ELLIPSE_SEGMENTS + 1];
    for (int i = 0; i < ELLIPSE_SEGMENTS; ++i) {
        float fAngle = static_cast<float>(i) * ELLIPSE_STEP;
        // The outline starts in the xy plane; at i = 4 the angle is 1.57075, so the offset is
        // about (0, fRadiusY, 0).
        RwV3d vOffset{std::cos(fAngle) * fRadiusX, std::sin(fAngle) * fRadiusY, 0};
        if (pOrientation != nullptr)
            RwV3dTransformVectors(&vOffset, &vOffset, 1, &rotation);
        RwV3d vPoint{};
        RwV3dAdd(&vPoint, pCentre, &vOffset);
        aVertices[i] = Vertex(vPoint);
    }
    aVertices[ELLIPSE_SEGMENTS] = aVertices[0];
    DrawPolyLine(aVertices, ELLIPSE_SEGMENTS + 1);
    RwRenderStateSet(rwRENDERSTATESHADEMODE, Value(rwSHADEMODEGOURAUD));
}

} // namespace

void DebugSetTextColor(const RwRGBAReal* pColor) { g_Foreground = ToRGBA(*pColor); }

void DebugSetTextBackgroundColor(const RwRGBAReal* pColor) { g_Background = ToRGBA(*pColor); }

RwRGBA DebugGetTextColor() { return g_Foreground; }

RwRGBA DebugGetTextBackgroundColor() { return g_Background; }

void DebugResetColors()
{
    g_Foreground = WHITE;
    g_Background = BLACK;
}

void DebugDrawLine(const RwV3d* pStart, const RwV3d* pEnd)
{
    RwRenderStateSet(rwRENDERSTATETEXTURERASTER, nullptr);
    RwIm3DVertex aVertices[2] = {Vertex(*pStart), Vertex(*pEnd)};
    DrawPolyLine(aVertices, 2);
}

void DebugDrawPolygon(const RwV3d* pPoints, uint32_t nCount)
{
    // The modulo closes the outline: 3 points give 0-1, 1-2, 2-0. A count of 0 draws nothing.
    for (uint32_t i = 0; i < nCount; ++i)
        DebugDrawLine(&pPoints[i], &pPoints[(i + 1) % nCount]);
}

void DebugDrawBox(const TAABB* pBox)
{
    const RwV3d& a = pBox->GetMin();
    const RwV3d& b = pBox->GetMax();
    // Corners 0 to 3 go round the face at the minimum y, and 4 to 7 lie above them in the same
    // order, which the edge table relies on.
    const RwV3d c[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z},
                        {a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
    constexpr int EDGES[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {7, 4}, {4, 5},
                                  {5, 6}, {6, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& edge : EDGES)
        DebugDrawLine(&c[edge[0]], &c[edge[1]]);
}

void DebugDrawCircle(const RwV3d* pCentre, float fRadius, const RwMatrix* pOrientation)
{
    DrawEllipse(pCentre, fRadius, fRadius, pOrientation);
}

void DebugDrawEllipse(const RwV3d* pCentre, float fRadiusX, float fRadiusY, const RwMatrix* pOrientation)
{
    DrawEllipse(pCentre, fRadiusX, fRadiusY, pOrientation);
}
