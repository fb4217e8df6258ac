#include "Game/Shader/Xbox/ShaderXboxGlow.h"

#include <algorithm>

namespace {

bool s_bGlowEnabled = false;
int32_t s_nGlowIntensity = 0;

// An intensity outside 0..255 counts as its nearest end, so that no channel spills into another.
uint32_t GlowChannel(float fFactor)
{
    return static_cast<uint32_t>(static_cast<float>(std::clamp(s_nGlowIntensity, 0, 255)) * fFactor);
}

} // namespace

void ShaderBeginGlow() { s_bGlowEnabled = true; }
void ShaderEndGlow() { s_bGlowEnabled = false; }
void ShaderSetGlowIntensity(int32_t nIntensity) { s_nGlowIntensity = nIntensity; }
bool ShaderIsGlowEnabled() { return s_bGlowEnabled; }

uint32_t ShaderGetGlowColor()
{
    return 0x80000000u | GlowChannel(0.5f) << 16 | GlowChannel(0.3f) << 8 | GlowChannel(0.8f);
}
