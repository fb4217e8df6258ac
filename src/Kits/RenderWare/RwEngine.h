#pragma once
// The kit's engine: initialised, opened on a device, started; then stopped, closed and
// terminated in the reverse order. Plug-ins attach between RwEngineInit and RwEngineOpen; the
// engine plug-ins' constructors run when the engine starts and their destructors when it stops.
// Each call answers whether it succeeded; a call out of order fails and the kit says why.
#include "Kits/RenderWare/RwPlugin.h"

#include <cstddef>
#include <cstdint>

// Memory functions of the caller's; this kit has only its own.
struct RwMemoryFunctions {
    void* (*rwmalloc)(size_t nSize);
    void (*rwfree)(void* pMemory);
    void* (*rwrealloc)(void* pMemory, size_t nSize);
    void* (*rwcalloc)(size_t nCount, size_t nSize);
};

struct RwEngineOpenParams {
    void* displayID; // the console driver's RwXboxDeviceConfig
};

// The resource arena holds the console's instanced geometry; here the device owns its own
// buffers and the arena size is not used.
bool RwEngineInit(const RwMemoryFunctions* pMemoryFunctions, uint32_t nInitFlags, uint32_t nResourceArenaSize);
bool RwEngineOpen(const RwEngineOpenParams* pParams);
bool RwEngineStart();
bool RwEngineStop();
bool RwEngineClose();
bool RwEngineTerm();

// Answers the plug-in's offset in the engine's plug-in data, or -1 when refused.
int32_t RwEngineRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pInitCB,
                               RwPluginObjectDestructor pTermCB);
int32_t RwEngineGetPluginOffset(uint32_t nPluginID);
