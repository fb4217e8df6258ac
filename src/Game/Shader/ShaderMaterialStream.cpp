/*
 * Reads, writes and measures the shader plug-in's data of one material: a flags word, then up to
 * two texture chunks, then four specular reals. The three callbacks must agree on the order and on
 * when a part is present, since the flags word alone tells the reader what follows. The texture
 * helpers wrap the kit's texture stream calls and serve both maps. Loaded values reach the
 * material through the RpShaderMaterialSet functions, while writing and measuring look straight at
 * the plug-in data at nOffset.
 */
#include "Game/Shader/ShaderMaterialStream.h"

#include "Game/Shader/Shader.h"
#include "Game/Shader/ShaderPluginData.h"
#include "Kits/RenderWare/RwAssert.h"
#include "Kits/RenderWare/RwTextureStream.h"

namespace {

constexpr int32_t FLAGS_SIZE = 4;
// Four reals of four bytes: red, green, blue and power.
constexpr int32_t SPECULAR_SIZE = 16;

// The material holds the only reference that the read created.
RwStream* ReadMap(RwStream* stream, RpMaterial* material, bool bPresent,
                  RpMaterial* (*pSetMap)(RpMaterial*, RwTexture*))
{
    RwTexture* texture = nullptr;
    if (bPresent && ShaderStreamReadTexture(stream, &texture) == nullptr)
        return nullptr;
    // Also called with NULL, when the flag is clear or the map's image is missing, so the setter
    // must accept it.
    pSetMap(material, texture);
    if (texture != nullptr)
        RwTextureDestroy(texture);
    return stream;
}

} // namespace

RwStream* ShaderStreamReadTexture(RwStream* stream, RwTexture** texture)
{
    if (!RWASSERT("ShaderStreamReadTexture", stream) || !RWASSERT("ShaderStreamReadTexture", texture))
        return nullptr;
    // The search stays inside the plug-in's sub-chunk: a texture chunk beyond it is another's.
    if (!RwStreamFindChunk(stream, rwID_TEXTURE, nullptr, nullptr))
        return nullptr;
    // Tells the two kinds of NULL texture apart: a missing image lets the read go on with the next
    // part, while bad data ends it.
    bool bMissing = false;
    *texture = RwTextureStreamRead(stream, &bMissing);
    if (*texture == nullptr && !bMissing)
        return nullptr;
    return stream;
}

RwStream* ShaderStreamWriteTexture(RwStream* stream, const RwTexture* texture)
{
    if (!RWASSERT("ShaderStreamWriteTexture", stream) || !RWASSERT("ShaderStreamWriteTexture", texture))
        return nullptr;
    return RwTextureStreamWrite(texture, stream);
}

// The kit's size leaves out the chunk header, which is added here because it takes room in the
// sub-chunk too.
int32_t ShaderStreamSizeTexture(const RwTexture* texture)
{
    if (!RWASSERT("ShaderStreamSizeTexture", texture))
        return 0;
    return RwTextureStreamGetSize(texture) + static_cast<int32_t>(rwCHUNKHEADERSIZE);
}

RwStream* NormalMapMaterialStreamRead(RwStream* stream, int32_t binaryLength, void* object, int32_t /*nOffset*/,
                                      int32_t /*nSize*/)
{
    if (!RWASSERT("NormalMapMaterialStreamRead", stream) || !RWASSERT("NormalMapMaterialStreamRead", object))
        return nullptr;
    // Only reports: the result is not used, and the read goes on whatever the length.
    RWASSERT("NormalMapMaterialStreamRead", binaryLength > 0);
    auto* material = static_cast<RpMaterial*>(object);
    int32_t nFlags;
    if (RwStreamReadInt32(stream, &nFlags, sizeof(nFlags)) == nullptr)
        return nullptr;
    // The normal map must be read first, as it is written first. If the gloss map then fails, the
    // normal map already set stays on the material.
    if (ReadMap(stream, material, (nFlags & SHADER_MATERIAL_NORMAL_MAP) != 0, RpShaderMaterialSetNormMap) == nullptr ||
        ReadMap(stream, material, (nFlags & SHADER_MATERIAL_GLOSS_MAP) != 0, RpShaderMaterialSetGlossMap) == nullptr)
        return nullptr;
    // With the flag clear, the material's specular colour and power are left as they were.
    if ((nFlags & SHADER_MATERIAL_SPECULAR) != 0) {
        // Red, green, blue, power. A cut value would leave the highlight half made: the read fails.
        float aValues[4];
        if (RwStreamReadReal(stream, aValues, sizeof(aValues)) == nullptr)
            return nullptr;
        // The alpha is not in the stream, so it becomes 0 on loading.
        const RwRGBAReal color{aValues[0], aValues[1], aValues[2], 0.0f};
        RpShaderMaterialSetSpecularColor(material, &color);
        RpShaderMaterialSetSpecularPower(material, aValues[3]);
    }
    return stream;
}

RwStream* ShaderMaterialStreamWrite(RwStream* stream, int32_t binaryLength, const void* object, int32_t nOffset,
                                    int32_t /*nSize*/)
{
    if (!RWASSERT("ShaderMaterialStreamWrite", stream) || !RWASSERT("ShaderMaterialStreamWrite", object))
        return nullptr;
    RWASSERT("ShaderMaterialStreamWrite", binaryLength > 0);
    const RpShaderMaterialData* pData = ShaderPluginData<RpShaderMaterialData>(object, nOffset);
    // The power alone decides: a specular colour with power 0 is not written and is lost on
    // saving. ShaderMaterialStreamGetSize makes the same test, and the two must change together.
    const bool bSpecular = pData->specularPower != 0.0f;
    const int32_t nFlags = (pData->normMap != nullptr ? SHADER_MATERIAL_NORMAL_MAP : 0) |
                           (pData->glossMap != nullptr ? SHADER_MATERIAL_GLOSS_MAP : 0) |
                           (bSpecular ? SHADER_MATERIAL_SPECULAR : 0);
    if (RwStreamWriteInt32(stream, &nFlags, sizeof(nFlags)) == nullptr)
        return nullptr;
    // Same order as the reader: normal map, then gloss map. An absent map writes nothing, as its
    // flag is clear.
    for (const RwTexture* pMap : {pData->normMap, pData->glossMap})
        if (pMap != nullptr && ShaderStreamWriteTexture(stream, pMap) == nullptr)
            return nullptr;
    if (!bSpecular)
        return stream;
    const float aValues[4] = {pData->specularColor.red, pData->specularColor.green, pData->specularColor.blue,
                              pData->specularPower};
    return RwStreamWriteReal(stream, aValues, sizeof(aValues));
}

// Must return exactly the bytes that ShaderMaterialStreamWrite produces. A material without maps
// or power takes 4; one with power 20 and no maps takes 4 + 16 = 20.
int32_t ShaderMaterialStreamGetSize(const void* object, int32_t nOffset, int32_t /*nSize*/)
{
    if (!RWASSERT("ShaderMaterialStreamGetSize", object))
        return 0;
    const RpShaderMaterialData* pData = ShaderPluginData<RpShaderMaterialData>(object, nOffset);
    int32_t nSize = FLAGS_SIZE;
    for (const RwTexture* pMap : {pData->normMap, pData->glossMap})
        if (pMap != nullptr)
            nSize += ShaderStreamSizeTexture(pMap);
    if (pData->specularPower != 0.0f)
        nSize += SPECULAR_SIZE;
    return nSize;
}
