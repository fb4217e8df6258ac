/*
 * Walks a PNG file's chunks without decompressing a pixel, bounding each stated length by the
 * bytes that are left. The header fields come from fixed offsets first; then one loop goes from
 * chunk to chunk, gathering palette and transparency facts until the image data and looking for an
 * overrun to the end.
 */
#include "Platform/Textures/PngHeader.h"

#include "Platform/Files/FileBytes.h"

#include <algorithm>

namespace Platform {

namespace {

constexpr size_t SIGNATURE_SIZE = 8;
constexpr uint8_t SIGNATURE[SIGNATURE_SIZE] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint64_t CHUNK_HEAD_SIZE = 8; // length and type
constexpr uint64_t CHUNK_CHECK_SIZE = 4;
constexpr uint64_t HEADER_DATA_SIZE = 13;

constexpr uint32_t ChunkType(const char (&sType)[5])
{
    return uint32_t{static_cast<uint8_t>(sType[0])} << 24 | uint32_t{static_cast<uint8_t>(sType[1])} << 16 |
           uint32_t{static_cast<uint8_t>(sType[2])} << 8 | uint32_t{static_cast<uint8_t>(sType[3])};
}

} // namespace

bool StartsAsPng(std::span<const uint8_t> file)
{
    return file.size() >= SIGNATURE_SIZE && std::equal(SIGNATURE, SIGNATURE + SIGNATURE_SIZE, file.begin());
}

PngHeader ReadPngHeader(std::span<const uint8_t> file)
{
    PngHeader header;
    header.bHeaderChunk = file.size() >= SIGNATURE_SIZE + CHUNK_HEAD_SIZE + HEADER_DATA_SIZE + CHUNK_CHECK_SIZE &&
                          BigEndian32(file, SIGNATURE_SIZE + 4) == ChunkType("IHDR");
    // The header chunk's data starts at 16, after the signature's 8 bytes and the chunk's length
    // and type. These fields mean something only when bHeaderChunk is true.
    header.nWidth = BigEndian32(file, 16);
    header.nHeight = BigEndian32(file, 20);
    header.nDepth = ByteAt(file, 24);
    header.nColourType = ByteAt(file, 25);
    header.bInterlaced = ByteAt(file, 28) == 1;
    // Each chunk states its length, then its type, its data and a check.
    bool bData = false;
    uint64_t nOffset = SIGNATURE_SIZE;
    // The min keeps the unsigned subtraction from wrapping for a file shorter than the signature:
    // 5 bytes give 5 - 5 = 0, and the loop never runs.
    while (file.size() - std::min<uint64_t>(nOffset, file.size()) >= CHUNK_HEAD_SIZE) {
        const uint64_t nLength = BigEndian32(file, nOffset);
        const uint32_t nType = BigEndian32(file, nOffset + 4);
        const uint64_t nLeft = file.size() - nOffset - CHUNK_HEAD_SIZE;
        if (nLength > nLeft) {
            header.bOverrun = true;
            header.overrun = {nOffset, nType, nLength, nLeft};
            break;
        }
        bData = bData || nType == ChunkType("IDAT");
        // Three bytes a colour: a length of 768 gives 256 colours.
        if (!bData && nType == ChunkType("PLTE"))
            header.nPaletteColours = static_cast<uint32_t>(nLength / 3);
        header.bTransparency = header.bTransparency || (!bData && nType == ChunkType("tRNS"));
        if (nType == ChunkType("IEND") || nLeft - nLength < CHUNK_CHECK_SIZE)
            break;
        nOffset += CHUNK_HEAD_SIZE + nLength + CHUNK_CHECK_SIZE;
    }
    return header;
}

// Samples per pixel times their depth: colour type 6 at depth 16 gives 64.
uint32_t PngBitsPerPixel(const PngHeader& header)
{
    switch (header.nColourType) {
    case 2: return 3 * header.nDepth;
    case 4: return 2 * header.nDepth;
    case 6: return 4 * header.nDepth;
    default: return header.nDepth; // grey or palette indices
    }
}

} // namespace Platform
