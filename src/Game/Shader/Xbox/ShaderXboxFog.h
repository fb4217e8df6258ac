#pragma once
// The level's fog and fade settings as the shader pipeline keeps them. The fog start, end and
// density and the near and far fog colours shape the fog that the depth pass writes into the fog
// texture (the far colour also clears it); the fade colour and factor are only stored. The level
// sets them when its settings are applied and whenever one changes; they take effect at the next
// depth draw or clear, and live for the whole run.
#include "Kits/RenderWare/RwColor.h"

void ShaderSetFogStart(float fStart);
void ShaderSetFogEnd(float fEnd);
void ShaderSetFogDensity(float fDensity);
void ShaderSetFogNearColor(float r, float g, float b, float a);
void ShaderSetFogFarColor(float r, float g, float b, float a);
void ShaderSetFadeColor(float r, float g, float b, float a);
// A factor outside 0..1 asserts and is stored all the same.
void ShaderSetFadeFactor(float fFactor);

float ShaderGetFogStart();
float ShaderGetFogEnd();
float ShaderGetFogDensity();
const RwRGBAReal& ShaderGetFogNearColor();
const RwRGBAReal& ShaderGetFogFarColor();
const RwRGBAReal& ShaderGetFadeColor();
float ShaderGetFadeFactor();
