#pragma once
// Conversions of a float mix (nominal range -1..1) into what the sound device plays.
#include <cstdint>
#include <span>

namespace Platform {

// Clips every value into -1..1 in place; NaN becomes -1.
void ClipToUnit(std::span<float> samples);

// Clips and scales to 16-bit samples, rounded to nearest; writes min(sizes) values.
void ConvertToS16(std::span<const float> samples, std::span<int16_t> out);

} // namespace Platform
