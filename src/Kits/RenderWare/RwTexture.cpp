/*
 * Creates, shares and releases textures, and resolves the texture names met in model files.
 * FindOrLoad asks the current dictionary first and otherwise the read callback or the default
 * loader, adding what it loaded to that dictionary; RwTextureRead and RwTextureStreamRead both
 * build on it. A reference handed out is given back with RwTextureDestroy, and the last one frees
 * the image, the device copy and the object.
 */
#include "Kits/RenderWare/RwTexture.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwImagePath.h"
#include "Kits/RenderWare/RwPluginObject.h"
#include "Kits/RenderWare/RwPluginStream.h"
#include "Kits/RenderWare/RwStream.h"
#include "Kits/RenderWare/RwString.h"
#include "Kits/RenderWare/RwTexDictionary.h"
#include "Kits/RenderWare/RwTextureDefaultRead.h"
#include "Kits/RenderWare/RwTextureMipmap.h"
#include "Kits/RenderWare/RwXboxTextureState.h"

namespace {

RwPluginRegistry g_TextureRegistry("textures", sizeof(RwTexture));
// Null selects _rwTextureDefaultRead.
RwTextureCallBackRead g_pReadCallBack = nullptr;

constexpr uint32_t NAME_BUFFER = 128;
// Filter modes from 3 to 6 ask for mip levels; MipmapSwitches tests the range with both ends
// included.
constexpr uint32_t FILTER_MIPMAPPED_FIRST = 3;
constexpr uint32_t FILTER_MIPMAPPED_LAST = 6;
constexpr uint32_t FLAG_NO_AUTO_MIPMAP = 0x10000;

// The texture of the name and whether this call made it.
RwTexture* FindOrLoad(const char* pName, const char* pMask, bool* pCreated)
{
    *pCreated = false;
    // The name alone decides a match; the mask is used just for loading. A found texture gains a
    // reference, so the caller owns one whether it was found or loaded.
    RwTexDictionary* pDict = RwTexDictionaryGetCurrent();
    if (pDict != nullptr)
        if (RwTexture* pTexture = RwTexDictionaryFindNamedTexture(pDict, pName))
            return RwTextureAddRef(pTexture);
    RwTexture* pTexture = (g_pReadCallBack != nullptr ? g_pReadCallBack : _rwTextureDefaultRead)(pName, pMask);
    if (pTexture == nullptr)
        return nullptr;
    *pCreated = true;
    // The dictionary adds its own reference, so a new texture goes from 1 to 2 and the caller
    // still has one to drop.
    if (pDict != nullptr)
        RwTexDictionaryAddTexture(pDict, pTexture);
    return pTexture;
}

// Sets the mip-map switches for one texture read and restores them when it ends.
class MipmapSwitches {
public:
    // The old settings are saved in the initializer list, before the body changes them. For nWord
    // 0x11106, filter 6 turns mip-mapping on and the set bit 0x10000 turns automatic levels off.
    explicit MipmapSwitches(uint32_t nWord)
        : m_bMipmapping(RwTextureGetMipmapping()), m_bAutoMipmapping(RwTextureGetAutoMipmapping())
    {
        const uint32_t nFilter = nWord & 0xFF;
        RwTextureSetMipmapping(nFilter >= FILTER_MIPMAPPED_FIRST && nFilter <= FILTER_MIPMAPPED_LAST);
        RwTextureSetAutoMipmapping((nWord & FLAG_NO_AUTO_MIPMAP) == 0);
    }
    ~MipmapSwitches()
    {
        RwTextureSetMipmapping(m_bMipmapping);
        RwTextureSetAutoMipmapping(m_bAutoMipmapping);
    }
    // A copy would restore the switches a second time, perhaps over newer settings.
    MipmapSwitches(const MipmapSwitches&) = delete;
    MipmapSwitches& operator=(const MipmapSwitches&) = delete;

private:
    bool m_bMipmapping;
    bool m_bAutoMipmapping;
};

} // namespace

RwTexture* RwTextureCreate(RwImage* pImage)
{
    RwTexture* pTexture = _rwPluginObjectCreate<RwTexture>(g_TextureRegistry);
    if (pTexture == nullptr) {
        // The image belongs to this function even on failure, so the caller must not destroy it
        // afterwards.
        RwImageDestroy(pImage);
        return nullptr;
    }
    pTexture->image = pImage;
    return pTexture;
}

bool RwTextureDestroy(RwTexture* pTexture)
{
    if (--pTexture->refCount > 0)
        return true;
    if (pTexture->image != nullptr)
        RwImageDestroy(pTexture->image);
    // Image and device copy are reached through pTexture, so the object itself goes last.
    _rwTextureReleaseDeviceTexture(pTexture);
    _rwPluginObjectDestroy(g_TextureRegistry, pTexture);
    return true;
}

RwTexture* RwTextureAddRef(RwTexture* pTexture)
{
    ++pTexture->refCount;
    return pTexture;
}

RwTexture* RwTextureSetName(RwTexture* pTexture, const char* pName)
{
    rwstrcpy(pTexture->name, sizeof(pTexture->name), pName);
    return pTexture;
}

RwTexture* RwTextureSetMaskName(RwTexture* pTexture, const char* pMask)
{
    rwstrcpy(pTexture->mask, sizeof(pTexture->mask), pMask);
    return pTexture;
}

const char* RwTextureGetName(const RwTexture* pTexture) { return pTexture->name; }

const char* RwTextureGetMaskName(const RwTexture* pTexture) { return pTexture->mask; }

// The three getters take the packed word apart: 0x1106 gives filter 6, u addressing 1 and v
// addressing 1.
uint32_t RwTextureGetFilterMode(const RwTexture* pTexture) { return pTexture->filterAddressing & 0xFF; }

uint32_t RwTextureGetAddressingU(const RwTexture* pTexture) { return (pTexture->filterAddressing >> 8) & 0xF; }

uint32_t RwTextureGetAddressingV(const RwTexture* pTexture) { return (pTexture->filterAddressing >> 12) & 0xF; }

// Passing null brings back the default loader.
bool RwTextureSetReadCallBack(RwTextureCallBackRead pCallBack)
{
    g_pReadCallBack = pCallBack;
    return true;
}

RwTextureCallBackRead RwTextureGetReadCallBack() { return g_pReadCallBack; }

RwTexture* RwTextureRead(const char* pName, const char* pMask)
{
    bool bCreated;
    return FindOrLoad(pName, pMask, &bCreated);
}

RwTexture* RwTextureStreamRead(RwStream* pStream, bool* pMissing)
{
    *pMissing = false;
    RwStreamChunkScope chunk(pStream);
    uint32_t nWord = 0;
    uint32_t nLength;
    if (!RwStreamFindChunk(pStream, rwID_STRUCT, &nLength, nullptr)) {
        _rwStreamReportBadData(pStream, "RwTextureStreamRead", "no texture struct");
        return nullptr;
    }
    // A longer struct would overrun nWord. A shorter one is accepted, and the bytes it lacks stay
    // 0.
    if (nLength > sizeof(nWord)) {
        _rwStreamReportBadData(pStream, "RwTextureStreamRead", "a texture struct of %u bytes", nLength);
        return nullptr;
    }
    if (RwStreamRead(pStream, &nWord, nLength) != nLength)
        return nullptr;
    char sName[NAME_BUFFER];
    char sMask[NAME_BUFFER];
    if (_rwStringStreamFindAndRead(sName, sizeof(sName), pStream) == nullptr ||
        _rwStringStreamFindAndRead(sMask, sizeof(sMask), pStream) == nullptr)
        return nullptr;

    bool bCreated;
    RwTexture* pTexture;
    {
        // The enclosing block ends the life of the switches right after loading, so the plug-in
        // readers below run with the previous settings.
        const MipmapSwitches switches(nWord);
        pTexture = FindOrLoad(sName, sMask, &bCreated);
    }
    if (pTexture == nullptr) {
        // A texture that cannot be found leaves the material untextured; its extension is passed over.
        // A designer learns which file the model wanted where; an image that is there but cannot be
        // read has had its reader's line.
        if (g_pReadCallBack == nullptr && !_rwImageExistsAlongPath(sName))
            RwDebugSendMessage(rwDEBUGMESSAGE, "RwTextureStreamRead",
                               "%s: the texture \"%s\" is not in the current texture dictionary, and there is no "
                               "image %s",
                               pStream->name.c_str(), sName, _rwImageSearchText(sName).c_str());
        *pMissing = chunk.Leave();
        // If the chunk could not be left, *pMissing is false, which tells the caller of bad data
        // and not of a missing texture.
        return nullptr;
    }
    // A texture found in the dictionary may be shared, so it keeps its own filter and addressing.
    if (bCreated) {
        uint32_t nFilterAddressing = nWord & 0xFFFF;
        // A v addressing of 0 takes over the u addressing: 0x0106 becomes 0x1106.
        if ((nFilterAddressing & 0xF000) == 0)
            nFilterAddressing |= (nFilterAddressing & 0x0F00) << 4;
        pTexture->filterAddressing = nFilterAddressing;
    }
    // Plug-in data is read into found textures too. On failure just this call's reference is
    // dropped; a dictionary that holds the texture keeps it.
    if (!_rwPluginRegistryReadDataChunks(g_TextureRegistry, pStream, pTexture) || !chunk.Leave()) {
        RwTextureDestroy(pTexture);
        return nullptr;
    }
    return pTexture;
}

int32_t RwTextureRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                                RwPluginObjectDestructor pDestructor, RwPluginObjectCopy pCopy)
{
    return _rwPluginRegistryAddPlugin(g_TextureRegistry, "RwTextureRegisterPlugin", nSize, nPluginID, pConstructor,
                                      pDestructor, pCopy);
}

int32_t RwTextureRegisterPluginStream(uint32_t nPluginID, RwPluginDataChunkReadCallBack pRead,
                                      RwPluginDataChunkWriteCallBack pWrite, RwPluginDataChunkGetSizeCallBack pGetSize)
{
    return _rwPluginRegistryAddPluginStream(g_TextureRegistry, "RwTextureRegisterPluginStream", nPluginID, pRead,
                                            pWrite, pGetSize);
}

// The native texture reader and the texture writer use this same registry, so a plug-in registered
// once serves them as well.
const RwPluginRegistry& _rwTextureGetPluginRegistry() { return g_TextureRegistry; }
