#pragma once
// The console driver's render-state cache. Setting a state records it in the cache when it
// differs from the cached value; the flush sends the changed states to the device, in the
// order they first changed. Reading answers the cached value, flushed or not.
#include <cstdint>

void RwXboxSetCachedRenderState(uint32_t nState, uint32_t nValue);
void RwXboxGetCachedRenderState(uint32_t nState, uint32_t* pValue);
void _rwXbFlushCacheBuffer();

// The engine's part: the cache starts from the device's states when the engine starts.
void _rwXbRenderStateCacheOpen();
void _rwXbRenderStateCacheClose();
