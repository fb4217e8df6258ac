/*
 * Attaches the shader plug-in to the kit and keeps its data in materials and atomics. The kit
 * calls the construct, destruct and copy functions as objects come and go, and these keep the
 * texture references balanced; the public setters and getters reach the same data through one
 * checked lookup. Offsets are asked of the kit's registries at each use instead of being stored
 * here. Atomics carry only a pointer that is neither owned nor streamed.
 */
#include "Game/Shader/Shader.h"

#include "Game/Shader/ShaderMaterialStream.h"
#include "Game/Shader/ShaderPluginData.h"
#include "Game/Shader/Xbox/ShaderXbox.h"
#include "Game/Shader/Xbox/ShaderXboxSkin.h"
#include "Kits/RenderWare/RwAssert.h"
#include "Kits/RenderWare/RwEngine.h"
#include "Kits/RenderWare/RxPipeline.h"

namespace {

// The material's data; NULL (the kit says why) without a material or before the plug-in is
// attached, when there is no data to touch.
RpShaderMaterialData* MaterialData(const char* pFunction, const RpMaterial* material)
{
    const int32_t nOffset = ShaderMaterialOffset();
    if (!RWASSERT(pFunction, material != NULL) || !RWASSERT(pFunction, nOffset >= 0))
        return nullptr;
    // The const is cast away so that getters and setters can share this lookup; the getters only
    // read through the result.
    return ShaderPluginData<RpShaderMaterialData>(const_cast<RpMaterial*>(material), nOffset);
}

// The member pointer selects the normal or the gloss map, so both setters keep the same reference
// rules. The result is the material, or NULL when its data can't be reached.
RpMaterial* SetMap(const char* pFunction, RpMaterial* material, RwTexture* RpShaderMaterialData::*pMap,
                   RwTexture* texture)
{
    RpShaderMaterialData* pData = MaterialData(pFunction, material);
    if (pData == nullptr)
        return nullptr;
    RwTexture*& pStored = pData->*pMap;
    // Setting the stored texture again must stop here: dropping the old reference first could
    // destroy the very texture that is about to be stored.
    if (pStored == texture)
        return material;
    if (pStored != nullptr)
        RwTextureDestroy(pStored);
    pStored = texture;
    if (texture != nullptr)
        RwTextureAddRef(texture);
    return material;
}

// The pointers are cleared as well as released, so a second call on the same data releases nothing
// twice.
void ReleaseMaps(RpShaderMaterialData* pData)
{
    for (RwTexture** ppMap : {&pData->normMap, &pData->glossMap}) {
        if (*ppMap != nullptr)
            RwTextureDestroy(*ppMap);
        *ppMap = nullptr;
    }
}

// A new material starts with no maps, a white specular colour and power 0, so it has no highlight
// until a power is set.
void* ShaderConstruct(void* pObject, int32_t nOffset, int32_t /*nSize*/)
{
    *ShaderPluginData<RpShaderMaterialData>(pObject, nOffset) = {nullptr, nullptr, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f};
    return pObject;
}

void* ShaderDestruct(void* pObject, int32_t nOffset, int32_t /*nSize*/)
{
    ReleaseMaps(ShaderPluginData<RpShaderMaterialData>(pObject, nOffset));
    return pObject;
}

// The destination must already be constructed, because the maps it holds are released before they
// are overwritten.
void* ShaderCopy(void* pDstObject, const void* pSrcObject, int32_t nOffset, int32_t /*nSize*/)
{
    RpShaderMaterialData* pTo = ShaderPluginData<RpShaderMaterialData>(pDstObject, nOffset);
    ReleaseMaps(pTo);
    *pTo = *ShaderPluginData<RpShaderMaterialData>(pSrcObject, nOffset);
    // The structure copy duplicated the pointers only. Each material later releases its maps by
    // itself, so the copy needs references of its own.
    for (RwTexture* pMap : {pTo->normMap, pTo->glossMap})
        if (pMap != nullptr)
            RwTextureAddRef(pMap);
    return pDstObject;
}

// The atomic's word: the scene body that draws it, run-time data that streams never carry.
void* ShaderAtomicConstruct(void* pObject, int32_t nOffset, int32_t /*nSize*/)
{
    *ShaderPluginData<void*>(pObject, nOffset) = nullptr;
    return pObject;
}

// The scene body is not owned by the atomic, so there is nothing to release.
void* ShaderAtomicDestruct(void* pObject, int32_t /*nOffset*/, int32_t /*nSize*/) { return pObject; }

// A copied atomic names the same scene body as its source until another body is stored in it.
void* ShaderAtomicCopy(void* pDstObject, const void* pSrcObject, int32_t nOffset, int32_t /*nSize*/)
{
    *ShaderPluginData<void*>(pDstObject, nOffset) = *ShaderPluginData<void*>(pSrcObject, nOffset);
    return pDstObject;
}

// The stream comes back unmoved, which agrees with the size of 0 reported below.
RwStream* ShaderAtomicStreamRead(RwStream* pStream, int32_t /*nLength*/, void* /*pObject*/, int32_t /*nOffset*/,
                                 int32_t /*nSize*/)
{
    return pStream;
}

RwStream* ShaderAtomicStreamWrite(RwStream* pStream, int32_t /*nLength*/, const void* /*pObject*/,
                                  int32_t /*nOffset*/, int32_t /*nSize*/)
{
    return pStream;
}

int32_t ShaderAtomicStreamGetSize(const void* /*pObject*/, int32_t /*nOffset*/, int32_t /*nSize*/) { return 0; }

// A model file's atomic that gives the plug-in the right to render gets the shader pipeline that
// the record's extra data selects.
bool ShaderAtomicRights(void* object, int32_t /*nOffset*/, int32_t /*nSize*/, uint32_t nExtraData)
{
    auto* atomic = static_cast<RpAtomic*>(object);
    if (!RWASSERT("ShaderAtomicRights", NULL != object) || !RWASSERT("ShaderAtomicRights", NULL != atomic))
        return false;
    RpNormMapAtomicInitialize(atomic, static_cast<RpShaderAtomicPipeline>(nExtraData));
    return true;
}

// The data must be registered first, since the stream functions attach to it by the same
// identifier.
bool ShaderAtomicPluginAttach()
{
    const int32_t nOffset = RpAtomicRegisterPlugin(static_cast<int32_t>(sizeof(void*)), rwID_SHADER,
                                                   ShaderAtomicConstruct, ShaderAtomicDestruct, ShaderAtomicCopy);
    if (nOffset < 0)
        return false;
    // The kit answers with the offset of the data that the functions were attached to, so any
    // other value, a negative one included, counts as failure.
    return RpAtomicRegisterPluginStream(rwID_SHADER, ShaderAtomicStreamRead, ShaderAtomicStreamWrite,
                                        ShaderAtomicStreamGetSize) == nOffset;
}

} // namespace

int32_t ShaderMaterialOffset()
{
    return _rwPluginRegistryGetPluginOffset(_rpMaterialGetPluginRegistry(), rwID_SHADER);
}

int32_t ShaderAtomicOffset() { return RpAtomicGetPluginOffset(rwID_SHADER); }

// The result is the address of the word, not the body itself, so a caller can both read and store
// through it.
void** GetAtomicSceneBody(RpAtomic* atomic)
{
    const int32_t nOffset = ShaderAtomicOffset();
    if (atomic == nullptr || nOffset < 0)
        return nullptr;
    return ShaderPluginData<void*>(atomic, nOffset);
}

// The parts are registered in turn, and a failure returns at once without undoing those before it.
// The material data comes before its stream functions, which refer to it by identifier.
bool RpShaderPluginAttach()
{
    if (RwEngineRegisterPlugin(0, rwID_SHADER, _rpShaderOpen, _rpShaderClose) < 0)
        return false;
    if (RpMaterialRegisterPlugin(static_cast<int32_t>(sizeof(RpShaderMaterialData)), rwID_SHADER, ShaderConstruct,
                                 ShaderDestruct, ShaderCopy) < 0)
        return false;
    if (RpMaterialRegisterPluginStream(rwID_SHADER, NormalMapMaterialStreamRead, ShaderMaterialStreamWrite,
                                       ShaderMaterialStreamGetSize) < 0)
        return false;
    if (!ShaderAtomicPluginAttach())
        return false;
    const int32_t offset = RpAtomicSetStreamRightsCallBack(rwID_SHADER, ShaderAtomicRights);
    RWASSERT("RpShaderPluginAttach", 0 < offset);
    return true;
}

// An atomic without a pipeline set on it answers false, as does one whose pipeline carries another
// plug-in's identifier.
bool RpShaderAtomicIsInitialized(const RpAtomic* atomic)
{
    if (!RWASSERT("RpShaderAtomicIsInitialized", atomic))
        return false;
    const RxPipeline* pPipeline = RpAtomicGetPipeline(atomic);
    return pPipeline != nullptr && pPipeline->pluginId == rwID_SHADER;
}

RpMaterial* RpShaderMaterialSetNormMap(RpMaterial* material, RwTexture* texture)
{
    return SetMap("RpShaderMaterialSetNormMap", material, &RpShaderMaterialData::normMap, texture);
}

RwTexture* RpShaderMaterialGetNormMap(const RpMaterial* material)
{
    const RpShaderMaterialData* pData = MaterialData("RpShaderMaterialGetNormMap", material);
    return pData != nullptr ? pData->normMap : nullptr;
}

RpMaterial* RpShaderMaterialSetGlossMap(RpMaterial* material, RwTexture* texture)
{
    return SetMap("RpShaderMaterialSetGlossMap", material, &RpShaderMaterialData::glossMap, texture);
}

RwTexture* RpShaderMaterialGetGlossMap(const RpMaterial* material)
{
    const RpShaderMaterialData* pData = MaterialData("RpShaderMaterialGetGlossMap", material);
    return pData != nullptr ? pData->glossMap : nullptr;
}

RpMaterial* RpShaderMaterialSetSpecularColor(RpMaterial* material, const RwRGBAReal* c)
{
    RpShaderMaterialData* pData = MaterialData("RpShaderMaterialSetSpecularColor", material);
    // The colour is checked before anything is written, so a refused call leaves the stored colour
    // as it was.
    if (pData == nullptr || !RWASSERT("RpShaderMaterialSetSpecularColor", c != NULL))
        return nullptr;
    // The colour is copied, so the caller's value need not outlive the call.
    pData->specularColor = *c;
    return material;
}

const RwRGBAReal* RpShaderMaterialGetSpecularColor(const RpMaterial* material)
{
    const RpShaderMaterialData* pData = MaterialData("RpShaderMaterialGetSpecularColor", material);
    // This points into the material's own data: it shows later changes of the colour and must not
    // be used once the material is gone.
    return pData != nullptr ? &pData->specularColor : nullptr;
}

RpMaterial* RpShaderMaterialSetSpecularPower(RpMaterial* material, float power)
{
    RpShaderMaterialData* pData = MaterialData("RpShaderMaterialSetSpecularPower", material);
    if (pData == nullptr)
        return nullptr;
    pData->specularPower = power;
    return material;
}

float RpShaderMaterialGetSpecularPower(const RpMaterial* material)
{
    const RpShaderMaterialData* pData = MaterialData("RpShaderMaterialGetSpecularPower", material);
    // A result of 0 can mean either no highlight or that the material's data could not be reached.
    return pData != nullptr ? pData->specularPower : 0.0f;
}
