#pragma once
// The console's video standard and video flags, which choose the display's refresh rate.
// NTSC unless configured otherwise.
#include <cstdint>

namespace Platform {

constexpr uint32_t VIDEO_STANDARD_NTSC_M = 1;
constexpr uint32_t VIDEO_STANDARD_NTSC_J = 2;
constexpr uint32_t VIDEO_STANDARD_PAL_I = 3;

// The set-up option of a PAL console that runs its display at 60 Hz.
constexpr uint32_t VIDEO_FLAG_PAL_60HZ = 0x40;

uint32_t GetVideoStandard();
uint32_t GetVideoFlags();
void SetVideoStandard(uint32_t nStandard, uint32_t nFlags);

} // namespace Platform
