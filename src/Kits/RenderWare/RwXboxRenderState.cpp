/*
 * Keeps a copy of the device's render states and holds back changes until the flush. Opening fills
 * the copy from the device, setting a state alters the copy and queues the state's number, and the
 * flush sends the queued states with their latest values. The device must therefore be open before
 * the cache is.
 */
#include "Kits/RenderWare/RwXboxRenderState.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwXboxDevice.h"

#include <array>
#include <vector>

namespace {

// A state is marked dirty exactly while its number is in the changed list, which keeps each number
// in the list once.
struct RenderStateCache {
    bool bOpen = false;
    std::array<uint32_t, Platform::RenderState::COUNT> values{};
    std::array<bool, Platform::RenderState::COUNT> dirty{};
    std::vector<uint32_t> changed; // dirty states in the order they changed
};

RenderStateCache g_Cache;

bool Usable(const char* pFunction, uint32_t nState)
{
    // Both tests guard the arrays: a closed cache holds only zeros, and a number from COUNT on
    // lies outside them.
    if (!g_Cache.bOpen) {
        RwDebugSendMessage(rwDEBUGERROR, pFunction, "the engine is not started");
        return false;
    }
    if (nState >= Platform::RenderState::COUNT) {
        RwDebugSendMessage(rwDEBUGERROR, pFunction, "unknown render state %u", nState);
        return false;
    }
    return true;
}

} // namespace

void _rwXbRenderStateCacheOpen()
{
    g_Cache = RenderStateCache{};
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    // Starting from the device's real values matters, because a set that equals the cached value
    // is dropped.
    for (uint32_t nState = 0; nState < Platform::RenderState::COUNT; ++nState)
        pDevice->GetRenderState(nState, g_Cache.values[nState]);
    g_Cache.bOpen = true;
}

void _rwXbRenderStateCacheClose() { g_Cache = RenderStateCache{}; }

void RwXboxSetCachedRenderState(uint32_t nState, uint32_t nValue)
{
    if (!Usable("RwXboxSetCachedRenderState", nState) || g_Cache.values[nState] == nValue)
        return;
    g_Cache.values[nState] = nValue;
    // A state already queued only gets its new value. Going from 0 to 1 and back to 0 before a
    // flush leaves one entry, sent as 0.
    if (!g_Cache.dirty[nState]) {
        g_Cache.dirty[nState] = true;
        g_Cache.changed.push_back(nState);
    }
}

void RwXboxGetCachedRenderState(uint32_t nState, uint32_t* pValue)
{
    *pValue = 0;
    if (Usable("RwXboxGetCachedRenderState", nState))
        *pValue = g_Cache.values[nState];
}

void _rwXbFlushCacheBuffer()
{
    if (!g_Cache.bOpen)
        return;
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    for (uint32_t nState : g_Cache.changed) {
        g_Cache.dirty[nState] = false;
        uint32_t nValue = g_Cache.values[nState];
        if (!Platform::Succeeded(pDevice->SetRenderState(nState, nValue))) {
            RwDebugSendMessage(rwDEBUGERROR, "_rwXbFlushCacheBuffer", "the device refused render state %u = 0x%x",
                               nState, nValue);
            // The cache follows the device, so that the state is not taken as set.
            pDevice->GetRenderState(nState, g_Cache.values[nState]);
        }
    }
    // Emptied only after the loop, which is still walking the list until then.
    g_Cache.changed.clear();
}
