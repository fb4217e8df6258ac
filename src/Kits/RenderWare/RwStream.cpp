/*
 * Reads and writes chunked binary data through one stream object with a single position. Opening
 * puts a file's bytes or the caller's memory behind pData, while a write stream gathers its bytes
 * in ownData until RwStreamClose hands them over. Reading a chunk header records it in lastHeader;
 * _rwStreamEnterChunk then pushes it on the chunk stack, whose top bounds the reads, skips and
 * searches that follow, until the chunk is left or abandoned. Failures in the data are reported
 * with the stream's name, if it is a file, and usually the chunk and offset.
 */
#include "Kits/RenderWare/RwStream.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwFile.h"
#include "Kits/RenderWare/RwString.h"
#include "Platform/Files/FileBytes.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

bool IsReading(const RwStream* pStream) { return pStream->accessType == rwSTREAMREAD; }

// Offsets are absolute in the stream's bytes. With no chunk entered the whole stream is the limit;
// a write stream keeps nSize at 0.
size_t InnermostEnd(const RwStream* pStream)
{
    return pStream->chunks.empty() ? pStream->nSize : pStream->chunks.back().nEnd;
}

// "chunk 0x10 at offset 24" or "the stream", for messages.
std::string Innermost(const RwStream* pStream)
{
    if (pStream->chunks.empty())
        return "the stream";
    // The longest text, with 8 hex digits and a 20-digit offset, takes 47 characters and its zero.
    char sText[64];
    rwsprintf(sText, sizeof(sText), "chunk 0x%x at offset %zu", pStream->chunks.back().nType,
              pStream->chunks.back().nHeaderOffset);
    return sText;
}

// Reads the file into the stream's memory and points the stream at it.
bool ReadFileWhole(RwStream* pStream)
{
    FILE* pFile = rwfopen(pStream->name.c_str(), "rb");
    if (pFile == nullptr)
        return false;
    // The bytes go straight into the stream's memory: no buffer of the C library in between.
    std::setvbuf(pFile, nullptr, _IONBF, 0);
    // The file's size, when it tells it, takes the bytes in one read into memory that is not
    // cleared first, as the read fills it; whatever the read leaves (a file that grew, or one that
    // cannot seek) follows in pieces.
    const long nSize = rwfseek(pFile, 0, SEEK_END) == 0 ? rwftell(pFile) : -1;
    // Stays 0 when the file tells no size, so that the code below takes all of it in pieces.
    size_t nRead = 0;
    if (nSize > 0 && rwfseek(pFile, 0, SEEK_SET) == 0) {
        pStream->fileBytes = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(nSize));
        nRead = rwfread(pStream->fileBytes.get(), 1, static_cast<size_t>(nSize), pFile);
    } else {
        // Back to the start, as measuring the size may have left the file at its end.
        rwfseek(pFile, 0, SEEK_SET);
    }
    // One byte more tells whether the first read took everything. A file of 100 bytes that told
    // 100 gives EOF here; an empty file does too and opens as a stream of no bytes.
    const int nNext = std::fgetc(pFile);
    if (nNext == EOF) {
        rwfclose(pFile);
        pStream->pData = pStream->fileBytes.get();
        pStream->nSize = nRead;
        return true;
    }
    // More follows: it joins what the one read took, piece by piece.
    std::vector<uint8_t>& bytes = pStream->ownData;
    // The probe byte has already left the file, so it must be stored right after the first read's
    // bytes and before the pieces. Without a first read the range is empty.
    bytes.assign(pStream->fileBytes.get(), pStream->fileBytes.get() + nRead);
    bytes.push_back(static_cast<uint8_t>(nNext));
    pStream->fileBytes.reset();
    constexpr size_t PIECE_SIZE = 65536;
    // A short piece ends the loop: with 70000 bytes to come it takes 65536, then 4464. The vector
    // grows by a full piece before each read and is cut to what arrived.
    for (size_t nMore = PIECE_SIZE; nMore == PIECE_SIZE;) {
        const size_t nHave = bytes.size();
        bytes.resize(nHave + PIECE_SIZE);
        nMore = rwfread(bytes.data() + nHave, 1, PIECE_SIZE, pFile);
        bytes.resize(nHave + nMore);
    }
    rwfclose(pFile);
    // Taken after the last resize, since growing the vector can move its bytes.
    pStream->pData = bytes.data();
    pStream->nSize = bytes.size();
    return true;
}

} // namespace

// The caller owns the stream and ends it with RwStreamClose. Branches that succeed return at once;
// the others fall through to the delete at the end.
RwStream* RwStreamOpen(RwStreamType eType, RwStreamAccessType eAccess, const void* pData)
{
    auto* pStream = new (std::nothrow) RwStream{eType, eAccess, {}, {}, {}, nullptr, 0, 0, nullptr, {}, {}, false};
    if (pStream == nullptr)
        return nullptr;
    if (eType == rwSTREAMFILENAME && eAccess == rwSTREAMREAD && pData != nullptr) {
        pStream->name = static_cast<const char*>(pData);
        if (ReadFileWhole(pStream))
            return pStream;
        RwDebugSendMessage(rwDEBUGERROR, "RwStreamOpen", "cannot open \"%s\"", pStream->name.c_str());
    } else if (eType == rwSTREAMMEMORY && eAccess == rwSTREAMREAD && pData != nullptr) {
        const auto* pMemory = static_cast<const RwMemory*>(pData);
        pStream->name = "memory";
        // The bytes are read in place, not copied: the caller's memory must stay until the stream
        // is closed. The RwMemory itself is not needed after this.
        pStream->pData = pMemory->start;
        pStream->nSize = pMemory->length;
        return pStream;
    } else if (eType == rwSTREAMMEMORY && eAccess == rwSTREAMWRITE && pData != nullptr) {
        pStream->name = "memory";
        // The parameter is const for the sake of the read streams, but RwStreamClose writes to
        // this RwMemory, so it must be writable and outlive the stream.
        pStream->pMemoryOut = static_cast<RwMemory*>(const_cast<void*>(pData));
        return pStream;
    } else {
        // A null pData ends up here as well, whatever the type and access.
        RwDebugSendMessage(rwDEBUGERROR, "RwStreamOpen", "no stream of type %d with access %d", eType, eAccess);
    }
    delete pStream;
    return nullptr;
}

// The stream is gone after this call even when it answers false. Pointers from _rwStreamPeek into
// a file's bytes go with it.
bool RwStreamClose(RwStream* pStream, void* /*pData*/)
{
    bool bClosed = true;
    if (pStream->pMemoryOut != nullptr) {
        const size_t nLength = pStream->ownData.size();
        // malloc, because the caller frees the block with std::free. At least one byte is asked
        // for, so that an empty stream still gets a block and a null start means that the memory
        // ran out.
        auto* pBytes = static_cast<uint8_t*>(std::malloc(std::max<size_t>(nLength, 1)));
        if (pBytes != nullptr) {
            std::memcpy(pBytes, pStream->ownData.data(), nLength);
            *pStream->pMemoryOut = {pBytes, static_cast<uint32_t>(nLength)};
        } else {
            *pStream->pMemoryOut = {nullptr, 0};
            bClosed = false;
        }
    }
    delete pStream;
    return bClosed;
}

size_t _rwStreamBytesLeft(const RwStream* pStream)
{
    const size_t nEnd = InnermostEnd(pStream);
    // Compared first, as the unsigned difference would wrap to a huge count if the position lay
    // past the end.
    return nEnd > pStream->nPosition ? nEnd - pStream->nPosition : 0;
}

size_t _rwStreamTell(const RwStream* pStream) { return pStream->nPosition; }

// Does not move the stream; the caller must keep within *pLeft, which may be 0 beside a non-null
// pointer.
const uint8_t* _rwStreamPeek(const RwStream* pStream, size_t* pLeft)
{
    if (!IsReading(pStream)) {
        *pLeft = 0;
        return nullptr;
    }
    *pLeft = _rwStreamBytesLeft(pStream);
    return pStream->pData + pStream->nPosition;
}

uint32_t RwStreamRead(RwStream* pStream, void* pBuffer, uint32_t nLength)
{
    if (!IsReading(pStream))
        return 0;
    // Clamped to the innermost chunk: 16 bytes asked with 10 left copies 10, moves by 10 and
    // reports the shortfall.
    const size_t nRead = std::min<size_t>(nLength, _rwStreamBytesLeft(pStream));
    if (nRead > 0)
        std::memcpy(pBuffer, pStream->pData + pStream->nPosition, nRead);
    pStream->nPosition += nRead;
    // The position has already moved, so nRead is taken off again to name where the read began. On
    // a short read nRead is also all that was left.
    if (nRead < nLength)
        _rwStreamReportError(pStream, "RwStreamRead", "%u bytes asked at offset %zu, %zu left in %s", nLength,
                             pStream->nPosition - nRead, nRead, Innermost(pStream).c_str());
    return static_cast<uint32_t>(nRead);
}

RwStream* RwStreamSkip(RwStream* pStream, uint32_t nOffset)
{
    // All or nothing: a skip too long leaves the position where it was, while one of exactly the
    // bytes left is allowed.
    if (!IsReading(pStream) || nOffset > _rwStreamBytesLeft(pStream)) {
        _rwStreamReportError(pStream, "RwStreamSkip", "cannot skip %u bytes at offset %zu: %zu left in %s", nOffset,
                             pStream->nPosition, _rwStreamBytesLeft(pStream), Innermost(pStream).c_str());
        return nullptr;
    }
    pStream->nPosition += nOffset;
    return pStream;
}

RwStream* RwStreamWrite(RwStream* pStream, const void* pBuffer, uint32_t nLength)
{
    // Fails without a message on a stream not opened for writing.
    if (pStream->accessType != rwSTREAMWRITE)
        return nullptr;
    const auto* pBytes = static_cast<const uint8_t*>(pBuffer);
    // Bytes are appended; the position follows the end of the data and does not choose where they
    // go.
    pStream->ownData.insert(pStream->ownData.end(), pBytes, pBytes + nLength);
    pStream->nPosition = pStream->ownData.size();
    return pStream;
}

// The console and this machine are both little-endian: the values go as they are in memory.
RwStream* RwStreamReadInt32(RwStream* pStream, int32_t* pInts, uint32_t nLength)
{
    // RwStreamRead has already reported a short read, and the array may then be partly filled.
    return RwStreamRead(pStream, pInts, nLength) == nLength ? pStream : nullptr;
}

RwStream* RwStreamReadReal(RwStream* pStream, float* pReals, uint32_t nLength)
{
    return RwStreamRead(pStream, pReals, nLength) == nLength ? pStream : nullptr;
}

RwStream* RwStreamWriteInt32(RwStream* pStream, const int32_t* pInts, uint32_t nLength)
{
    return RwStreamWrite(pStream, pInts, nLength);
}

RwStream* RwStreamWriteReal(RwStream* pStream, const float* pReals, uint32_t nLength)
{
    return RwStreamWrite(pStream, pReals, nLength);
}

// Moves the stream to the payload on success and leaves it where it was on failure. Any of the
// output pointers may be null.
bool _rwStreamReadChunkHeader(RwStream* pStream, uint32_t* pType, uint32_t* pLength, uint32_t* pVersion,
                              uint32_t* pBuild)
{
    if (!IsReading(pStream))
        return false;
    const size_t nLeft = _rwStreamBytesLeft(pStream);
    const size_t nOffset = pStream->nPosition;
    // Nothing left is the ordinary end of a list of chunks and passes without a message; 1 to 11
    // bytes left are a damaged header and are reported below.
    if (nLeft == 0)
        return false;
    if (nLeft < rwCHUNKHEADERSIZE) {
        _rwStreamReportError(pStream, "_rwStreamReadChunkHeader",
                             "a chunk header at offset %zu is cut off: %zu bytes left in %s", nOffset, nLeft,
                             Innermost(pStream).c_str());
        return false;
    }
    const std::span<const uint8_t> header(pStream->pData + nOffset, rwCHUNKHEADERSIZE);
    const uint32_t nType = Platform::LittleEndian32(header, 0);
    const uint32_t nLength = Platform::LittleEndian32(header, 4);
    const uint32_t nStamp = Platform::LittleEndian32(header, 8);
    // The check above keeps this subtraction from wrapping. With 40 bytes left the payload may
    // claim up to 28. Searches that step over a payload by moving nPosition directly rely on this
    // check.
    if (nLength > nLeft - rwCHUNKHEADERSIZE) {
        _rwStreamReportError(pStream, "_rwStreamReadChunkHeader",
                             "chunk 0x%x at offset %zu claims %u bytes, but %s holds only %zu after its header", nType,
                             nOffset, nLength, Innermost(pStream).c_str(), nLeft - rwCHUNKHEADERSIZE);
        return false;
    }
    pStream->nPosition += rwCHUNKHEADERSIZE;
    // The position is already past the header: one at offset 24 with a length of 100 has its
    // payload at 36 and its end at 136.
    pStream->lastHeader = {nType, nOffset, pStream->nPosition + nLength};
    pStream->bHeaderValid = true;
    if (pType != nullptr)
        *pType = nType;
    if (pLength != nullptr)
        *pLength = nLength;
    if (pVersion != nullptr)
        *pVersion = RwLibraryStampVersion(nStamp);
    if (pBuild != nullptr)
        *pBuild = RwLibraryStampBuild(nStamp);
    return true;
}

bool _rwStreamWriteVersionedChunkHeader(RwStream* pStream, uint32_t nType, uint32_t nLength, uint32_t nVersion,
                                        uint32_t nBuild)
{
    // The three words go out as they lie in memory, 12 bytes. Version 0x35000 and build 0xFFFF
    // pack to 0x1400FFFF, which RwLibraryStampVersion turns back into 0x35000. The caller must
    // know the payload length beforehand, as nothing fills it in later.
    const uint32_t aHeader[3] = {nType, nLength, RwLibraryStampPack(nVersion, nBuild)};
    return RwStreamWrite(pStream, aHeader, sizeof(aHeader)) != nullptr;
}

bool RwStreamFindChunk(RwStream* pStream, uint32_t nType, uint32_t* pLength, uint32_t* pVersion)
{
    uint32_t nFoundType;
    uint32_t nLength;
    uint32_t nVersion;
    for (;;) {
        // False at the quiet end of the enclosing chunk as well as for a broken header. Chunks
        // already stepped over stay behind the stream; the search does not go back.
        if (!_rwStreamReadChunkHeader(pStream, &nFoundType, &nLength, &nVersion, nullptr))
            return false;
        // Other types are passed without a look inside, so a chunk of the wanted type nested in
        // one of them is not found, and their versions do not matter.
        if (nFoundType != nType) {
            // The header was checked against what is left: the skip stays inside.
            pStream->nPosition += nLength;
            continue;
        }
        // A refused chunk leaves the stream at its payload, and the caller's outputs unwritten.
        if (nVersion < rwLIBRARYBASEVERSION) {
            _rwStreamReportError(pStream, "RwStreamFindChunk",
                                 "Old version 0x%x < rwLIBRARYBASEVERSION 0x%x, and should be converted with an older "
                                 "library",
                                 nVersion, rwLIBRARYBASEVERSION);
            return false;
        }
        if (nVersion > rwLIBRARYCURRENTVERSION) {
            _rwStreamReportError(pStream, "RwStreamFindChunk", "Version 0x%x is newer than rwLIBRARYCURRENTVERSION 0x%x",
                                 nVersion, rwLIBRARYCURRENTVERSION);
            return false;
        }
        // Still accepted, with a message: 0x33000 itself gets one, 0x34000 does not.
        if (nVersion <= 0x33000)
            RwDebugSendMessage(rwDEBUGMESSAGE, "RwStreamFindChunk",
                               "Old version 0x%0x < rwLIBRARYCURRENTVERSION 0x%x; content may be sub-optimal", nVersion,
                               rwLIBRARYCURRENTVERSION);
        if (pLength != nullptr)
            *pLength = nLength;
        if (pVersion != nullptr)
            *pVersion = nVersion;
        return true;
    }
}

bool _rwStreamEnterChunk(RwStream* pStream)
{
    const RwStreamChunk& header = pStream->lastHeader;
    // The position must still be right behind the header: for one at offset 24 that is 36. After
    // reading even one byte of the payload the chunk can no longer be entered.
    if (!pStream->bHeaderValid || header.nHeaderOffset + rwCHUNKHEADERSIZE != pStream->nPosition)
        return false;
    pStream->chunks.push_back(header);
    // One header, one entry. In a chunk just entered the position has not moved yet, so without
    // this a second call would push the same chunk again.
    pStream->bHeaderValid = false;
    return true;
}

// Needs an entered chunk, as the stack is not checked for being empty. The chunk is popped
// whichever way this answers.
bool _rwStreamLeaveChunk(RwStream* pStream)
{
    const size_t nEnd = pStream->chunks.back().nEnd;
    pStream->chunks.pop_back();
    if (pStream->nPosition > nEnd)
        return false;
    // Steps over what the reader left unread: with the end at 136 and the stream at 100, the next
    // header is read at 136.
    pStream->nPosition = nEnd;
    return true;
}

// Like _rwStreamLeaveChunk it needs an entered chunk, but the position stays at the point of
// failure.
void _rwStreamAbandonChunk(RwStream* pStream) { pStream->chunks.pop_back(); }

bool _rwStreamCountFits(RwStream* pStream, int64_t nCount, uint32_t nItemSize, const char* pWhat)
{
    const size_t nLeft = _rwStreamBytesLeft(pStream);
    // The sign is tested first, as a negative count would turn into a huge unsigned one. The
    // product is taken in 64 bits: 0x40000000 items of 8 bytes make 0x200000000, which 32 bits
    // would cut to 0.
    if (nCount >= 0 && static_cast<uint64_t>(nCount) * nItemSize <= nLeft)
        return true;
    _rwStreamReportError(pStream, "_rwStreamCountFits", "%s %lld at offset %zu: %zu bytes left in %s cannot hold them",
                         pWhat, static_cast<long long>(nCount), pStream->nPosition, nLeft, Innermost(pStream).c_str());
    return false;
}

void _rwStreamReportError(const RwStream* pStream, const char* pFunction, const char* pFormat, ...)
{
    char sText[384];
    va_list args;
    va_start(args, pFormat);
    // The arguments are turned into text first, so that the file's name can be put in front of the
    // finished message.
    rwvsprintf(sText, sizeof(sText), pFormat, args);
    va_end(args);
    if (pStream->type == rwSTREAMFILENAME)
        RwDebugSendMessage(rwDEBUGERROR, pFunction, "%s: %s", pStream->name.c_str(), sText);
    else
        RwDebugSendMessage(rwDEBUGERROR, pFunction, "%s", sText);
}

void _rwStreamReportBadData(const RwStream* pStream, const char* pFunction, const char* pFormat, ...)
{
    char sText[256];
    va_list args;
    va_start(args, pFormat);
    rwvsprintf(sText, sizeof(sText), pFormat, args);
    va_end(args);
    // The finished text goes in through %s, so a percent sign in it is not taken for a format.
    _rwStreamReportError(pStream, pFunction, "%s at offset %zu in %s", sText, pStream->nPosition,
                         Innermost(pStream).c_str());
}

bool _rwStreamReadStruct(RwStream* pStream, void* pBuffer, uint32_t nSize, uint32_t* pVersion)
{
    uint32_t nLength;
    // The search ends quietly when the chunk runs out, so the absence is reported here; after a
    // refused version this comes as a second message.
    if (!RwStreamFindChunk(pStream, rwID_STRUCT, &nLength, pVersion)) {
        _rwStreamReportError(pStream, "_rwStreamReadStruct", "no struct chunk at offset %zu in %s", pStream->nPosition,
                             Innermost(pStream).c_str());
        return false;
    }
    std::memset(pBuffer, 0, nSize);
    // A payload of 8 bytes for a 16-byte buffer fills 8 and leaves 8 zero; one of 20 fills all 16,
    // and the last 4 are stepped over below.
    const uint32_t nRead = std::min(nLength, nSize);
    // The header was checked: the whole payload is there.
    RwStreamRead(pStream, pBuffer, nRead);
    pStream->nPosition += nLength - nRead;
    return true;
}

char* _rwStringStreamFindAndRead(char* pBuffer, uint32_t nBufferSize, RwStream* pStream)
{
    uint32_t nType;
    uint32_t nLength;
    uint32_t nVersion;
    for (;;) {
        // Kept for the messages, as reading the header moves the position to the payload.
        const size_t nHeaderOffset = pStream->nPosition;
        if (!_rwStreamReadChunkHeader(pStream, &nType, &nLength, &nVersion, nullptr)) {
            _rwStreamReportError(pStream, "_rwStringStreamFindAndRead", "no string at offset %zu in %s", nHeaderOffset,
                                 Innermost(pStream).c_str());
            return nullptr;
        }
        if (nType != rwID_STRING && nType != rwID_UNICODESTRING) {
            pStream->nPosition += nLength;
            continue;
        }
        const bool bUnicode = nType == rwID_UNICODESTRING;
        // Two bytes make one unicode character; an odd last byte is not counted, so 9 bytes give 4
        // characters.
        const uint32_t nCharacters = bUnicode ? nLength / 2 : nLength;
        // A buffer of size 0 is refused here, as nBufferSize - 1 would wrap below. A string of
        // exactly the buffer's size passes.
        if (nVersion < rwLIBRARYBASEVERSION || nVersion > rwLIBRARYCURRENTVERSION || nBufferSize == 0 ||
            nCharacters > nBufferSize) {
            _rwStreamReportError(pStream, "_rwStringStreamFindAndRead",
                                 "string chunk 0x%x at offset %zu of version 0x%x and %u bytes does not fit a buffer of "
                                 "%u",
                                 nType, nHeaderOffset, nVersion, nLength, nBufferSize);
            return nullptr;
        }
        const uint8_t* pPayload = pStream->pData + pStream->nPosition;
        // Of a unicode character the low byte is kept, which comes first in little-endian order;
        // characters above 0xFF lose their high byte.
        for (uint32_t i = 0; i < nCharacters; ++i)
            pBuffer[i] = static_cast<char>(bUnicode ? pPayload[2 * i] : pPayload[i]);
        // The payload carries its own zero; a full buffer loses its last character to ours.
        pBuffer[std::min(nCharacters, nBufferSize - 1)] = '\0';
        // Moves by the chunk's length, not by the characters copied, so that an odd byte is passed
        // too and the stream stands at the next header.
        pStream->nPosition += nLength;
        return pBuffer;
    }
}
