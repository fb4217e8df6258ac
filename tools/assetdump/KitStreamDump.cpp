/*
 * Dumps a kit stream in two passes: the first walks the chunk tree and prints each header, the
 * second runs the game's readers on the top-level chunks. The second steps through the raw bytes
 * by the lengths in the headers, so it runs only after a full walk. A kit error recorded in either
 * pass fails the file, even when the calls themselves succeed.
 */
#include "KitStreamDump.h"

#include "AssetReaders.h"
#include "ChunkNames.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwStream.h"
#include "Platform/Files/FileBytes.h"

#include <string>

namespace {

// The first error the kit reports while a file is dumped.
std::string g_sFirstError;

void RecordError(RwDebugType eType, const char* pText)
{
    if (eType <= rwDEBUGERROR && g_sFirstError.empty())
        g_sFirstError = pText;
}

// Routes the kit's messages to RecordError for its lifetime, then puts the previous handler back.
// Clearing the text first keeps one file's error from being reported for the next.
class ErrorCapture {
public:
    ErrorCapture() : m_pPrevious(RwDebugSetHandler(RecordError)) { g_sFirstError.clear(); }
    ~ErrorCapture() { RwDebugSetHandler(m_pPrevious); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

private:
    RwDebugHandler m_pPrevious;
};

bool DumpChunks(RwStream* pStream, int nDepth, bool bPluginData, std::FILE* pOut)
{
    while (_rwStreamBytesLeft(pStream) > 0) {
        const size_t nOffset = _rwStreamTell(pStream);
        uint32_t nType, nLength, nVersion, nBuild;
        if (!_rwStreamReadChunkHeader(pStream, &nType, &nLength, &nVersion, &nBuild))
            return false;
        const char* pName = bPluginData ? PluginDataName(nType) : ChunkName(nType);
        std::fprintf(pOut, "%*s0x%x %s  version 0x%x build 0x%x  %u bytes at %zu\n", 2 * nDepth, "", nType,
                     pName != nullptr ? pName : "(unknown)", nVersion, nBuild, nLength, nOffset);
        // Plug-in data is skipped whatever its ID, since a number there may equal a container's
        // type without holding chunks.
        if (bPluginData || !IsChunkContainer(nType)) {
            RwStreamSkip(pStream, nLength);
            continue;
        }
        RwStreamChunkScope chunk(pStream);
        if (!DumpChunks(pStream, nDepth + 1, nType == rwID_EXTENSION, pOut) || !chunk.Leave())
            return false;
    }
    return true;
}

// The stream covers one chunk, header included, because RwStreamFindChunk must read the header to
// bring the reader to the payload. It is closed before the result is examined, so failure releases
// it too.
bool RunReader(const AssetReader& reader, uint8_t* pChunk, size_t nSize, std::FILE* pOut)
{
    RwMemory memory{pChunk, static_cast<uint32_t>(nSize)};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    if (pStream == nullptr)
        return false;
    std::string sSummary;
    const bool bRead =
        RwStreamFindChunk(pStream, reader.nChunkType, nullptr, nullptr) && reader.Read(pStream, sSummary);
    RwStreamClose(pStream, nullptr);
    if (bRead)
        std::fprintf(pOut, "%s\n", sSummary.c_str());
    return bRead;
}

// Runs the reader of each top-level chunk that has one, on a stream of that chunk alone. The
// chunk tree was walked first: every header fits the file.
bool RunReaders(std::span<uint8_t> data, std::FILE* pOut)
{
    for (size_t nOffset = 0; data.size() - nOffset >= rwCHUNKHEADERSIZE;) {
        const uint32_t nType = Platform::LittleEndian32(data, nOffset);
        // The stored length leaves out the header: with a 12-byte header, a payload of 100 bytes
        // at offset 0 puts the next chunk at 112.
        const size_t nSize = rwCHUNKHEADERSIZE + Platform::LittleEndian32(data, nOffset + 4);
        for (const AssetReader& reader : AssetReaders())
            if (reader.nChunkType == nType && !RunReader(reader, &data[nOffset], nSize, pOut))
                return false;
        nOffset += nSize;
    }
    return true;
}

} // namespace

int DumpKitStream(const char* pPath, std::span<uint8_t> data, std::FILE* pOut, std::FILE* pErrors)
{
    if (data.size() > UINT32_MAX) {
        std::fprintf(pErrors, "%s: the file is larger than a stream can be\n", pPath);
        return 1;
    }
    // Set up before the stream opens, so that errors from opening are recorded too.
    ErrorCapture errors;
    std::fprintf(pOut, "%s\n", pPath);
    RwMemory memory{data.data(), static_cast<uint32_t>(data.size())};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    bool bClean = pStream != nullptr && DumpChunks(pStream, 1, false, pOut);
    if (pStream != nullptr)
        RwStreamClose(pStream, nullptr);
    bClean = bClean && RunReaders(data, pOut);
    if (bClean && g_sFirstError.empty())
        return 0;
    std::fprintf(pErrors, "%s: %s\n", pPath, g_sFirstError.empty() ? "the file does not read" : g_sFirstError.c_str());
    return 1;
}
