#pragma once
// The glow of a scene body: while the body draws its glowing copies it sets the glow flag, and
// the shader pipeline then draws each shaded atomic once more in the plain pass, drowned in a
// dense fog of the glow colour and added onto the frame; the depth pass meanwhile leaves the
// depth buffer as it is. The intensity (0..255) sets the glow colour.
#include <cstdint>

void ShaderBeginGlow();
void ShaderEndGlow();
void ShaderSetGlowIntensity(int32_t nIntensity);

bool ShaderIsGlowEnabled();
// 0x80RRGGBB with red, green and blue the intensity times 0.5, 0.3 and 0.8.
uint32_t ShaderGetGlowColor();
