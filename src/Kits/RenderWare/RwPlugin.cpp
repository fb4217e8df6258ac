/*
 * Keeps one list of plug-ins per kind of object and gives each plug-in a fixed place behind the
 * object's own fields. Registration works only while a shared open flag is set, and each addition
 * grows the size that new objects of the kind are allocated with. The recorded offsets and sizes
 * are later handed to the callbacks that set up, tear down and copy an object's plug-in data.
 * Registration therefore has to be finished before the first object of the kind is made.
 */
#include "Kits/RenderWare/RwPlugin.h"

#include "Kits/RenderWare/RwDebug.h"

#include <cstring>

namespace {

bool g_bRegistriesOpen = false;

// Plug-in data may hold pointers and doubles.
constexpr int32_t PLUGIN_DATA_ALIGNMENT = 8;

// Rounds up to the next multiple of 8: 13 becomes 20 / 8 * 8 = 16, while 16 stays 16 and 0 stays
// 0.
int32_t AlignUp(int32_t nSize)
{
    return (nSize + PLUGIN_DATA_ALIGNMENT - 1) / PLUGIN_DATA_ALIGNMENT * PLUGIN_DATA_ALIGNMENT;
}

// Every registry of the program, so that a new engine run starts them all empty.
std::vector<RwPluginRegistry*>& AllRegistries()
{
    // A function-local static is built on first use, so registries that are themselves globals can
    // enter the list whatever order static construction takes.
    static std::vector<RwPluginRegistry*> registries;
    return registries;
}

// The pointer leads into the registry's vector, so it is good only until the next plug-in is
// added.
RwPluginEntry* FindOpenEntry(RwPluginRegistry& registry, const char* pFunction, uint32_t nPluginID)
{
    if (!g_bRegistriesOpen) {
        RwDebugSendMessage(rwDEBUGERROR, pFunction,
                           "plug-in 0x%x: plug-ins register between RwEngineInit and RwEngineOpen", nPluginID);
        return nullptr;
    }
    for (RwPluginEntry& entry : registry.entries)
        if (entry.nPluginID == nPluginID)
            return &entry;
    RwDebugSendMessage(rwDEBUGERROR, pFunction, "plug-in 0x%x is not registered for %s", nPluginID, registry.pKindName);
    return nullptr;
}

} // namespace

// The base is rounded up so that the first plug-in starts aligned: 20 bytes of own fields put it
// at offset 24.
RwPluginRegistry::RwPluginRegistry(const char* pKind, int32_t nBase)
    : pKindName(pKind), nBaseSize(AlignUp(nBase)), nSizeOfStruct(AlignUp(nBase))
{
    // The list keeps this address and nothing takes it out again, so a registry must stay alive as
    // long as _rwPluginRegistryForgetAll may run.
    AllRegistries().push_back(this);
}

void _rwPluginRegistrySetOpen(bool bOpen) { g_bRegistriesOpen = bOpen; }

// Objects have to be destroyed before this runs: with the entries gone, their plug-in destructors
// would no longer be called. The registries stay listed, and offsets start again from the base
// size.
void _rwPluginRegistryForgetAll()
{
    for (RwPluginRegistry* pRegistry : AllRegistries()) {
        pRegistry->entries.clear();
        pRegistry->nSizeOfStruct = pRegistry->nBaseSize;
    }
}

int32_t _rwPluginRegistryAddPlugin(RwPluginRegistry& registry, const char* pFunction, int32_t nSize, uint32_t nPluginID,
                                   RwPluginObjectConstructor pConstructor, RwPluginObjectDestructor pDestructor,
                                   RwPluginObjectCopy pCopy)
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
    // An offset of 0 or more means the identifier was found, since -1 stands for absent.
    if (_rwPluginRegistryGetPluginOffset(registry, nPluginID) >= 0) {
        RwDebugSendMessage(rwDEBUGERROR, pFunction, "plug-in 0x%x is already registered", nPluginID);
        return -1;
    }
    // With 24 bytes so far, a plug-in of 5 bytes gets offset 24 and the struct grows to 32. The
    // entry keeps the unrounded 5, which is what the callbacks receive. A size of 0 is allowed and
    // adds no bytes.
    int32_t nOffset = registry.nSizeOfStruct;
    registry.entries.push_back({nPluginID, nSize, nOffset, pConstructor, pDestructor, pCopy});
    registry.nSizeOfStruct += AlignUp(nSize);
    return nOffset;
}

int32_t _rwPluginRegistryAddPluginStream(RwPluginRegistry& registry, const char* pFunction, uint32_t nPluginID,
                                         RwPluginDataChunkReadCallBack pRead, RwPluginDataChunkWriteCallBack pWrite,
                                         RwPluginDataChunkGetSizeCallBack pGetSize)
{
    RwPluginEntry* pEntry = FindOpenEntry(registry, pFunction, nPluginID);
    if (pEntry == nullptr)
        return -1;
    // A second call for the same plug-in replaces all three callbacks, null ones included.
    pEntry->pRead = pRead;
    pEntry->pWrite = pWrite;
    pEntry->pGetSize = pGetSize;
    return pEntry->nOffset;
}

int32_t _rwPluginRegistryAddPlgnStrmlwysCB(RwPluginRegistry& registry, const char* pFunction, uint32_t nPluginID,
                                           RwPluginDataChunkAlwaysCallBack pAlways)
{
    RwPluginEntry* pEntry = FindOpenEntry(registry, pFunction, nPluginID);
    if (pEntry == nullptr)
        return -1;
    pEntry->pAlways = pAlways;
    return pEntry->nOffset;
}

int32_t _rwPluginRegistryAddPlgnStrmRightsCB(RwPluginRegistry& registry, const char* pFunction, uint32_t nPluginID,
                                             RwPluginDataChunkRightsCallBack pRights)
{
    RwPluginEntry* pEntry = FindOpenEntry(registry, pFunction, nPluginID);
    if (pEntry == nullptr)
        return -1;
    pEntry->pRights = pRights;
    return pEntry->nOffset;
}

const RwPluginEntry* _rwPluginRegistryFindEntry(const RwPluginRegistry& registry, uint32_t nPluginID)
{
    for (const RwPluginEntry& entry : registry.entries)
        if (entry.nPluginID == nPluginID)
            return &entry;
    return nullptr;
}

int32_t _rwPluginRegistryGetPluginOffset(const RwPluginRegistry& registry, uint32_t nPluginID)
{
    const RwPluginEntry* pEntry = _rwPluginRegistryFindEntry(registry, nPluginID);
    return pEntry != nullptr ? pEntry->nOffset : -1;
}

bool _rwPluginRegistryInitObject(const RwPluginRegistry& registry, void* pObject)
{
    for (size_t i = 0; i < registry.entries.size(); ++i) {
        const RwPluginEntry& entry = registry.entries[i];
        // A plug-in without a constructor counts as set up, and its data stays as the caller
        // prepared it.
        if (entry.pConstructor == nullptr || entry.pConstructor(pObject, entry.nOffset, entry.nSize) != nullptr)
            continue;
        // The decrement in the test steps past the failing entry first: a failure at index 2
        // destructs 1 and then 0, never 2. A constructor that fails must therefore clean up after
        // itself.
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
    // Testing before decrementing lets the unsigned index end at 0: three entries are visited as
    // 2, 1, 0 and an empty registry not at all. What a destructor answers is ignored.
    for (size_t i = registry.entries.size(); i-- > 0;) {
        const RwPluginEntry& entry = registry.entries[i];
        if (entry.pDestructor != nullptr)
            entry.pDestructor(pObject, entry.nOffset, entry.nSize);
    }
}

bool _rwPluginRegistryCopyObject(const RwPluginRegistry& registry, void* pDstObject, const void* pSrcObject)
{
    // The first failing copy ends the loop, and data copied by earlier plug-ins stays in the
    // destination.
    for (const RwPluginEntry& entry : registry.entries) {
        if (entry.pCopy != nullptr) {
            if (entry.pCopy(pDstObject, pSrcObject, entry.nOffset, entry.nSize) == nullptr)
                return false;
            continue;
        }
        // A raw copy duplicates pointers, not what they point to, so a plug-in that owns memory
        // through its data needs a copy callback.
        std::memcpy(static_cast<char*>(pDstObject) + entry.nOffset,
                    static_cast<const char*>(pSrcObject) + entry.nOffset, static_cast<size_t>(entry.nSize));
    }
    return true;
}
