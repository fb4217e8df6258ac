#pragma once
// The kit's colours: four floats, each channel in 0..1, or four bytes.
#include <cstdint>

struct RwRGBAReal {
    float red;
    float green;
    float blue;
    float alpha;
};

struct RwRGBA {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;
};

// Each channel as value x 255 + 0.5, truncated; values outside 0..1 count as their nearest end.
inline RwRGBA* RwRGBAFromRwRGBAReal(RwRGBA* pOut, const RwRGBAReal* pIn)
{
    auto channel = [](float f) {
        const float fClamped = f > 1.0f ? 1.0f : (f > 0.0f ? f : 0.0f);
        return static_cast<uint8_t>(fClamped * 255.0f + 0.5f);
    };
    *pOut = {channel(pIn->red), channel(pIn->green), channel(pIn->blue), channel(pIn->alpha)};
    return pOut;
}
