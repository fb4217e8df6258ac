/*
 * Writes a texture as a chunk: a struct with the filter and addressing word, the name, the mask
 * name and the plug-in data, but no pixels. RwTextureStreamGetSize and RwTextureStreamWrite have
 * to agree on this content, because the size goes into the chunk header before the content
 * follows.
 */
#include "Kits/RenderWare/RwTextureStream.h"

#include "Kits/RenderWare/RwPluginStream.h"
#include "Kits/RenderWare/RwStream.h"
#include "Kits/RenderWare/RwString.h"

namespace {

constexpr uint32_t STRUCT_SIZE = 4;

// A string chunk holds the text, its zero and filler up to a multiple of four bytes.
uint32_t StringPayloadSize(const char* pText) { return (static_cast<uint32_t>(rwstrlen(pText)) + 4) & ~3u; }

bool WriteString(RwStream* pStream, const char* pText)
{
    const uint32_t nLength = static_cast<uint32_t>(rwstrlen(pText));
    // A text of 3 characters has a payload of 4 and one of 4 a payload of 8, so one to four zeros
    // follow and aZeros suffices.
    const uint32_t nPayload = StringPayloadSize(pText);
    const char aZeros[4] = {};
    return _rwStreamWriteVersionedChunkHeader(pStream, rwID_STRING, nPayload, rwLIBRARYCURRENTVERSION,
                                              rwLIBRARYWRITEBUILD) &&
           RwStreamWrite(pStream, pText, nLength) != nullptr &&
           RwStreamWrite(pStream, aZeros, nPayload - nLength) != nullptr;
}

} // namespace

int32_t RwTextureStreamGetSize(const RwTexture* pTexture)
{
    // The texture's own chunk header is not counted; the four here belong to the struct, the name,
    // the mask and the plug-in data.
    return static_cast<int32_t>(rwCHUNKHEADERSIZE + STRUCT_SIZE + rwCHUNKHEADERSIZE + StringPayloadSize(pTexture->name) +
                                rwCHUNKHEADERSIZE + StringPayloadSize(pTexture->mask) + rwCHUNKHEADERSIZE) +
           _rwPluginRegistryGetSize(_rwTextureGetPluginRegistry(), pTexture);
}

RwStream* RwTextureStreamWrite(const RwTexture* pTexture, RwStream* pStream)
{
    const int32_t nWord = static_cast<int32_t>(pTexture->filterAddressing);
    // The chain stops at the first write that fails; nothing here takes back what was written
    // before it.
    const bool bWritten =
        _rwStreamWriteVersionedChunkHeader(pStream, rwID_TEXTURE, static_cast<uint32_t>(RwTextureStreamGetSize(pTexture)),
                                           rwLIBRARYCURRENTVERSION, rwLIBRARYWRITEBUILD) &&
        _rwStreamWriteVersionedChunkHeader(pStream, rwID_STRUCT, STRUCT_SIZE, rwLIBRARYCURRENTVERSION,
                                           rwLIBRARYWRITEBUILD) &&
        RwStreamWriteInt32(pStream, &nWord, sizeof(nWord)) != nullptr && WriteString(pStream, pTexture->name) &&
        WriteString(pStream, pTexture->mask) &&
        _rwPluginRegistryWriteDataChunks(_rwTextureGetPluginRegistry(), pStream, pTexture);
    return bWritten ? pStream : nullptr;
}
