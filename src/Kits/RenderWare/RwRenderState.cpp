#include "Kits/RenderWare/RwRenderState.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwXboxRenderState.h"
#include "Platform/Device/DeviceTypes.h"

namespace {

// The device state behind a switch of the kit's, or false for a state the kit does not know.
bool DeviceSwitch(RwRenderState eState, const char* pFunction, uint32_t& nDeviceState)
{
    switch (eState) {
    case rwRENDERSTATEZTESTENABLE: nDeviceState = Platform::RenderState::Z_ENABLE; return true;
    case rwRENDERSTATEZWRITEENABLE: nDeviceState = Platform::RenderState::Z_WRITE_ENABLE; return true;
    }
    RwDebugSendMessage(rwDEBUGERROR, pFunction, "unknown render state %d", static_cast<int>(eState));
    return false;
}

} // namespace

bool RwRenderStateSet(RwRenderState eState, void* pValue)
{
    uint32_t nDeviceState = 0;
    if (!DeviceSwitch(eState, "RwRenderStateSet", nDeviceState))
        return false;
    RwXboxSetCachedRenderState(nDeviceState, reinterpret_cast<uintptr_t>(pValue) != 0 ? 1 : 0);
    return true;
}

bool RwRenderStateGet(RwRenderState eState, void* pValue)
{
    uint32_t nDeviceState = 0;
    if (pValue == nullptr || !DeviceSwitch(eState, "RwRenderStateGet", nDeviceState))
        return false;
    uint32_t nValue = 0;
    RwXboxGetCachedRenderState(nDeviceState, &nValue);
    *static_cast<int32_t*>(pValue) = nValue != 0 ? 1 : 0;
    return true;
}
