/*
 * Keeps the fog and fade settings in file-level variables and sends nothing to the device itself.
 * SetDepthStates reads the fog values each time the depth effect is set, and ShaderClearFogTexture
 * reads the far colour at each clear.
 */
#include "Game/Shader/Xbox/ShaderXboxFog.h"

#include "TAV/Core/Assert.h"

namespace {

float s_fFogStart = 0.01f;
float s_fFogEnd = 100.0f;
float s_fFogDensity = 0.05f;
RwRGBAReal s_FogNearColor = {1.0f, 1.0f, 1.0f, 1.0f};
RwRGBAReal s_FogFarColor = {1.0f, 1.0f, 1.0f, 1.0f};
RwRGBAReal s_FadeColor = {0.0f, 0.0f, 0.0f, 0.0f};
float s_fFadeFactor = 0.0f;

} // namespace

void ShaderSetFogStart(float fStart) { s_fFogStart = fStart; }
void ShaderSetFogEnd(float fEnd) { s_fFogEnd = fEnd; }
void ShaderSetFogDensity(float fDensity) { s_fFogDensity = fDensity; }
void ShaderSetFogNearColor(float r, float g, float b, float a) { s_FogNearColor = {r, g, b, a}; }
void ShaderSetFogFarColor(float r, float g, float b, float a) { s_FogFarColor = {r, g, b, a}; }
void ShaderSetFadeColor(float r, float g, float b, float a) { s_FadeColor = {r, g, b, a}; }

void ShaderSetFadeFactor(float fFactor)
{
    TAV_ASSERT(fFactor >= 0.0f);
    TAV_ASSERT(fFactor <= 1.0f);
    s_fFadeFactor = fFactor;
}

float ShaderGetFogStart() { return s_fFogStart; }
float ShaderGetFogEnd() { return s_fFogEnd; }
float ShaderGetFogDensity() { return s_fFogDensity; }
// Returns a reference, so a later set shows through it. SetDepthStates passes the address of red
// as one four-float register, which needs red, green, blue and alpha to lie in that order.
const RwRGBAReal& ShaderGetFogNearColor() { return s_FogNearColor; }
const RwRGBAReal& ShaderGetFogFarColor() { return s_FogFarColor; }
const RwRGBAReal& ShaderGetFadeColor() { return s_FadeColor; }
float ShaderGetFadeFactor() { return s_fFadeFactor; }
