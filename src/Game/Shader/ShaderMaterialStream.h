#pragma once
// The shader plug-in's material data in model files: a sub-chunk of the material's extension
// that holds a flags word (0x1 normal map, 0x2 gloss map, 0x4 specular), then the normal map's
// and the gloss map's texture chunks when their flags are set, then, with the specular flag, the
// specular colour's red, green and blue and the specular power as reals. The colour's alpha is
// not stored. These are the kit's stream callbacks of the material plug-in.
#include "Kits/RenderWare/RwStream.h"
#include "Kits/RenderWare/RwTexture.h"

#include <cstdint>

enum EShaderMaterialFlags : int32_t {
    SHADER_MATERIAL_NORMAL_MAP = 0x1,
    SHADER_MATERIAL_GLOSS_MAP = 0x2,
    SHADER_MATERIAL_SPECULAR = 0x4,
};

// NULL when the flags, an announced texture chunk or the specular values can't be read inside
// the sub-chunk; a map whose image isn't found stays NULL and the read goes on.
RwStream* NormalMapMaterialStreamRead(RwStream* stream, int32_t binaryLength, void* object, int32_t nOffset,
                                      int32_t nSize);
// NULL when the stream refuses a write.
RwStream* ShaderMaterialStreamWrite(RwStream* stream, int32_t binaryLength, const void* object, int32_t nOffset,
                                    int32_t nSize);
// At least the flags word: every material carries the sub-chunk.
int32_t ShaderMaterialStreamGetSize(const void* object, int32_t nOffset, int32_t nSize);

// Finds the next texture chunk and reads it into *texture. NULL when none is found or its data is
// bad; the stream, with *texture NULL, when the texture's image is missing.
RwStream* ShaderStreamReadTexture(RwStream* stream, RwTexture** texture);
RwStream* ShaderStreamWriteTexture(RwStream* stream, const RwTexture* texture);
// The whole texture chunk, its header included.
int32_t ShaderStreamSizeTexture(const RwTexture* texture);
