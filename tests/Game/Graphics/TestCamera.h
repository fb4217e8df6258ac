#pragma once
// The camera of the drawing tests that set the device's transforms themselves: at the origin
// looking down +z, 60 degrees wide, as a scene camera would set it.
#include "Game/Graphics/Graphics.h"

#include <cmath>

namespace TestSupport {

inline void SetTestCamera()
{
    Platform::DeviceMatrix view{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    const float fNear = 0.1f;
    const float fFar = 100.0f;
    const float fYScale = 1.0f / std::tan(0.5236f);
    const float fXScale = fYScale * 480.0f / 720.0f;
    const float fQ = fFar / (fFar - fNear);
    Platform::DeviceMatrix projection{
        {{fXScale, 0, 0, 0}, {0, fYScale, 0, 0}, {0, 0, fQ, 1}, {0, 0, -fQ * fNear, 0}}};
    GraphicsSetTransform(Platform::Transform::VIEW, &view);
    GraphicsSetTransform(Platform::Transform::PROJECTION, &projection);
}

} // namespace TestSupport
