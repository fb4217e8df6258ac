#include "Platform/Audio/PcmConvert.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
// fmax/fmin answer the number when one side is NaN, so NaN lands on -1 rather than in a cast.
float Clip(float f) { return std::fmin(std::fmax(f, -1.0f), 1.0f); }
} // namespace

void ClipToUnit(std::span<float> samples)
{
    for (float& f : samples)
        f = Clip(f);
}

void ConvertToS16(std::span<const float> samples, std::span<int16_t> out)
{
    size_t nCount = std::min(samples.size(), out.size());
    for (size_t i = 0; i < nCount; ++i)
        out[i] = static_cast<int16_t>(std::lrint(Clip(samples[i]) * 32767.0f));
}

} // namespace Platform
