/*
 * Drives the engine through its four states, held with the plug-in registry and plug-in data in
 * one global. Each transition first checks the current state with InState and stores the new one
 * only after its checks and any device or start-up work that can refuse it. RwEngineStart builds
 * the plug-in data, the default pipeline and the render state cache, and RwEngineStop takes them
 * down in reverse.
 */
#include "Kits/RenderWare/RwEngine.h"

#include "Kits/RenderWare/RpGeometry.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwXboxDevice.h"
#include "Kits/RenderWare/RwXboxRenderState.h"
#include "Kits/RenderWare/RxPipeline.h"

#include <algorithm>
#include <vector>

namespace {

enum class EngineState { TERMINATED, INITIALISED, OPEN, STARTED };

struct Engine {
    EngineState eState = EngineState::TERMINATED;
    RwPluginRegistry plugins{"the engine"};
    // Holds bytes only while the engine is started, so addresses into it end with RwEngineStop.
    std::vector<std::byte> pluginData;
};

Engine g_Engine;

// Indexed by EngineState, so the two lists must keep the same order.
constexpr const char* STATE_NAMES[] = {"terminated", "initialised", "open", "started"};

// Reports a mismatch under the caller's name, so the transitions can simply return false.
bool InState(EngineState eWanted, const char* pFunction)
{
    if (g_Engine.eState == eWanted)
        return true;
    RwDebugSendMessage(rwDEBUGERROR, pFunction, "the engine is %s, not %s",
                       STATE_NAMES[static_cast<int>(g_Engine.eState)], STATE_NAMES[static_cast<int>(eWanted)]);
    return false;
}

} // namespace

bool RwEngineInit(const RwMemoryFunctions* pMemoryFunctions, uint32_t /*nInitFlags*/, uint32_t /*nResourceArenaSize*/)
{
    if (!InState(EngineState::TERMINATED, "RwEngineInit"))
        return false;
    if (pMemoryFunctions != nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RwEngineInit", "the kit has no use for memory functions of the caller's");
        return false;
    }
    g_Engine.pluginData.clear();
    g_Engine.eState = EngineState::INITIALISED;
    _rwPluginRegistryForgetAll();
    // The registry has to be open before the kit's own plug-ins register, which puts them ahead of
    // any the caller adds afterwards.
    _rwPluginRegistrySetOpen(true);
    return _rpGeometryRegisterKitPlugins();
}

bool RwEngineOpen(const RwEngineOpenParams* pParams)
{
    if (!InState(EngineState::INITIALISED, "RwEngineOpen"))
        return false;
    if (pParams == nullptr || pParams->displayID == nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RwEngineOpen", "no device configuration");
        return false;
    }
    // displayID is untyped, so the caller must really pass an RwXboxDeviceConfig. If the device
    // fails to open, the state and the registry stay as they were and the call can be repeated.
    if (!_rwXboxDeviceOpen(*static_cast<const RwXboxDeviceConfig*>(pParams->displayID)))
        return false;
    _rwPluginRegistrySetOpen(false);
    g_Engine.eState = EngineState::OPEN;
    return true;
}

bool RwEngineStart()
{
    if (!InState(EngineState::OPEN, "RwEngineStart"))
        return false;
    // Never empty: plug-ins without data still get the engine's address, which they answer.
    g_Engine.pluginData.assign(std::max<size_t>(static_cast<size_t>(g_Engine.plugins.nSizeOfStruct), 1), std::byte{0});
    if (!_rwPluginRegistryInitObject(g_Engine.plugins, g_Engine.pluginData.data())) {
        RwDebugSendMessage(rwDEBUGERROR, "RwEngineStart", "a plug-in failed to start");
        g_Engine.pluginData.clear();
        return false;
    }
    if (!_rpAtomicPipelineOpen()) {
        RwDebugSendMessage(rwDEBUGERROR, "RwEngineStart", "out of memory for the default pipeline");
        // The destructors need the data block, so it is cleared after them. The state is still
        // OPEN, which lets the caller try to start again.
        _rwPluginRegistryDeInitObject(g_Engine.plugins, g_Engine.pluginData.data());
        g_Engine.pluginData.clear();
        return false;
    }
    _rwXbRenderStateCacheOpen();
    g_Engine.eState = EngineState::STARTED;
    return true;
}

bool RwEngineStop()
{
    if (!InState(EngineState::STARTED, "RwEngineStop"))
        return false;
    _rwXbRenderStateCacheClose();
    _rpAtomicPipelineClose();
    _rwPluginRegistryDeInitObject(g_Engine.plugins, g_Engine.pluginData.data());
    g_Engine.pluginData.clear();
    g_Engine.eState = EngineState::OPEN;
    return true;
}

bool RwEngineClose()
{
    if (!InState(EngineState::OPEN, "RwEngineClose"))
        return false;
    // The plug-in registry is not reopened here, so another RwEngineOpen works with the plug-ins
    // already registered.
    _rwXboxDeviceClose();
    g_Engine.eState = EngineState::INITIALISED;
    return true;
}

bool RwEngineTerm()
{
    if (!InState(EngineState::INITIALISED, "RwEngineTerm"))
        return false;
    _rwPluginRegistrySetOpen(false);
    _rwPluginRegistryForgetAll();
    g_Engine.eState = EngineState::TERMINATED;
    return true;
}

// The offset counts from the start of pluginData, whose size is taken from the registry at
// RwEngineStart.
int32_t RwEngineRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pInitCB,
                               RwPluginObjectDestructor pTermCB)
{
    return _rwPluginRegistryAddPlugin(g_Engine.plugins, "RwEngineRegisterPlugin", nSize, nPluginID, pInitCB, pTermCB);
}

int32_t RwEngineGetPluginOffset(uint32_t nPluginID)
{
    return _rwPluginRegistryGetPluginOffset(g_Engine.plugins, nPluginID);
}
