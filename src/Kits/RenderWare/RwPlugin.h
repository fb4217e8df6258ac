#pragma once
// Plug-in registries: the plug-ins that extend one kind of the kit's objects (the engine itself,
// frames, atomics, clumps, lights, cameras ...), each with its identifier, the bytes it adds to
// every object of the kind and the callbacks that construct, destruct and copy that data, and,
// for plug-ins whose data travels in streams, the callbacks that read, write and size it.
// Plug-ins register while the engine is initialised and not yet open; each identifier once per
// kind. An object's plug-in data follows the object's own fields: offsets count from the object.
#include <cstddef>
#include <cstdint>
#include <vector>

struct RwStream;

// Each answers the object, or NULL when the plug-in's data cannot be set up, torn down or copied.
using RwPluginObjectConstructor = void* (*)(void* pObject, int32_t nOffsetInObject, int32_t nSizeInObject);
using RwPluginObjectDestructor = void* (*)(void* pObject, int32_t nOffsetInObject, int32_t nSizeInObject);
using RwPluginObjectCopy = void* (*)(void* pDstObject, const void* pSrcObject, int32_t nOffsetInObject,
                                     int32_t nSizeInObject);

// Stream callbacks. A reader gets the length of its data chunk and answers the stream, or NULL
// when the data is bad (the object's read then fails). A sizer answers the bytes its writer will
// write for the object; below 1 the object carries no data of the plug-in. "Always" runs for
// every object read, after its extension; "rights" runs for the plug-in that a right-to-render
// record names, with the record's extra data.
using RwPluginDataChunkReadCallBack = RwStream* (*)(RwStream* pStream, int32_t nLength, void* pObject,
                                                    int32_t nOffsetInObject, int32_t nSizeInObject);
using RwPluginDataChunkWriteCallBack = RwStream* (*)(RwStream* pStream, int32_t nLength, const void* pObject,
                                                     int32_t nOffsetInObject, int32_t nSizeInObject);
using RwPluginDataChunkGetSizeCallBack = int32_t (*)(const void* pObject, int32_t nOffsetInObject,
                                                     int32_t nSizeInObject);
using RwPluginDataChunkAlwaysCallBack = bool (*)(void* pObject, int32_t nOffsetInObject, int32_t nSizeInObject);
using RwPluginDataChunkRightsCallBack = bool (*)(void* pObject, int32_t nOffsetInObject, int32_t nSizeInObject,
                                                 uint32_t nExtraData);

struct RwPluginEntry {
    uint32_t nPluginID;
    int32_t nSize;
    int32_t nOffset;
    RwPluginObjectConstructor pConstructor;
    RwPluginObjectDestructor pDestructor;
    RwPluginObjectCopy pCopy;
    RwPluginDataChunkReadCallBack pRead = nullptr;
    RwPluginDataChunkWriteCallBack pWrite = nullptr;
    RwPluginDataChunkGetSizeCallBack pGetSize = nullptr;
    RwPluginDataChunkAlwaysCallBack pAlways = nullptr;
    RwPluginDataChunkRightsCallBack pRights = nullptr;
};

struct RwPluginRegistry {
    // nBaseSize: bytes of the object's own fields, where its plug-in data begins.
    explicit RwPluginRegistry(const char* pKindName, int32_t nBaseSize = 0);
    // A registry is known by its address for the whole program.
    RwPluginRegistry(const RwPluginRegistry&) = delete;
    RwPluginRegistry& operator=(const RwPluginRegistry&) = delete;
    const char* pKindName;
    int32_t nBaseSize;
    std::vector<RwPluginEntry> entries;
    int32_t nSizeOfStruct; // bytes of an object, its own fields and all plug-in data together
};

// Answers the plug-in's offset in the object, or -1 (the kit says why) when the registry is
// closed, the size is negative or the identifier is taken.
int32_t _rwPluginRegistryAddPlugin(RwPluginRegistry& registry, const char* pFunction, int32_t nSize, uint32_t nPluginID,
                                   RwPluginObjectConstructor pConstructor, RwPluginObjectDestructor pDestructor,
                                   RwPluginObjectCopy pCopy = nullptr);
// These answer the plug-in's offset, or -1 (the kit says why) when no plug-in of the identifier
// is registered or the registry is closed.
int32_t _rwPluginRegistryAddPluginStream(RwPluginRegistry& registry, const char* pFunction, uint32_t nPluginID,
                                         RwPluginDataChunkReadCallBack pRead, RwPluginDataChunkWriteCallBack pWrite,
                                         RwPluginDataChunkGetSizeCallBack pGetSize);
int32_t _rwPluginRegistryAddPlgnStrmlwysCB(RwPluginRegistry& registry, const char* pFunction, uint32_t nPluginID,
                                           RwPluginDataChunkAlwaysCallBack pAlways);
int32_t _rwPluginRegistryAddPlgnStrmRightsCB(RwPluginRegistry& registry, const char* pFunction, uint32_t nPluginID,
                                             RwPluginDataChunkRightsCallBack pRights);

// -1 when no plug-in of that identifier is registered.
int32_t _rwPluginRegistryGetPluginOffset(const RwPluginRegistry& registry, uint32_t nPluginID);
const RwPluginEntry* _rwPluginRegistryFindEntry(const RwPluginRegistry& registry, uint32_t nPluginID);
// Runs the constructors in registration order; when one fails, destructs those that ran, in
// reverse order, and answers false.
bool _rwPluginRegistryInitObject(const RwPluginRegistry& registry, void* pObject);
// Runs the destructors in reverse registration order.
void _rwPluginRegistryDeInitObject(const RwPluginRegistry& registry, void* pObject);
// Copies each plug-in's data by its copy callback, or byte for byte when it has none.
bool _rwPluginRegistryCopyObject(const RwPluginRegistry& registry, void* pDstObject, const void* pSrcObject);

// Whether registries take new plug-ins: between RwEngineInit and RwEngineOpen.
void _rwPluginRegistrySetOpen(bool bOpen);
// Forgets every plug-in of every registry: a new engine run starts without them.
void _rwPluginRegistryForgetAll();
