#pragma once
// Writes the game's shader data of a material into model files: the sub-chunk 0x00ACDE00 of the
// material's extension with its flags word (0x1 normal map, 0x2 gloss map, 0x4 specular), the
// maps' texture chunks and, with a specular power other than 0, the specular colour's red, green
// and blue and the power. Tools that have no game code (the model writer) describe the data
// here and hand WriteShaderMaterial to ClumpWriteOptions::fnMaterialData.
#include "ChunkWriter.h"

#include "Kits/RenderWare/RwColor.h"
#include "Kits/RenderWare/RwTexture.h"

constexpr uint32_t SHADER_MATERIAL_CHUNK = 0x00ACDE00;

struct ShaderMaterialData {
    const RwTexture* pNormalMap = nullptr; // by name and mask, as a material's texture
    const RwTexture* pGlossMap = nullptr;
    RwRGBAReal specularColor{1.0f, 1.0f, 1.0f, 1.0f}; // alpha is not stored
    float fSpecularPower = 0.0f;                      // 0: no specular, nothing stored
};

void WriteShaderMaterial(ChunkWriter& writer, const ShaderMaterialData& data);
