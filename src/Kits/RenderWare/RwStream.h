#pragma once
// The kit's binary streams: a file read whole, or memory read or written, as a sequence of
// chunks. A chunk is a 12-byte header (type, payload length, library stamp), then its payload,
// which may hold further chunks. Values are little-endian, floats IEEE 754 single precision.
//
// A reader that has found a chunk reads inside it: the stream knows the chunks it stands in, and
// no read, skip or search goes past the end of the innermost one. A chunk header that claims more
// bytes than its enclosing chunk (or the stream) holds fails with the kit's reason, naming the
// chunk's type and offset.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum RwStreamType : int32_t {
    rwNASTREAM = 0,
    rwSTREAMFILE = 1,
    rwSTREAMFILENAME = 2,
    rwSTREAMMEMORY = 3,
};

enum RwStreamAccessType : int32_t {
    rwNASTREAMACCESS = 0,
    rwSTREAMREAD = 1,
    rwSTREAMWRITE = 2,
    rwSTREAMAPPEND = 3,
};

// Memory that a stream reads, or that a memory write stream hands over when it closes (the caller
// frees start with std::free).
struct RwMemory {
    uint8_t* start;
    uint32_t length;
};

// Chunk identifiers of the game's files.
enum RwChunkID : uint32_t {
    rwID_STRUCT = 0x1,
    rwID_STRING = 0x2,
    rwID_EXTENSION = 0x3,
    rwID_CAMERA = 0x5,
    rwID_TEXTURE = 0x6,
    rwID_MATERIAL = 0x7,
    rwID_MATLIST = 0x8,
    rwID_FRAMELIST = 0xE,
    rwID_GEOMETRY = 0xF,
    rwID_CLUMP = 0x10,
    rwID_LIGHT = 0x12,
    rwID_UNICODESTRING = 0x13,
    rwID_ATOMIC = 0x14,
    rwID_TEXTURENATIVE = 0x15,
    rwID_TEXDICTIONARY = 0x16,
    rwID_GEOMETRYLIST = 0x1A,
    rwID_ANIMANIMATION = 0x1B,
    rwID_RIGHTTORENDER = 0x1F,
};

// The versions that searches accept, and the one writers stamp.
constexpr uint32_t rwLIBRARYBASEVERSION = 0x31000;
constexpr uint32_t rwLIBRARYCURRENTVERSION = 0x35000;
constexpr uint32_t rwLIBRARYWRITEBUILD = 0xFFFF;
constexpr uint32_t rwCHUNKHEADERSIZE = 12;

// The library stamp of a chunk header and its version and build.
constexpr uint32_t RwLibraryStampPack(uint32_t nVersion, uint32_t nBuild)
{
    return (((nVersion + 0x10000) >> 8) << 22) | ((nVersion & 0x3F) << 16) | (nBuild & 0xFFFF);
}
constexpr uint32_t RwLibraryStampVersion(uint32_t nStamp)
{
    return (nStamp & 0xFFFF0000) == 0 ? nStamp << 8 : 0x30000 + ((nStamp >> 14) & 0x3FF00) + ((nStamp >> 16) & 0x3F);
}
constexpr uint32_t RwLibraryStampBuild(uint32_t nStamp) { return (nStamp & 0xFFFF0000) == 0 ? 0 : nStamp & 0xFFFF; }


// A chunk the stream stands in: its type, where its header begins and where its payload ends.
struct RwStreamChunk {
    uint32_t nType;
    size_t nHeaderOffset;
    size_t nEnd;
};

struct RwStream {
    RwStreamType type;
    RwStreamAccessType accessType;
    std::string name;             // for messages
    std::unique_ptr<uint8_t[]> fileBytes; // a file read whole at the size it told
    std::vector<uint8_t> ownData;         // a file that told no size, or what a write stream wrote
    const uint8_t* pData;         // what a read stream reads
    size_t nSize;
    size_t nPosition;
    RwMemory* pMemoryOut; // where a memory write stream hands its bytes over
    std::vector<RwStreamChunk> chunks;
    RwStreamChunk lastHeader; // the chunk whose header was read last
    bool bHeaderValid;
};

// rwSTREAMFILENAME with rwSTREAMREAD: pData is a data-drive path. rwSTREAMMEMORY: pData is an
// RwMemory, read from or (rwSTREAMWRITE) filled at close. NULL, with the kit's reason, otherwise.
RwStream* RwStreamOpen(RwStreamType eType, RwStreamAccessType eAccess, const void* pData);
bool RwStreamClose(RwStream* pStream, void* pData);

// Answers the bytes read: fewer than asked when the innermost chunk or the stream ends first.
uint32_t RwStreamRead(RwStream* pStream, void* pBuffer, uint32_t nLength);
// NULL when fewer bytes remain in the innermost chunk.
RwStream* RwStreamSkip(RwStream* pStream, uint32_t nOffset);
RwStream* RwStreamWrite(RwStream* pStream, const void* pBuffer, uint32_t nLength);
// Arrays of 32-bit integers or floats; nLength in bytes. NULL on a short read.
RwStream* RwStreamReadInt32(RwStream* pStream, int32_t* pInts, uint32_t nLength);
RwStream* RwStreamReadReal(RwStream* pStream, float* pReals, uint32_t nLength);
RwStream* RwStreamWriteInt32(RwStream* pStream, const int32_t* pInts, uint32_t nLength);
RwStream* RwStreamWriteReal(RwStream* pStream, const float* pReals, uint32_t nLength);

// Reads one header inside the innermost chunk. False at its end (quietly), or with the kit's
// reason when the header is cut or claims more than the innermost chunk holds.
bool _rwStreamReadChunkHeader(RwStream* pStream, uint32_t* pType, uint32_t* pLength, uint32_t* pVersion,
                              uint32_t* pBuild);
// Stamps version 0x35000, build 0xFFFF.
bool _rwStreamWriteVersionedChunkHeader(RwStream* pStream, uint32_t nType, uint32_t nLength, uint32_t nVersion,
                                        uint32_t nBuild);

// Seeks the next chunk of the type inside the innermost chunk, skipping chunks of other types
// whole. True when found, with the stream at its payload; a chunk of the type whose version lies
// outside 0x31000 .. 0x35000 is refused with the kit's reason.
bool RwStreamFindChunk(RwStream* pStream, uint32_t nType, uint32_t* pLength, uint32_t* pVersion);

// The innermost chunk becomes the chunk whose header was read last (by RwStreamFindChunk or
// _rwStreamReadChunkHeader), when the stream stands at its payload; answers whether it did. Leaving skips what is left
// of the chunk (false when the stream cannot) and returns to the enclosing one.
bool _rwStreamEnterChunk(RwStream* pStream);
bool _rwStreamLeaveChunk(RwStream* pStream);
// Returns to the enclosing chunk without moving, after a failed read.
void _rwStreamAbandonChunk(RwStream* pStream);
// The readers' hold on a chunk: enters the chunk just found or whose header was just read (if the stream stands at it)
// and, when the read fails or ends early, returns to the enclosing chunk; Leave ends a good read at the chunk's end.
class RwStreamChunkScope {
public:
    explicit RwStreamChunkScope(RwStream* pStream) : m_pStream(pStream), m_bEntered(_rwStreamEnterChunk(pStream)) {}
    ~RwStreamChunkScope()
    {
        if (m_bEntered)
            _rwStreamAbandonChunk(m_pStream);
    }
    RwStreamChunkScope(const RwStreamChunkScope&) = delete;
    RwStreamChunkScope& operator=(const RwStreamChunkScope&) = delete;
    bool Leave()
    {
        if (!m_bEntered)
            return true;
        m_bEntered = false;
        return _rwStreamLeaveChunk(m_pStream);
    }

private:
    RwStream* m_pStream;
    bool m_bEntered;
};

// Bytes left in the innermost chunk; where the stream stands.
size_t _rwStreamBytesLeft(const RwStream* pStream);
size_t _rwStreamTell(const RwStream* pStream);
// Where a read stream stands in its bytes, with the bytes left in the innermost chunk, for a
// reader that takes many small records in place and then moves on with RwStreamSkip; NULL, with
// nothing left, for a write stream.
const uint8_t* _rwStreamPeek(const RwStream* pStream, size_t* pLeft);

// Whether nCount items of at least nItemSize bytes each can fit in what is left of the innermost
// chunk; if not, the kit says so, naming the chunk and the count's meaning.
bool _rwStreamCountFits(RwStream* pStream, int64_t nCount, uint32_t nItemSize, const char* pWhat);
// Sends the kit's error about what the stream holds, "function: text"; a stream of a file names the
// file first, "function: FILE: text", so that every refusal of a file's bytes says which file it
// is, whichever byte it stops at.
void _rwStreamReportError(const RwStream* pStream, const char* pFunction, const char* pFormat, ...)
    __attribute__((format(printf, 3, 4)));
// Reports a fault of the data at the current offset, naming the innermost chunk.
void _rwStreamReportBadData(const RwStream* pStream, const char* pFunction, const char* pFormat, ...)
    __attribute__((format(printf, 3, 4)));

// Reads a struct chunk's payload of up to nSize bytes into the buffer, zero-filling what the
// chunk does not hold, and skips what it holds beyond. False when no struct chunk follows.
bool _rwStreamReadStruct(RwStream* pStream, void* pBuffer, uint32_t nSize, uint32_t* pVersion);

// Finds the next string or unicode string chunk and reads it into the buffer as 8-bit text,
// terminated; NULL, with the kit's reason, when none follows or it does not fit the buffer.
char* _rwStringStreamFindAndRead(char* pBuffer, uint32_t nBufferSize, RwStream* pStream);
