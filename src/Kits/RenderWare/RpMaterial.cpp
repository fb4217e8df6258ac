/*
 * Creates, shares and reads materials, which live in one plugin registry and are counted by
 * reference. A new material starts with one reference, owned by whoever created or read it, and in
 * turn holds one reference to its texture. Reading goes through the struct, then the texture chunk
 * if the struct announces one, then the plugins' data and last the rights callback; a failure on
 * the way drops the material with all it has gathered.
 */
#include "Kits/RenderWare/RpMaterial.h"

#include "Kits/RenderWare/RwPluginObject.h"
#include "Kits/RenderWare/RwPluginStream.h"
#include "Kits/RenderWare/RwStream.h"

namespace {

RwPluginRegistry g_MaterialRegistry("materials", sizeof(RpMaterial));

// A material's struct as files hold it; shorter structs leave the later fields zero.
struct StreamMaterial {
    // Read to keep the layout, but not carried over into the material.
    int32_t nFlags;
    RwRGBA color;
    int32_t nUnused;
    int32_t nTextured;
    RwSurfaceProperties surfaceProps;
};
// The struct is filled straight from the file's bytes, so padding or a changed member type would
// shift the fields: 4 + 4 + 4 + 4 + 12 = 28.
static_assert(sizeof(StreamMaterial) == 28);

} // namespace

RpMaterial* RpMaterialCreate() { return _rwPluginObjectCreate<RpMaterial>(g_MaterialRegistry); }

bool RpMaterialDestroy(RpMaterial* pMaterial)
{
    // With two holders the count goes from 2 to 1 and the material stays; the next call brings it
    // to 0 and frees it. True is answered either way, so it does not tell whether the material is
    // gone.
    if (--pMaterial->refCount > 0)
        return true;
    // Setting NULL drops the material's texture reference while the material still exists.
    RpMaterialSetTexture(pMaterial, nullptr);
    _rwPluginObjectDestroy(g_MaterialRegistry, pMaterial);
    return true;
}

RpMaterial* RpMaterialAddRef(RpMaterial* pMaterial)
{
    ++pMaterial->refCount;
    return pMaterial;
}

RpMaterial* RpMaterialSetTexture(RpMaterial* pMaterial, RwTexture* pTexture)
{
    // The new reference is taken before the old one is dropped. If the same texture is set again
    // and this material is its last holder, the other order would destroy it before it is stored.
    if (pTexture != nullptr)
        RwTextureAddRef(pTexture);
    if (pMaterial->texture != nullptr)
        RwTextureDestroy(pMaterial->texture);
    pMaterial->texture = pTexture;
    return pMaterial;
}

RwTexture* RpMaterialGetTexture(const RpMaterial* pMaterial) { return pMaterial->texture; }

RpMaterial* RpMaterialStreamRead(RwStream* pStream)
{
    RwStreamChunkScope chunk(pStream);
    StreamMaterial record;
    if (!_rwStreamReadStruct(pStream, &record, sizeof(record), nullptr)) {
        _rwStreamReportBadData(pStream, "RpMaterialStreamRead", "no material struct");
        return nullptr;
    }
    RpMaterial* pMaterial = RpMaterialCreate();
    if (pMaterial == nullptr)
        return nullptr;
    pMaterial->color = record.color;
    pMaterial->surfaceProps = record.surfaceProps;
    bool bRead = true;
    if (record.nTextured != 0) {
        // The struct has promised a texture, so a material without the chunk is bad data, not an
        // untextured material.
        if (!RwStreamFindChunk(pStream, rwID_TEXTURE, nullptr, nullptr)) {
            _rwStreamReportBadData(pStream, "RpMaterialStreamRead", "no texture chunk in a textured material");
            bRead = false;
        } else {
            bool bMissing;
            RwTexture* pTexture = RwTextureStreamRead(pStream, &bMissing);
            // A texture that is merely reported missing does not fail the read: the material goes
            // on with a NULL texture. No texture and no such report means bad data.
            bRead = pTexture != nullptr || bMissing;
            if (pTexture != nullptr) {
                RpMaterialSetTexture(pMaterial, pTexture);
                // RpMaterialSetTexture took a reference of its own, so the one from the read is
                // dropped here; otherwise the texture would outlive its materials.
                RwTextureDestroy(pTexture);
            }
        }
    }
    // Filled while the data chunks are read and used only after they all succeeded, so the rights
    // callback meets a material whose plugin data is complete.
    RwRightsRecord rights;
    if (!bRead || !_rwPluginRegistryReadDataChunks(g_MaterialRegistry, pStream, pMaterial, &rights) ||
        !_rwPluginRegistryInvokeRights(g_MaterialRegistry, rights, pMaterial) || !chunk.Leave()) {
        // The material still has its single first reference, so this frees it along with a texture
        // already set.
        RpMaterialDestroy(pMaterial);
        return nullptr;
    }
    return pMaterial;
}

int32_t RpMaterialRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                                 RwPluginObjectDestructor pDestructor, RwPluginObjectCopy pCopy)
{
    return _rwPluginRegistryAddPlugin(g_MaterialRegistry, "RpMaterialRegisterPlugin", nSize, nPluginID, pConstructor,
                                      pDestructor, pCopy);
}

int32_t RpMaterialRegisterPluginStream(uint32_t nPluginID, RwPluginDataChunkReadCallBack pRead,
                                       RwPluginDataChunkWriteCallBack pWrite, RwPluginDataChunkGetSizeCallBack pGetSize)
{
    return _rwPluginRegistryAddPluginStream(g_MaterialRegistry, "RpMaterialRegisterPluginStream", nPluginID, pRead,
                                            pWrite, pGetSize);
}

int32_t RpMaterialSetStreamRightsCallBack(uint32_t nPluginID, RwPluginDataChunkRightsCallBack pRights)
{
    return _rwPluginRegistryAddPlgnStrmRightsCB(g_MaterialRegistry, "RpMaterialSetStreamRightsCallBack", nPluginID,
                                                pRights);
}

const RwPluginRegistry& _rpMaterialGetPluginRegistry() { return g_MaterialRegistry; }
