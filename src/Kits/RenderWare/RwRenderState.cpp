/*
 * Translates the kit's render states into the device's own states and back. RwRenderStateSet turns
 * a value from the pointer word into a device number and puts it in the driver's render-state
 * cache; RwRenderStateGet reads that cache and translates the other way. Nothing is remembered
 * here, so what Get answers is what the cache holds, except for the raster and the shade mode,
 * which have one accepted value each. Clearing the texture goes to the device itself and therefore
 * needs an open engine.
 */
#include "Kits/RenderWare/RwRenderState.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwXboxDevice.h"
#include "Kits/RenderWare/RwXboxRenderState.h"
#include "Platform/Device/DeviceTypes.h"

#include <bit>

namespace {

// The device state behind a switch of the kit's, or false for a state that is no switch.
bool DeviceSwitch(RwRenderState eState, uint32_t& nDeviceState)
{
    // A false answer leaves nDeviceState untouched and is no error yet: Set and Get go on to their
    // own switch for the remaining states.
    switch (eState) {
    case rwRENDERSTATEZTESTENABLE: nDeviceState = Platform::RenderState::Z_ENABLE; return true;
    case rwRENDERSTATEZWRITEENABLE: nDeviceState = Platform::RenderState::Z_WRITE_ENABLE; return true;
    case rwRENDERSTATEVERTEXALPHAENABLE: nDeviceState = Platform::RenderState::ALPHA_BLEND_ENABLE; return true;
    case rwRENDERSTATEFOGENABLE: nDeviceState = Platform::RenderState::FOG_ENABLE; return true;
    default: return false;
    }
}

// False, with nDeviceMode unwritten, for a number outside the enum, so that the caller can refuse
// it before the cache changes.
bool DeviceCullMode(uintptr_t nMode, uint32_t& nDeviceMode)
{
    switch (nMode) {
    case rwCULLMODECULLNONE: nDeviceMode = Platform::CULL_NONE; return true;
    // Back faces are the clockwise ones here, so culling the back means culling CW. KitCullMode
    // must mirror this pairing, or Get would answer the opposite of what was set.
    case rwCULLMODECULLBACK: nDeviceMode = Platform::CULL_CW; return true;
    case rwCULLMODECULLFRONT: nDeviceMode = Platform::CULL_CCW; return true;
    }
    return false;
}

// The inverse of DeviceCullMode. A device mode other than CW and CCW reads as no culling, so the
// answer is a number that Set accepts.
int32_t KitCullMode(uint32_t nDeviceMode)
{
    switch (nDeviceMode) {
    case Platform::CULL_CW: return rwCULLMODECULLBACK;
    case Platform::CULL_CCW: return rwCULLMODECULLFRONT;
    default: return rwCULLMODECULLNONE;
    }
}

bool DeviceFogMode(uintptr_t nType, uint32_t& nDeviceMode)
{
    switch (nType) {
    case rwFOGTYPELINEAR: nDeviceMode = Platform::FOG_LINEAR; return true;
    case rwFOGTYPEEXPONENTIAL: nDeviceMode = Platform::FOG_EXP; return true;
    case rwFOGTYPEEXPONENTIAL2: nDeviceMode = Platform::FOG_EXP2; return true;
    }
    return false;
}

// The inverse of DeviceFogMode; whatever is not one of the two exponential modes reads as linear.
int32_t KitFogType(uint32_t nDeviceMode)
{
    switch (nDeviceMode) {
    case Platform::FOG_EXP: return rwFOGTYPEEXPONENTIAL;
    case Platform::FOG_EXP2: return rwFOGTYPEEXPONENTIAL2;
    default: return rwFOGTYPELINEAR;
    }
}

bool RefuseState(const char* pFunction, RwRenderState eState)
{
    RwDebugSendMessage(rwDEBUGERROR, pFunction, "unknown render state %d", static_cast<int>(eState));
    return false;
}

// Answers false so that a caller can report and fail in one return.
bool RefuseValue(RwRenderState eState, uintptr_t nValue)
{
    RwDebugSendMessage(rwDEBUGERROR, "RwRenderStateSet", "render state %d cannot take %lu", static_cast<int>(eState),
                       static_cast<unsigned long>(nValue));
    return false;
}

bool SetTextureRaster(void* pRaster)
{
    // The raster is judged before the device is asked for, so a non-null one is refused even when
    // the engine is not open.
    if (pRaster != nullptr)
        return RefuseValue(rwRENDERSTATETEXTURERASTER, reinterpret_cast<uintptr_t>(pRaster));
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    if (pDevice == nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RwRenderStateSet", "the engine is not open");
        return false;
    }
    // Stage 0 with a null texture: drawing goes on untextured.
    pDevice->SetTexture(0, 0);
    return true;
}

} // namespace

bool RwRenderStateSet(RwRenderState eState, void* pValue)
{
    const auto nValue = reinterpret_cast<uintptr_t>(pValue);
    uint32_t nDeviceState = 0;
    if (DeviceSwitch(eState, nDeviceState)) {
        // Any nonzero word counts as on: a value of 5 is cached as 1.
        RwXboxSetCachedRenderState(nDeviceState, nValue != 0 ? 1 : 0);
        return true;
    }
    switch (eState) {
    case rwRENDERSTATETEXTURERASTER: return SetTextureRaster(pValue);
    case rwRENDERSTATESHADEMODE:
        // Gouraud is accepted without a write, as there is no device state to change.
        return nValue == rwSHADEMODEGOURAUD || RefuseValue(eState, nValue);
    case rwRENDERSTATECULLMODE: {
        uint32_t nDeviceMode = 0;
        if (!DeviceCullMode(nValue, nDeviceMode))
            return RefuseValue(eState, nValue);
        RwXboxSetCachedRenderState(Platform::RenderState::CULL_MODE, nDeviceMode);
        return true;
    }
    case rwRENDERSTATEFOGCOLOR:
        RwXboxSetCachedRenderState(Platform::RenderState::FOG_COLOR, static_cast<uint32_t>(nValue));
        return true;
    case rwRENDERSTATEFOGTYPE: {
        uint32_t nDeviceMode = 0;
        if (!DeviceFogMode(nValue, nDeviceMode))
            return RefuseValue(eState, nValue);
        RwXboxSetCachedRenderState(Platform::RenderState::FOG_TABLE_MODE, nDeviceMode);
        return true;
    }
    case rwRENDERSTATEFOGDENSITY:
        // Density is the one state whose value lies behind the pointer, so null cannot stand for
        // zero: a density of 0 needs a pointer to 0.0f.
        if (pValue == nullptr)
            return RefuseValue(eState, nValue);
        // The cache holds 32-bit words, so the float goes in as its bits: 1.0f is stored as
        // 0x3F800000. The float is read during the call and may go away afterwards.
        RwXboxSetCachedRenderState(Platform::RenderState::FOG_DENSITY,
                                   std::bit_cast<uint32_t>(*static_cast<const float*>(pValue)));
        return true;
    default: return RefuseState("RwRenderStateSet", eState);
    }
}

bool RwRenderStateGet(RwRenderState eState, void* pValue)
{
    // A null target fails without a message, unlike an unknown state.
    if (pValue == nullptr)
        return false;
    uint32_t nDeviceState = 0;
    uint32_t nValue = 0;
    if (DeviceSwitch(eState, nDeviceState)) {
        RwXboxGetCachedRenderState(nDeviceState, &nValue);
        *static_cast<int32_t*>(pValue) = nValue != 0 ? 1 : 0;
        return true;
    }
    switch (eState) {
    // Set takes no raster but null, so null is the answer without asking the device.
    case rwRENDERSTATETEXTURERASTER: *static_cast<void**>(pValue) = nullptr; return true;
    case rwRENDERSTATESHADEMODE: *static_cast<int32_t*>(pValue) = rwSHADEMODEGOURAUD; return true;
    case rwRENDERSTATECULLMODE:
        RwXboxGetCachedRenderState(Platform::RenderState::CULL_MODE, &nValue);
        *static_cast<int32_t*>(pValue) = KitCullMode(nValue);
        return true;
    case rwRENDERSTATEFOGCOLOR:
        RwXboxGetCachedRenderState(Platform::RenderState::FOG_COLOR, static_cast<uint32_t*>(pValue));
        return true;
    case rwRENDERSTATEFOGTYPE:
        RwXboxGetCachedRenderState(Platform::RenderState::FOG_TABLE_MODE, &nValue);
        *static_cast<int32_t*>(pValue) = KitFogType(nValue);
        return true;
    case rwRENDERSTATEFOGDENSITY:
        // Undoes the bit cast of Set: 0x3F800000 comes back as 1.0f.
        RwXboxGetCachedRenderState(Platform::RenderState::FOG_DENSITY, &nValue);
        *static_cast<float*>(pValue) = std::bit_cast<float>(nValue);
        return true;
    default: return RefuseState("RwRenderStateGet", eState);
    }
}
