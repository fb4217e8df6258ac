/*
 * Moves an object's plug-in data between memory and its extension chunk. Reading dispatches each
 * sub-chunk by its type to the plug-in of that identifier, then gives the "always" callbacks their
 * say. Writing first adds up the announced sizes, because the chunk header goes out ahead of the
 * data, and then checks each writer against its announcement. A right-to-render record is only
 * collected while reading; the caller passes it on to the rights callback as a separate step.
 */
#include "Kits/RenderWare/RwPluginStream.h"

#include "Kits/RenderWare/RwDebug.h"

namespace {

// Both the size sum and the writing loop go by this answer, so they leave out the same plug-ins.
// One with a writer but no sizer, or the reverse, counts as having no data.
int32_t DataSize(const RwPluginEntry& entry, const void* pObject)
{
    if (entry.pWrite == nullptr || entry.pGetSize == nullptr)
        return 0;
    return entry.pGetSize(pObject, entry.nOffset, entry.nSize);
}

bool ReadRights(RwStream* pStream, uint32_t nLength, RwRightsRecord* pRights)
{
    if (nLength != 4 && nLength != 8) {
        _rwStreamReportBadData(pStream, "_rwPluginRegistryReadDataChunks",
                               "a right-to-render record of %u bytes (4 or 8 expected)", nLength);
        return false;
    }
    // A 4-byte record fills only the plug-in identifier, and the extra data stays 0; an 8-byte
    // record fills both.
    int32_t aRecord[2] = {0, 0};
    if (RwStreamReadInt32(pStream, aRecord, nLength) == nullptr)
        return false;
    // The record is checked and consumed even when the caller does not want it, so the stream
    // stands at the next sub-chunk either way.
    if (pRights != nullptr)
        *pRights = {true, static_cast<uint32_t>(aRecord[0]), static_cast<uint32_t>(aRecord[1])};
    return true;
}

bool ReadSubChunks(const RwPluginRegistry& registry, RwStream* pStream, void* pObject, RwRightsRecord* pRights)
{
    uint32_t nType;
    uint32_t nLength;
    // An extension without sub-chunks ends the loop at once and counts as a success.
    while (_rwStreamBytesLeft(pStream) > 0) {
        if (!_rwStreamReadChunkHeader(pStream, &nType, &nLength, nullptr, nullptr))
            return false;
        // This type is handled before the registry is searched, so a plug-in registered under the
        // same identifier would not have its reader called.
        if (nType == rwID_RIGHTTORENDER) {
            if (!ReadRights(pStream, nLength, pRights))
                return false;
            continue;
        }
        const RwPluginEntry* pEntry = _rwPluginRegistryFindEntry(registry, nType);
        if (pEntry == nullptr || pEntry->pRead == nullptr) {
            RwStreamSkip(pStream, nLength);
            continue;
        }
        // The plug-in reads inside its sub-chunk and no further.
        RwStreamChunkScope chunk(pStream);
        if (pEntry->pRead(pStream, static_cast<int32_t>(nLength), pObject, pEntry->nOffset, pEntry->nSize) == nullptr) {
            _rwStreamReportBadData(pStream, "_rwPluginRegistryReadDataChunks", "plug-in 0x%x of %s failed to read",
                                   nType, registry.pKindName);
            return false;
        }
        if (!chunk.Leave())
            return false;
    }
    return true;
}

} // namespace

bool _rwPluginRegistryReadDataChunks(const RwPluginRegistry& registry, RwStream* pStream, void* pObject,
                                     RwRightsRecord* pRights)
{
    // Cleared before the search, so that an extension without a record leaves bPresent false
    // rather than whatever the caller had there.
    if (pRights != nullptr)
        *pRights = {false, 0, 0};
    if (!RwStreamFindChunk(pStream, rwID_EXTENSION, nullptr, nullptr)) {
        _rwStreamReportBadData(pStream, "_rwPluginRegistryReadDataChunks", "no extension chunk of %s",
                               registry.pKindName);
        return false;
    }
    RwStreamChunkScope chunk(pStream);
    if (!ReadSubChunks(registry, pStream, pObject, pRights) || !chunk.Leave())
        return false;
    // These run once the whole extension has been read, also for plug-ins that had no sub-chunk in
    // it, so a callback can rely on the other plug-ins' data being read. The first refusal stops
    // the rest and fails the read.
    for (const RwPluginEntry& entry : registry.entries)
        if (entry.pAlways != nullptr && !entry.pAlways(pObject, entry.nOffset, entry.nSize)) {
            _rwStreamReportError(pStream, "_rwPluginRegistryReadDataChunks", "plug-in 0x%x of %s refused the object read",
                                 entry.nPluginID, registry.pKindName);
            return false;
        }
    return true;
}

// Only a callback that refuses makes this false. No record, an unregistered plug-in and a plug-in
// without a rights callback all count as success.
bool _rwPluginRegistryInvokeRights(const RwPluginRegistry& registry, const RwRightsRecord& rights, void* pObject)
{
    if (!rights.bPresent)
        return true;
    const RwPluginEntry* pEntry = _rwPluginRegistryFindEntry(registry, rights.nPluginID);
    if (pEntry == nullptr || pEntry->pRights == nullptr)
        return true;
    if (pEntry->pRights(pObject, pEntry->nOffset, pEntry->nSize, rights.nExtraData))
        return true;
    RwDebugSendMessage(rwDEBUGERROR, "_rwPluginRegistryInvokeRights", "plug-in 0x%x of %s refused the rights",
                       rights.nPluginID, registry.pKindName);
    return false;
}

int32_t _rwPluginRegistryGetSize(const RwPluginRegistry& registry, const void* pObject)
{
    int32_t nSize = 0;
    for (const RwPluginEntry& entry : registry.entries) {
        const int32_t nData = DataSize(entry, pObject);
        // Plug-ins with nothing to write cost no header either: sizes of 10, 0 and 6 add up to 16
        // bytes plus two headers.
        if (nData > 0)
            nSize += static_cast<int32_t>(rwCHUNKHEADERSIZE) + nData;
    }
    return nSize;
}

bool _rwPluginRegistryWriteDataChunks(const RwPluginRegistry& registry, RwStream* pStream, const void* pObject)
{
    // Each sizer runs here and again in the loop below, so it must give the same answer both times
    // for an unchanged object.
    const uint32_t nSize = static_cast<uint32_t>(_rwPluginRegistryGetSize(registry, pObject));
    if (!_rwStreamWriteVersionedChunkHeader(pStream, rwID_EXTENSION, nSize, rwLIBRARYCURRENTVERSION,
                                            rwLIBRARYWRITEBUILD))
        return false;
    for (const RwPluginEntry& entry : registry.entries) {
        const int32_t nData = DataSize(entry, pObject);
        if (nData <= 0)
            continue;
        // Taken ahead of the sub-chunk header, which is why the check below adds the header size
        // to the data.
        const size_t nStart = _rwStreamTell(pStream);
        if (!_rwStreamWriteVersionedChunkHeader(pStream, entry.nPluginID, static_cast<uint32_t>(nData),
                                                rwLIBRARYCURRENTVERSION, rwLIBRARYWRITEBUILD) ||
            entry.pWrite(pStream, nData, pObject, entry.nOffset, entry.nSize) == nullptr)
            return false;
        // A wrong length would make a reader look for the next sub-chunk header in the wrong
        // place, so the write fails here. What has already gone to the stream is not taken back.
        if (_rwStreamTell(pStream) - nStart != rwCHUNKHEADERSIZE + static_cast<size_t>(nData)) {
            RwDebugSendMessage(rwDEBUGERROR, "_rwPluginRegistryWriteDataChunks",
                               "plug-in 0x%x of %s wrote another size than it announced", entry.nPluginID,
                               registry.pKindName);
            return false;
        }
    }
    return true;
}
