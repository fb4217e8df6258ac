/*
 * Turns a light chunk into a light: the fixed struct is read first, since its type is needed to
 * create the light, then the plugins' data. A failure after creation destroys the light again.
 */
#include "Kits/RenderWare/RpLightStream.h"

#include "Kits/RenderWare/RwPluginStream.h"
#include "Kits/RenderWare/RwStream.h"

#include <algorithm>
#include <cmath>

namespace {

struct StreamLight {
    float fRadius;
    float fRed, fGreen, fBlue;
    float fMinusCosAngle;
    uint32_t nTypeAndFlags;
};

} // namespace

RpLight* RpLightStreamRead(RwStream* pStream)
{
    RwStreamChunkScope chunk(pStream);
    StreamLight record;
    if (!_rwStreamReadStruct(pStream, &record, sizeof(record), nullptr))
        return nullptr;
    // For example 0x00800003 gives type 0x80, a point light, and below the flags 3.
    RpLight* pLight = RpLightCreate(static_cast<int32_t>((record.nTypeAndFlags >> 16) & 0xFF));
    if (pLight == nullptr)
        return nullptr;
    const RwRGBAReal color{record.fRed, record.fGreen, record.fBlue, 1.0f};
    RpLightSetRadius(pLight, record.fRadius);
    RpLightSetColor(pLight, &color);
    // Clamped because acos gives NaN outside -1 to 1, which rounding can cause. A stored -0.5
    // becomes acos(0.5), about 1.047 radians.
    RpLightSetConeAngle(pLight, std::acos(std::clamp(-record.fMinusCosAngle, -1.0f, 1.0f)));
    RpLightSetFlags(pLight, record.nTypeAndFlags & 0xFF);
    if (!_rwPluginRegistryReadDataChunks(_rpLightGetPluginRegistry(), pStream, pLight) || !chunk.Leave()) {
        RpLightDestroy(pLight);
        return nullptr;
    }
    return pLight;
}
