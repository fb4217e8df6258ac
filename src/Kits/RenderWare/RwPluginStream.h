#pragma once
// The extension chunk of one object: the data of its kind's plug-ins, each in a sub-chunk whose
// type is the plug-in's identifier. Sub-chunks of identifiers that no plug-in of the kind reads
// are skipped, so files written with plug-ins the game lacks still read.
#include "Kits/RenderWare/RwPlugin.h"
#include "Kits/RenderWare/RwStream.h"

// A right-to-render record (sub-chunk 0x1F): which plug-in renders the object, with its data.
struct RwRightsRecord {
    bool bPresent;
    uint32_t nPluginID;
    uint32_t nExtraData;
};

// Finds the object's extension chunk and reads it: every sub-chunk's reader, then every
// "always" callback. A failing reader, a sub-chunk longer than the extension or a right-to-render
// record of another length than 4 or 8 bytes fails the read. The record, when wanted, is returned
// for _rwPluginRegistryInvokeRights; otherwise it is skipped like any other sub-chunk.
bool _rwPluginRegistryReadDataChunks(const RwPluginRegistry& registry, RwStream* pStream, void* pObject,
                                     RwRightsRecord* pRights = nullptr);
// Calls the rights callback of the plug-in the record names, when the record is there and the
// plug-in has one. False when the callback fails.
bool _rwPluginRegistryInvokeRights(const RwPluginRegistry& registry, const RwRightsRecord& rights, void* pObject);

// The payload length of the object's extension chunk: every plug-in with data to write, each
// with its sub-chunk header.
int32_t _rwPluginRegistryGetSize(const RwPluginRegistry& registry, const void* pObject);
// Writes the extension chunk, header included.
bool _rwPluginRegistryWriteDataChunks(const RwPluginRegistry& registry, RwStream* pStream, const void* pObject);
