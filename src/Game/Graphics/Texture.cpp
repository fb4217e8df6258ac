/*
 * Loads textures from image files or creates blank ones in the graphics device, and shares the
 * loaded ones by file name through a reference-counted cache. GetTexture and GetCubeTexture look a
 * name up, load it on a miss and count a reference for the caller; ReleaseTexture gives one back
 * and destroys the texture when the count runs out. Each texture object owns its device handle, 0
 * meaning none, so the device must still be open when an object that holds one is reloaded or
 * destroyed. A render target pairs a colour and a depth texture, and its BeginRender and EndRender
 * must be called in turn.
 */
#include "Game/Graphics/Texture.h"

#include "Game/Graphics/Graphics.h"
#include "Platform/System/DebugOutput.h"
#include "Platform/System/Trap.h"
#include "Platform/Textures/TextureFileLoad.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <span>
#include <string>

namespace {

// Given to TRenderTargetTexture::Create as the colour or depth format, it leaves that part out.
constexpr uint32_t NO_FORMAT = 0xFFFFFFFF;

// Textures by file name, in plain string order. Textures still cached at exit are not destroyed.
std::map<std::string, TTextureBase*> s_TextureCache;

// The runtime library's debug assertion: printed, then the trap.
void RuntimeAssertFailed(const char* pExpression, int nLine)
{
    char sText[256];
    // A longer text is cut to 255 characters and still ends with a zero.
    std::snprintf(sText, sizeof(sText), "Assertion failed: %s, file %s, line %d\n", pExpression, __FILE__, nLine);
    Platform::DebugOutput(sText);
    Platform::Trap(pExpression, "");
}

// The name's check before a load: an empty name fails the runtime assertion.
bool HasName(const char* pFileName, int nLine)
{
    // A null name is refused like an empty one; testing it first keeps it from being read.
    if (pFileName != nullptr && *pFileName != '\0')
        return true;
    RuntimeAssertFailed("0", nLine);
    return false;
}

// The extension (from the last '.') against those accepted, compared exactly; another fails the
// runtime assertion, after a line that names the file and the extensions it may have.
bool IsAcceptedExtension(const char* pFileName, const char* pDot, std::span<const char* const> extensions, int nLine)
{
    // Case counts: ".DDS" does not match ".dds".
    for (const char* pExtension : extensions)
        if (std::strcmp(pDot, pExtension) == 0)
            return true;
    // For a cube texture named sky.tga the line reads: Texture sky.tga: its extension ".tga" is
    // not ".dds" (written as it stands); the file's contents decide its format.
    std::string sLine = std::string("Texture ") + pFileName + ": its extension \"" + pDot + "\" is " +
                        (extensions.size() == 1 ? "not " : "none of ");
    for (size_t i = 0; i < extensions.size(); ++i)
        sLine += std::string(i == 0 ? "\"" : ", \"") + extensions[i] + "\"";
    sLine += extensions.size() == 1 ? " (written as it stands)" : " (written as they stand)";
    Platform::DebugOutput((sLine + "; the file's contents decide its format\n").c_str());
    RuntimeAssertFailed("0", nLine);
    return false;
}

// Textures live in the device: without one (the package tool loads packages without graphics)
// a texture is refused, and the output says why.
bool HasDevice(const std::string& sRefused)
{
    if (GraphicsGetDevice() != nullptr)
        return true;
    Platform::DebugOutput((sRefused + ": no graphics device is open\n").c_str());
    return false;
}

void ReleaseDeviceTexture(uint32_t& hTexture)
{
    // With handle 0 the device is not touched, so an object that never got a texture can be
    // destroyed without a graphics device.
    if (hTexture != 0)
        GraphicsGetDevice()->Textures().Release(hTexture);
    hTexture = 0;
}

uint32_t CreateDeviceTexture(const Platform::TextureDesc& desc, uint32_t& hTexture)
{
    if (!HasDevice("A texture is not made"))
        return Platform::RESULT_INVALID_ARGUMENT;
    // Created into a local handle, so a failure leaves the caller's handle as it was, which is 0
    // after the release that each Create does first.
    uint32_t hNew = 0;
    const uint32_t nResult = GraphicsGetDevice()->Textures().Create(desc, hNew);
    if (Platform::Succeeded(nResult))
        hTexture = hNew;
    return nResult;
}

// After a load: the file's information on success, no texture on failure.
void KeepLoaded(uint32_t nResult, const Platform::TextureFileInfo& info, uint32_t& hTexture, TImageInfo& imageInfo)
{
    // On failure the handle is zeroed so that the destructor releases nothing, and imageInfo keeps
    // its earlier values; callers must go by the result.
    if (Platform::Succeeded(nResult))
        imageInfo = {info.nWidth, info.nHeight, info.nDepth, info.nMipLevels, info.nFormat};
    else
        hTexture = 0;
}

// Looks the name up, or loads a new texture of the kind under it.
template <class TKind, class FLoad>
TKind* GetCachedTexture(const std::string& sFileName, bool bCube, FLoad fnLoad)
{
    if (TTextureBase* pCached = FindCachedTexture(sFileName)) {
        // The cast below is unchecked, so the kind is compared first. A name cached as the other
        // kind answers null and counts no reference.
        if (pCached->IsCubeMap() != bCube)
            return nullptr;
        pCached->AddRef();
        return static_cast<TKind*>(pCached);
    }
    auto* pTexture = new TKind(sFileName.c_str());
    // A failed load is not cached, so the next request for the name tries the file again.
    if (!Platform::Succeeded(fnLoad(*pTexture))) {
        delete pTexture;
        return nullptr;
    }
    // The insertion finds its place free: the lookup above missed, and an empty name has already
    // failed its load.
    AddTextureToCache(pTexture);
    pTexture->AddRef();
    return pTexture;
}

} // namespace

// A null name becomes the empty one, which marks a texture that stays out of the cache.
TTextureBase::TTextureBase(const char* pFileName) : m_sFileName(pFileName != nullptr ? pFileName : "") {}

TTexture::~TTexture() { ReleaseDeviceTexture(m_hTexture); }

uint32_t TTexture::Load(const char* pFileName, uint32_t nFormat, uint32_t nMipLevels)
{
    static const char* const EXTENSIONS[] = {".bmp", ".tga", ".jpg", ".png", ".dds"};
    if (!HasName(pFileName, 86))
        return Platform::RESULT_INVALID_ARGUMENT;
    // The last '.' of the whole path counts: "a.b.png" gives ".png", but "maps.v2/wall" gives
    // ".v2/wall", which is then refused.
    const char* pDot = std::strrchr(pFileName, '.');
    if (pDot == nullptr)
        return Platform::RESULT_NOT_IMPLEMENTED;
    // From here on the old texture is gone whatever the outcome; the two refusals above leave it
    // in place.
    ReleaseDeviceTexture(m_hTexture);
    if (!IsAcceptedExtension(pFileName, pDot, EXTENSIONS, 125))
        return Platform::RESULT_NOT_IMPLEMENTED;
    if (!HasDevice(std::string("Texture ") + pFileName + " is not loaded"))
        return Platform::RESULT_INVALID_ARGUMENT;
    Platform::TextureFileInfo info;
    const uint32_t nResult = Platform::CreateTextureFromFile(GraphicsGetDevice()->Textures(), pFileName, nMipLevels,
                                                             nFormat, info, m_hTexture);
    KeepLoaded(nResult, info, m_hTexture, m_ImageInfo);
    return nResult;
}

uint32_t TTexture::Create(uint32_t nWidth, uint32_t nHeight, uint16_t nMipLevels, uint32_t nFormat)
{
    ReleaseDeviceTexture(m_hTexture);
    const uint32_t nResult = CreateDeviceTexture({nWidth, nHeight, nMipLevels, nFormat, false}, m_hTexture);
    // The depth is carried over, since Create is not told one.
    if (Platform::Succeeded(nResult))
        m_ImageInfo = {nWidth, nHeight, m_ImageInfo.m_nDepth, nMipLevels, nFormat};
    return nResult;
}

TCubeTexture::~TCubeTexture() { ReleaseDeviceTexture(m_hTexture); }

uint32_t TCubeTexture::Load(const char* pFileName, uint32_t nFormat)
{
    static const char* const EXTENSIONS[] = {".dds"};
    if (!HasName(pFileName, 170))
        return Platform::RESULT_INVALID_ARGUMENT;
    const char* pDot = std::strrchr(pFileName, '.');
    if (pDot == nullptr)
        return Platform::RESULT_NOT_IMPLEMENTED;
    ReleaseDeviceTexture(m_hTexture);
    if (!IsAcceptedExtension(pFileName, pDot, EXTENSIONS, 206))
        return Platform::RESULT_NOT_IMPLEMENTED;
    if (!HasDevice(std::string("Texture ") + pFileName + " is not loaded"))
        return Platform::RESULT_INVALID_ARGUMENT;
    Platform::TextureFileInfo info;
    const uint32_t nResult =
        Platform::CreateCubeTextureFromFile(GraphicsGetDevice()->Textures(), pFileName, nFormat, info, m_hTexture);
    KeepLoaded(nResult, info, m_hTexture, m_ImageInfo);
    return nResult;
}

uint32_t TCubeTexture::Create(uint32_t nEdgeLength, uint16_t nMipLevels, uint32_t nFormat)
{
    ReleaseDeviceTexture(m_hTexture);
    // The edge length serves as both width and height; the last field, true here and false for the
    // other kinds, asks for a cube.
    const uint32_t nResult = CreateDeviceTexture({nEdgeLength, nEdgeLength, nMipLevels, nFormat, true}, m_hTexture);
    if (Platform::Succeeded(nResult))
        m_ImageInfo = {nEdgeLength, nEdgeLength, m_ImageInfo.m_nDepth, nMipLevels, nFormat};
    return nResult;
}

TFourCCTexture::~TFourCCTexture() { ReleaseDeviceTexture(m_hTexture); }

uint32_t TFourCCTexture::Create(uint32_t nWidth, uint32_t nHeight, uint16_t nMipLevels)
{
    ReleaseDeviceTexture(m_hTexture);
    // The format is the class's own constant, so callers cannot choose another.
    const uint32_t nResult = CreateDeviceTexture({nWidth, nHeight, nMipLevels, FORMAT, false}, m_hTexture);
    if (Platform::Succeeded(nResult))
        m_ImageInfo = {nWidth, nHeight, m_ImageInfo.m_nDepth, nMipLevels, FORMAT};
    return nResult;
}

TRenderTargetTexture::~TRenderTargetTexture() { Clear(); }

void TRenderTargetTexture::Clear()
{
    Platform::Device* pDevice = GraphicsGetDevice();
    // The surfaces were taken from the textures' top levels, so they are given back before the
    // textures are deleted. Parts that were never made are 0 or null and are passed over, which
    // lets Clear run after a Create that stopped halfway.
    for (uint32_t* phSurface : {&m_hColorSurface, &m_hDepthSurface}) {
        if (*phSurface != 0)
            pDevice->ReleaseSurface(*phSurface);
        *phSurface = 0;
    }
    delete m_pColorTexture;
    delete m_pDepthTexture;
    m_pColorTexture = nullptr;
    m_pDepthTexture = nullptr;
}

uint32_t TRenderTargetTexture::Create(uint32_t nWidth, uint32_t nHeight, uint16_t nMipLevels, uint32_t nColorFormat,
                                      uint32_t nDepthFormat)
{
    Clear();
    // References to the members let one loop fill the colour and the depth part alike.
    struct Part {
        uint32_t nFormat;
        TTexture*& pTexture;
        uint32_t& hSurface;
    };
    for (const Part& part : {Part{nColorFormat, m_pColorTexture, m_hColorSurface},
                             Part{nDepthFormat, m_pDepthTexture, m_hDepthSurface}}) {
        if (part.nFormat == NO_FORMAT)
            continue;
        // Stored in the member before it is created, so that after a failure the next Clear, from
        // Create or the destructor, still deletes it.
        part.pTexture = new TTexture();
        const uint32_t nResult = part.pTexture->Create(nWidth, nHeight, nMipLevels, part.nFormat);
        if (!Platform::Succeeded(nResult))
            return nResult;
        // Level 0 is the full-size image. The surface handle is held until Clear releases it.
        GraphicsGetDevice()->GetSurfaceLevel(part.pTexture->GetD3DTexture(), 0, part.hSurface);
    }
    return Platform::RESULT_OK;
}

void TRenderTargetTexture::BeginRender()
{
    // Both of the device's surfaces are kept, so that EndRender gives back the depth buffer too
    // when this texture draws without one.
    Platform::Device* pDevice = GraphicsGetDevice();
    // Both must be read before SetRenderTarget replaces them. An object has room for one saved
    // pair, so EndRender has to come before its next BeginRender.
    pDevice->GetDepthStencilSurface(m_hSavedDepthSurface);
    pDevice->GetRenderTarget(m_hSavedRenderTarget);
    pDevice->SetRenderTarget(m_hColorSurface, m_hDepthSurface);
}

void TRenderTargetTexture::EndRender()
{
    Platform::Device* pDevice = GraphicsGetDevice();
    // The saved surfaces go back to the device first, and the references BeginRender took on them
    // are released afterwards.
    pDevice->SetRenderTarget(m_hSavedRenderTarget, m_hSavedDepthSurface);
    for (uint32_t* phSurface : {&m_hSavedRenderTarget, &m_hSavedDepthSurface}) {
        if (*phSurface != 0)
            pDevice->ReleaseSurface(*phSurface);
        *phSurface = 0;
    }
}

TTexture* GetTexture(const std::string& sFileName, uint32_t nFormat, uint32_t nMipLevels)
{
    // Format and mip count matter on a miss alone: the first load under a name settles them for
    // later callers.
    return GetCachedTexture<TTexture>(sFileName, false, [&](TTexture& texture) {
        return texture.Load(sFileName.c_str(), nFormat, nMipLevels);
    });
}

TCubeTexture* GetCubeTexture(const std::string& sFileName, uint32_t nFormat)
{
    return GetCachedTexture<TCubeTexture>(sFileName, true,
                                          [&](TCubeTexture& texture) { return texture.Load(sFileName.c_str(), nFormat); });
}

bool ReleaseTexture(TTextureBase* pTexture)
{
    if (pTexture == nullptr)
        return false;
    // A nameless texture is never cached or shared, so its first release deletes it.
    if (pTexture->GetFileName().empty()) {
        delete pTexture;
        return true;
    }
    // The count is kept on the object cached under the name; if there is none, nothing is deleted
    // and the answer is false.
    TTextureBase* pCached = FindCachedTexture(pTexture->GetFileName());
    if (pCached == nullptr)
        return false;
    if (pCached->RemoveRef() <= 0) {
        // Taken out of the cache before the delete, because the removal reads the file name from
        // the object.
        RemoveTextureFromCache(pCached);
        delete pCached;
    }
    return true;
}

void ReleaseAllTextures()
{
    // Reference counts are ignored here: pointers handed out by GetTexture and GetCubeTexture are
    // invalid afterwards and must not be passed to ReleaseTexture.
    for (auto& entry : s_TextureCache)
        delete entry.second;
    s_TextureCache.clear();
}

TTextureBase* FindCachedTexture(const std::string& sFileName)
{
    // Uses find because the map's index operator would add a null entry for an unknown name.
    auto it = s_TextureCache.find(sFileName);
    return it != s_TextureCache.end() ? it->second : nullptr;
}

bool AddTextureToCache(TTextureBase* pTexture)
{
    if (pTexture == nullptr || pTexture->GetFileName().empty())
        return false;
    // A name already present keeps its old entry and the answer is false; the refused texture
    // remains the caller's to delete.
    return s_TextureCache.emplace(pTexture->GetFileName(), pTexture).second;
}

bool RemoveTextureFromCache(TTextureBase* pTexture)
{
    if (pTexture == nullptr || pTexture->GetFileName().empty())
        return false;
    // Erases by name and does not delete the texture, which is left to the caller.
    return s_TextureCache.erase(pTexture->GetFileName()) != 0;
}
