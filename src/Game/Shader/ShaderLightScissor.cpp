/*
 * Works out the screen rectangle that one point light can change. Begin fixes the light and takes
 * the device's view, projection and viewport as they stand, so a later transform change is not
 * seen; AddAtomic is then called for each atomic, and GetRect reads the result. AddAtomic tests
 * corners against the light's sphere in world space and passes the corners of lit triangles to
 * AddClipPoint, which projects them and widens the float bounds. Whatever cannot be bounded sets
 * m_bWholeViewport, which stays set until the next Begin and overrides the bounds.
 */
#include "Game/Shader/ShaderLightScissor.h"

#include "Game/Graphics/Graphics.h"
#include "Kits/RenderWare/RpGeometryInstance.h"
#include "Kits/RenderWare/RpSkin.h"
#include "Kits/RenderWare/RwFrame.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A corner this little outside the sphere still counts as lit: the device's arithmetic may
// differ from ours in the last bits.
constexpr float LIT_MARGIN = 1e-3f;
// Rasterisation may reach a pixel beyond the rounded corners.
constexpr float EDGE_PIXELS = 1.0f;

} // namespace

void TShaderLightScissor::Begin(const RwV3d& vCentre, float fInverseRadius)
{
    // The four bounds are not reset: with m_bAny false, the first point of the new light
    // overwrites those left by the previous one.
    m_vCentre = vCentre;
    m_fInverseRadius = fInverseRadius;
    m_bWholeViewport = false;
    m_bAny = false;
    Platform::DeviceMatrix view, projection;
    GraphicsGetTransform(Platform::Transform::VIEW, &view);
    GraphicsGetTransform(Platform::Transform::PROJECTION, &projection);
    m_ViewProjection = Platform::Multiply(view, projection);
    const Platform::Device* pDevice = GraphicsGetDevice();
    m_Viewport = pDevice != nullptr ? pDevice->GetViewport() : Platform::DeviceViewport{};
}

void TShaderLightScissor::AddAtomic(RpAtomic* pAtomic)
{
    RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
    // Without geometry or an instance the atomic draws nothing.
    RxXboxInstanceData* pData = pGeometry != nullptr ? _rpGeometryInstance(pGeometry) : nullptr;
    // Comes before the checks that cover the viewport, so an atomic that draws nothing never
    // widens the rectangle.
    if (pData == nullptr || pData->meshes.empty())
        return;
    const uint32_t nPrimitive = pData->primType;
    const bool bTriangles = nPrimitive == Platform::Primitive::TRIANGLE_LIST ||
                            nPrimitive == Platform::Primitive::TRIANGLE_STRIP ||
                            nPrimitive == Platform::Primitive::TRIANGLE_FAN;
    const std::vector<RwV3d>& verts = pGeometry->morphTargets[0].verts;
    // These are the cases where the geometry's own vertices can't stand for what is drawn. The
    // size test also keeps the transform loop below from reading past verts.
    if (!bTriangles || pData->posed || RpSkinGeometryGetSkin(pGeometry) != nullptr || verts.size() < pData->numVertices) {
        CoverViewport();
        return;
    }
    RwMatrix ltm;
    RwMatrixSetIdentity(&ltm);
    // An atomic without a frame keeps the identity, so its vertices count as world positions.
    if (RwFrame* pFrame = RpAtomicGetFrame(pAtomic))
        ltm = *RwFrameGetLTM(pFrame);
    // As the light effects reckon it: 1 - (d / radius)^2 above 0.
    std::vector<RwV3d>& world = m_World;
    std::vector<bool>& lit = m_Lit;
    world.resize(pData->numVertices);
    lit.resize(pData->numVertices);
    for (uint32_t i = 0; i < pData->numVertices; ++i) {
        RwV3dTransformPoint(&world[i], &verts[i], &ltm);
        const RwV3d d{m_vCentre.x - world[i].x, m_vCentre.y - world[i].y, m_vCentre.z - world[i].z};
        const float fFade = (d.x * d.x + d.y * d.y + d.z * d.z) * m_fInverseRadius * m_fInverseRadius;
        // Written as a negation so that a NaN distance counts as lit. With radius 10 a corner 10
        // away gives 1.0, lit within the margin; one 11 away gives 1.21, unlit.
        lit[i] = !(fFade >= 1.0f + LIT_MARGIN);
    }
    // Drops a triangle with an index beyond the instance's vertices; those tests come first, so
    // lit is never read out of range.
    const auto addTriangle = [&](uint16_t a, uint16_t b, uint16_t c) {
        if (a >= world.size() || b >= world.size() || c >= world.size() || !(lit[a] || lit[b] || lit[c]))
            return;
        // The unlit corners go in as well, because the light fades across the whole triangle
        // between its corners.
        for (uint16_t n : {a, b, c}) {
            const RwV3d& p = world[n];
            float afClip[4];
            for (int j = 0; j < 4; ++j)
                afClip[j] = p.x * m_ViewProjection.m[0][j] + p.y * m_ViewProjection.m[1][j] +
                            p.z * m_ViewProjection.m[2][j] + m_ViewProjection.m[3][j];
            AddClipPoint(afClip);
        }
    };
    for (const RxXboxInstanceMesh& mesh : pData->meshes) {
        const std::vector<uint16_t>& i = mesh.indices;
        // Each n is the last corner of a possible triangle, so a mesh of fewer than three indices
        // gives none. A list takes n = 2, 5, 8 and so on; a strip or fan takes every n. Strip
        // winding is ignored, as only the extent matters.
        for (size_t n = 2; n < i.size() && !m_bWholeViewport; ++n) {
            if (nPrimitive == Platform::Primitive::TRIANGLE_LIST && n % 3 == 2)
                addTriangle(i[n - 2], i[n - 1], i[n]);
            else if (nPrimitive == Platform::Primitive::TRIANGLE_STRIP)
                addTriangle(i[n - 2], i[n - 1], i[n]);
            else if (nPrimitive == Platform::Primitive::TRIANGLE_FAN)
                addTriangle(i[0], i[n - 1], i[n]);
        }
    }
}

void TShaderLightScissor::AddClipPoint(const float (&afClip)[4])
{
    // A corner at or behind the eye's plane has no place on the screen: its triangle may reach
    // any pixel.
    if (!(afClip[3] > 0.0f)) {
        CoverViewport();
        return;
    }
    // Maps clip x / w from -1..1 across the viewport: at nX 0 and width 640, a value of 0 lands on
    // 320. The y below is flipped, since clip y points up and screen y down.
    const float fX = static_cast<float>(m_Viewport.nX) + (afClip[0] / afClip[3] + 1.0f) * 0.5f * static_cast<float>(m_Viewport.nWidth);
    const float fY = static_cast<float>(m_Viewport.nY) + (1.0f - afClip[1] / afClip[3]) * 0.5f * static_cast<float>(m_Viewport.nHeight);
    // A tiny positive w can overflow the division, and an infinite or NaN bound could not be
    // turned into pixels.
    if (!std::isfinite(fX) || !std::isfinite(fY)) {
        CoverViewport();
        return;
    }
    if (!m_bAny) {
        m_fLeft = m_fRight = fX;
        m_fTop = m_fBottom = fY;
        m_bAny = true;
        return;
    }
    m_fLeft = std::min(m_fLeft, fX);
    m_fRight = std::max(m_fRight, fX);
    m_fTop = std::min(m_fTop, fY);
    m_fBottom = std::max(m_fBottom, fY);
}

bool TShaderLightScissor::GetRect(Platform::DeviceRect& rect) const
{
    const float fViewLeft = static_cast<float>(m_Viewport.nX);
    const float fViewTop = static_cast<float>(m_Viewport.nY);
    const float fViewRight = fViewLeft + static_cast<float>(m_Viewport.nWidth);
    const float fViewBottom = fViewTop + static_cast<float>(m_Viewport.nHeight);
    // Tested before m_bAny, because the viewport may be covered without a single point having been
    // added.
    if (m_bWholeViewport) {
        rect = {m_Viewport.nX, m_Viewport.nY, m_Viewport.nWidth, m_Viewport.nHeight};
        return true;
    }
    if (!m_bAny)
        return false;
    // Rounds outwards after the extra pixel, then clamps: a left of 100.4 gives 99 and a right of
    // 200.2 gives 202, so the width is 103. The clamp also keeps the values from being negative
    // when they are cast to unsigned below.
    const float fLeft = std::max(fViewLeft, std::floor(m_fLeft - EDGE_PIXELS));
    const float fTop = std::max(fViewTop, std::floor(m_fTop - EDGE_PIXELS));
    const float fRight = std::min(fViewRight, std::ceil(m_fRight + EDGE_PIXELS));
    const float fBottom = std::min(fViewBottom, std::ceil(m_fBottom + EDGE_PIXELS));
    // Lit triangles all beside the viewport change none of its pixels.
    if (!(fLeft < fRight && fTop < fBottom))
        return false;
    rect = {static_cast<uint32_t>(fLeft), static_cast<uint32_t>(fTop), static_cast<uint32_t>(fRight - fLeft),
            static_cast<uint32_t>(fBottom - fTop)};
    return true;
}
