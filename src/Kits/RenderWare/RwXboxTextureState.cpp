/*
 * Binds kit textures to the device's stages. A binding first gets the device texture, uploading
 * the image if there is none for the current device, then sets the handle, the filters and the
 * addressing. Current values are asked of the device itself rather than kept in a copy here, so
 * changes made elsewhere are noticed. Alpha blending is the exception: it goes through the
 * render-state cache and reaches the device at the next flush.
 */
#include "Kits/RenderWare/RwXboxTextureState.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwTexture.h"
#include "Kits/RenderWare/RwXboxDevice.h"
#include "Kits/RenderWare/RwXboxRenderState.h"


namespace {

namespace Stage = Platform::TextureStageState;

Platform::Device* TextureStateDevice(const char* pFunction)
{
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    if (pDevice == nullptr)
        RwDebugSendMessage(rwDEBUGERROR, pFunction, "the engine is not open");
    return pDevice;
}

// The kit's filter modes: nearest, linear, then the mip-mapped ones.
struct Filter {
    // One value serves both minification and magnification.
    uint32_t nMinMag;
    uint32_t nMip;
};
Filter FilterOfMode(uint32_t nMode)
{
    // From 3 on, the first value filters within a mip level and the second between levels: mode 5
    // is linear within the nearest level. Mode 1 and unknown numbers give nearest without mip
    // levels.
    switch (nMode) {
    case 2: return {Platform::TEXF_LINEAR, Platform::TEXF_NONE};
    case 3: return {Platform::TEXF_POINT, Platform::TEXF_POINT};
    case 4: return {Platform::TEXF_POINT, Platform::TEXF_LINEAR};
    case 5: return {Platform::TEXF_LINEAR, Platform::TEXF_POINT};
    case 6: return {Platform::TEXF_LINEAR, Platform::TEXF_LINEAR};
    default: return {Platform::TEXF_POINT, Platform::TEXF_NONE};
    }
}

// The kit's addressing codes are the device's; 0 (none given) repeats.
uint32_t AddressOfMode(uint32_t nMode)
{
    // The range test relies on the device's codes from wrap to border being consecutive. Codes
    // beyond border repeat as well.
    return nMode >= Platform::TADDRESS_WRAP && nMode <= Platform::TADDRESS_BORDER ? nMode : Platform::TADDRESS_WRAP;
}

// Uploads the image, which must exist and have four bytes per texel. The texture's fields are
// written only at the end, so a failure leaves its handle at 0.
bool MakeDeviceTexture(Platform::Device& device, RwTexture& texture)
{
    const RwImage& image = *texture.image;
    uint32_t hTexture = 0;
    if (!Platform::Succeeded(device.Textures().Create(static_cast<uint32_t>(image.width),
                                                      static_cast<uint32_t>(image.height), hTexture)))
        return false;
    void* pData = nullptr;
    uint32_t nPitch = 0;
    if (!Platform::Succeeded(device.Textures().Lock(hTexture, pData, nPitch))) {
        // The handle is not stored anywhere yet, so it has to be released here or it would be
        // lost.
        device.Textures().Release(hTexture);
        return false;
    }
    bool bAlpha = false;
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* pRow = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.stride);
        // Rows are stepped by the image's stride on one side and the device's pitch on the other,
        // since the two may differ.
        auto* pOut = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pData) + static_cast<size_t>(y) * nPitch);
        for (int32_t x = 0; x < image.width; ++x) {
            const uint8_t* p = pRow + 4 * x;
            // The image holds red, green, blue, alpha bytes; the device's word has alpha on top.
            // Bytes 10 20 30 FF (hex) become 0xFF102030.
            pOut[x] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                      static_cast<uint32_t>(p[1]) << 8 | p[2];
            // A single texel with alpha below 255 marks the whole texture as transparent.
            bAlpha = bAlpha || p[3] != 255;
        }
    }
    device.Textures().Unlock(hTexture);
    texture.deviceTexture = hTexture;
    texture.deviceGeneration = _rwXboxDeviceGeneration();
    texture.hasAlpha = bAlpha;
    return true;
}

} // namespace

void RwXboxSetCachedTexture(uint32_t nStage, uint32_t hTexture)
{
    Platform::Device* pDevice = TextureStateDevice("RwXboxSetCachedTexture");
    uint32_t hCurrent = 0;
    // A stage whose texture cannot be queried is left alone, as is one that already has this
    // handle.
    if (pDevice == nullptr || !Platform::Succeeded(pDevice->GetTexture(nStage, hCurrent)) || hCurrent == hTexture)
        return;
    pDevice->SetTexture(nStage, hTexture);
}

void RwXboxSetCachedTextureStageState(uint32_t nStage, uint32_t nState, uint32_t nValue)
{
    Platform::Device* pDevice = TextureStateDevice("RwXboxSetCachedTextureStageState");
    uint32_t nCurrent = 0;
    if (pDevice == nullptr || !Platform::Succeeded(pDevice->GetTextureStageState(nStage, nState, nCurrent)) ||
        nCurrent == nValue)
        return;
    pDevice->SetTextureStageState(nStage, nState, nValue);
}

void RwXboxRenderStateSetTexture(RwTexture* pTexture, uint32_t nStage)
{
    const uint32_t hTexture = pTexture != nullptr ? _rwTextureGetDeviceTexture(pTexture) : 0;
    RwXboxSetCachedTexture(nStage, hTexture);
    // Nothing is bound, so the stage states stay as they were. This also keeps a NULL texture from
    // the calls below.
    if (hTexture == 0)
        return;
    const Filter filter = FilterOfMode(RwTextureGetFilterMode(pTexture));
    RwXboxSetCachedTextureStageState(nStage, Stage::MIN_FILTER, filter.nMinMag);
    RwXboxSetCachedTextureStageState(nStage, Stage::MAG_FILTER, filter.nMinMag);
    RwXboxSetCachedTextureStageState(nStage, Stage::MIP_FILTER, filter.nMip);
    RwXboxSetCachedTextureStageState(nStage, Stage::ADDRESS_U, AddressOfMode(RwTextureGetAddressingU(pTexture)));
    RwXboxSetCachedTextureStageState(nStage, Stage::ADDRESS_V, AddressOfMode(RwTextureGetAddressingV(pTexture)));
    // Blending is only ever switched on here. Binding an opaque texture afterwards leaves it on,
    // so whoever needs it off must set that state.
    if (nStage == 0 && pTexture->hasAlpha)
        RwXboxSetCachedRenderState(Platform::RenderState::ALPHA_BLEND_ENABLE, 1);
}

uint32_t _rwTextureGetDeviceTexture(RwTexture* pTexture)
{
    // A handle counts only on the device it was made on. While it does, the image is not looked at
    // again, so later changes to the pixels are not uploaded here.
    if (pTexture->deviceTexture != 0 && pTexture->deviceGeneration == _rwXboxDeviceGeneration())
        return pTexture->deviceTexture;
    // A handle from an earlier device is forgotten, not released, because the same number may name
    // another texture on the current one.
    pTexture->deviceTexture = 0;
    Platform::Device* pDevice = TextureStateDevice("RwXboxRenderStateSetTexture");
    if (pDevice == nullptr || pTexture->image == nullptr)
        return 0;
    if (!MakeDeviceTexture(*pDevice, *pTexture))
        RwDebugSendMessage(rwDEBUGERROR, "RwXboxRenderStateSetTexture", "the device refused texture \"%s\"",
                           pTexture->name);
    // Still 0 if the upload failed, so the next binding tries again.
    return pTexture->deviceTexture;
}

void _rwTextureReleaseDeviceTexture(RwTexture* pTexture)
{
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    // A closed device took its textures with it.
    if (pTexture->deviceTexture != 0 && pDevice != nullptr &&
        pTexture->deviceGeneration == _rwXboxDeviceGeneration())
        pDevice->Textures().Release(pTexture->deviceTexture);
    // With the handle at 0, a second call releases nothing, and a later binding would upload the
    // image anew.
    pTexture->deviceTexture = 0;
}
