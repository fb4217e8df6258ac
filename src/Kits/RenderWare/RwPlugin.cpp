#include "Kits/RenderWare/RwPlugin.h"

#include "Kits/RenderWare/RwDebug.h"

namespace {

bool g_bRegistriesOpen = false;

// Plug-in data may hold pointers and doubles.
constexpr int32_t PLUGIN_DATA_ALIGNMENT = 8;

} // namespace

void _rwPluginRegistrySetOpen(bool bOpen) { g_bRegistriesOpen = bOpen; }

int32_t _rwPluginRegistryAddPlugin(RwPluginRegistry& registry, const char* pFunction, int32_t nSize,
                                   uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                                   RwPluginObjectDestructor pDestructor)
{
    if (!g_bRegistriesOpen) {
        RwDebugSendMessage(rwDEBUGERROR, pFunction,
                           "plug-in 0x%x: plug-ins register between RwEngineInit and RwEngineOpen", nPluginID);
        return -1;
    }
    if (nSize < 0) {
        RwDebugSendMessage(rwDEBUGERROR, pFunction, "plug-in 0x%x: negative size %d", nPluginID, nSize);
        return -1;
    }
    if (_rwPluginRegistryGetPluginOffset(registry, nPluginID) >= 0) {
        RwDebugSendMessage(rwDEBUGERROR, pFunction, "plug-in 0x%x is already registered", nPluginID);
        return -1;
    }
    int32_t nOffset = registry.nSizeOfStruct;
    registry.entries.push_back({nPluginID, nSize, nOffset, pConstructor, pDestructor});
    registry.nSizeOfStruct += (nSize + PLUGIN_DATA_ALIGNMENT - 1) / PLUGIN_DATA_ALIGNMENT * PLUGIN_DATA_ALIGNMENT;
    return nOffset;
}

int32_t _rwPluginRegistryGetPluginOffset(const RwPluginRegistry& registry, uint32_t nPluginID)
{
    for (const RwPluginEntry& entry : registry.entries)
        if (entry.nPluginID == nPluginID)
            return entry.nOffset;
    return -1;
}

bool _rwPluginRegistryInitObject(const RwPluginRegistry& registry, void* pObject)
{
    for (size_t i = 0; i < registry.entries.size(); ++i) {
        const RwPluginEntry& entry = registry.entries[i];
        if (entry.pConstructor == nullptr || entry.pConstructor(pObject, entry.nOffset, entry.nSize) != nullptr)
            continue;
        while (i-- > 0) {
            const RwPluginEntry& built = registry.entries[i];
            if (built.pDestructor != nullptr)
                built.pDestructor(pObject, built.nOffset, built.nSize);
        }
        return false;
    }
    return true;
}

void _rwPluginRegistryDeInitObject(const RwPluginRegistry& registry, void* pObject)
{
    for (size_t i = registry.entries.size(); i-- > 0;) {
        const RwPluginEntry& entry = registry.entries[i];
        if (entry.pDestructor != nullptr)
            entry.pDestructor(pObject, entry.nOffset, entry.nSize);
    }
}
