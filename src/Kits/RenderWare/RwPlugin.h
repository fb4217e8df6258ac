#pragma once
// Plug-in registries: the plug-ins that extend one kind of the kit's objects (the engine itself,
// and later frames, atomics, materials ...), each with its identifier, the bytes it adds to every
// object of the kind and the callbacks that construct and destruct that data. Plug-ins register
// while the engine is initialised and not yet open; each identifier once per kind.
#include <cstddef>
#include <cstdint>
#include <vector>

// Both answer the object, or NULL when the plug-in's data cannot be set up or torn down.
using RwPluginObjectConstructor = void* (*)(void* pObject, int32_t nOffsetInObject, int32_t nSizeInObject);
using RwPluginObjectDestructor = void* (*)(void* pObject, int32_t nOffsetInObject, int32_t nSizeInObject);

struct RwPluginEntry {
    uint32_t nPluginID;
    int32_t nSize;
    int32_t nOffset;
    RwPluginObjectConstructor pConstructor;
    RwPluginObjectDestructor pDestructor;
};

struct RwPluginRegistry {
    std::vector<RwPluginEntry> entries;
    int32_t nSizeOfStruct = 0; // bytes of an object's plug-in data, all plug-ins together
};

// Answers the plug-in's offset in the object's data, or -1 (the kit says why) when the registry
// is closed, the size is negative or the identifier is taken.
int32_t _rwPluginRegistryAddPlugin(RwPluginRegistry& registry, const char* pFunction, int32_t nSize,
                                   uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                                   RwPluginObjectDestructor pDestructor);
// -1 when no plug-in of that identifier is registered.
int32_t _rwPluginRegistryGetPluginOffset(const RwPluginRegistry& registry, uint32_t nPluginID);
// Runs the constructors in registration order; when one fails, destructs those that ran, in
// reverse order, and answers false.
bool _rwPluginRegistryInitObject(const RwPluginRegistry& registry, void* pObject);
// Runs the destructors in reverse registration order.
void _rwPluginRegistryDeInitObject(const RwPluginRegistry& registry, void* pObject);

// Whether registries take new plug-ins: between RwEngineInit and RwEngineOpen.
void _rwPluginRegistrySetOpen(bool bOpen);
