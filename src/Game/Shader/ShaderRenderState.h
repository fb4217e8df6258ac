#pragma once
// The shader pipelines' view of the frame: the rendering mode says which pass the level renderer
// is drawing, and the shader render-state table holds the four-float values that it sets before
// a lighting pass (the light's position and reciprocal radius, its colour and specular colour)
// and that the pipeline sends to the vertex shaders. Both live for the whole run.
#include "Kits/RenderWare/RwVector.h"

#include <cstdint>

enum RpShaderRenderingMode : int32_t {
    eShaderRenderingMode_Disabled = 0,   // plain pass: models that don't use the shaders
    eShaderRenderingMode_Depth = 1,      // depth-and-fog pass of the shaded models
    eShaderRenderingMode_Base = 2,       // base colour pass of the shaded models
    eShaderRenderingMode_PointLight = 3, // one additive pass per visible point light
};

enum RpShaderRS : uint32_t {
    eShaderRS_Reserved = 0,
    eShaderRS_LightPosition = 1,  // x, y, z, 1/radius
    eShaderRS_LightColor = 2,     // r, g, b, a
    eShaderRS_LightSpecColor = 3, // r, g, b, a
    eShaderRS_Last = 4,
};

// Initially the base pass.
bool RpShaderSetRenderingMode(RpShaderRenderingMode mode);
RpShaderRenderingMode RpShaderGetRenderingMode();

// Each entry holds four floats, zero at start. An index outside the table asserts and answers
// false without touching it.
bool RpShaderSetRS(RpShaderRS aRS, const float* pValues);
// Stores x, y, z and 1.0.
bool RpShaderSetRSV3d(RpShaderRS aRS, const RwV3d* pValue);
bool RpShaderGetRS(RpShaderRS aRS, float* pValues);
// Copies x, y and z out.
bool RpShaderGetRSV3d(RpShaderRS aRS, RwV3d* pValue);
