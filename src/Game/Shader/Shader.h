#pragma once
// The game's shader plug-in of the graphics kit. Every material carries the plug-in's material
// data (normal map, gloss map, specular colour and power), which model files store in the
// material's extension; every atomic carries one word, the scene body that draws it; and the
// engine's start and stop bring the shader pipelines up and down. One identifier names all of
// them, and the right to render through which a model file asks for the shader pipeline.
#include "Kits/RenderWare/RpAtomic.h"
#include "Kits/RenderWare/RpMaterial.h"
#include "Kits/RenderWare/RwColor.h"
#include "Kits/RenderWare/RwTexture.h"

#include <cstdint>

// The game's vendor number 0xACDE, plug-in 0.
constexpr uint32_t rwID_SHADER = 0x00ACDE00;

struct RpShaderMaterialData {
    RwTexture* normMap;        // the material holds one reference
    RwTexture* glossMap;       // the material holds one reference
    RwRGBAReal specularColor;  // the pipeline uses red, green and blue
    float specularPower;       // 0.0: no specular highlight
};

// Where the plug-ins' data lies in materials and atomics, as the running kit's registries say:
// -1 until the plug-in is attached, and again once RwEngineTerm has forgotten every plug-in, so
// that a kit started again without it never reads the old place.
int32_t ShaderMaterialOffset();
int32_t ShaderAtomicOffset();

// Registers the engine, material and atomic plug-ins, the material's stream data and the
// atomic's right to render; false at the first registration that the kit refuses. Must run
// between RwEngineInit and RwEngineOpen.
bool RpShaderPluginAttach();

// The atomic's word: the scene body that draws the atomic through a render callback of its own,
// NULL until a body stores itself. NULL (no word) before the plug-in is attached.
void** GetAtomicSceneBody(RpAtomic* atomic);

// True when the atomic draws through one of the plug-in's pipelines.
bool RpShaderAtomicIsInitialized(const RpAtomic* atomic);

// Setting a map holds a reference to the new texture (none for NULL) and drops the old one's;
// setting the map already stored changes nothing. Getters add no reference.
RpMaterial* RpShaderMaterialSetNormMap(RpMaterial* material, RwTexture* texture);
RwTexture* RpShaderMaterialGetNormMap(const RpMaterial* material);
RpMaterial* RpShaderMaterialSetGlossMap(RpMaterial* material, RwTexture* texture);
RwTexture* RpShaderMaterialGetGlossMap(const RpMaterial* material);
RpMaterial* RpShaderMaterialSetSpecularColor(RpMaterial* material, const RwRGBAReal* c);
// The material's own colour; NULL without a material.
const RwRGBAReal* RpShaderMaterialGetSpecularColor(const RpMaterial* material);
RpMaterial* RpShaderMaterialSetSpecularPower(RpMaterial* material, float power);
float RpShaderMaterialGetSpecularPower(const RpMaterial* material);
