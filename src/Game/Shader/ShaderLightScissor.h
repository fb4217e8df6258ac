#pragma once
// TShaderLightScissor: the pixels a point light's pass can change. The light effects fade the
// light per vertex, to nothing at the light's sphere and beyond; a triangle whose corners all lie
// outside the sphere therefore adds nothing to the frame, while one with a corner inside may add
// light anywhere over its surface. The rectangle bounds, on the current viewport, the triangles
// of the atomics added that have a corner inside the sphere, as the device's current view and
// projection place them. What cannot be bounded (a skinned pose, a corner behind the eye, lines
// or points) widens it to the whole viewport. One scissor may serve light after light (Begin),
// keeping its working memory.
#include "Kits/RenderWare/RpAtomic.h"
#include "Platform/Device/Device.h"

#include <vector>

class TShaderLightScissor {
public:
    // Starts an empty rectangle for the light, as the light effects read it (its centre and one
    // over its radius), under the device's current transforms and viewport.
    void Begin(const RwV3d& vCentre, float fInverseRadius);

    // Widens the rectangle by the atomic's triangles that the light reaches.
    void AddAtomic(RpAtomic* pAtomic);
    // False when the light reaches no triangle: its pass would leave every pixel as it is.
    bool GetRect(Platform::DeviceRect& rect) const;

private:
    void AddClipPoint(const float (&afClip)[4]);
    void CoverViewport() { m_bWholeViewport = true; }

    RwV3d m_vCentre{};
    float m_fInverseRadius = 0.0f;
    Platform::DeviceMatrix m_ViewProjection{};
    Platform::DeviceViewport m_Viewport{};
    // An atomic's corners in the world, and whether the light reaches each.
    std::vector<RwV3d> m_World;
    std::vector<bool> m_Lit;
    bool m_bWholeViewport = false;
    bool m_bAny = false;
    float m_fLeft = 0.0f, m_fTop = 0.0f, m_fRight = 0.0f, m_fBottom = 0.0f;
};
