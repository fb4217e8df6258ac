/*
 * Keeps the video standard and flags for the whole process.
 */
#include "Platform/System/VideoStandard.h"

namespace Platform {

namespace {
uint32_t g_nVideoStandard = VIDEO_STANDARD_NTSC_M;
uint32_t g_nVideoFlags = 0;
}

uint32_t GetVideoStandard() { return g_nVideoStandard; }

uint32_t GetVideoFlags() { return g_nVideoFlags; }

// Replaces both values: nFlags of 0 clears a VIDEO_FLAG_PAL_60HZ set earlier.
void SetVideoStandard(uint32_t nStandard, uint32_t nFlags)
{
    g_nVideoStandard = nStandard;
    g_nVideoFlags = nFlags;
}

} // namespace Platform
