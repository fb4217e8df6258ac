#pragma once
// The header of a BMP file, read once for the image reader, the kit's BMP reader and assetdump:
// the 14-byte file header ("BM", where the pixels start) and the info header after it, of one of
// the sizes BMP writers use: 12 bytes (OS/2 1.x: 16-bit sizes, no compression), 16 or 64 (OS/2
// 2.x, the 16-byte form ending after the bits per pixel), 40, 52 and 56 (Windows, the last two
// with bit masks), 108 and 124 (Windows 4 and 5). A field that the info header is too short to
// hold, or that lies past the file's end, reads as 0.
#include <cstdint>
#include <span>

namespace Platform {

constexpr uint32_t BMP_FILE_HEADER_SIZE = 14;

// The compression field's values; 3 and 4 mean other things under an OS/2 2.x header.
constexpr uint32_t BMP_UNCOMPRESSED = 0;
constexpr uint32_t BMP_RLE8 = 1;
constexpr uint32_t BMP_RLE4 = 2;
constexpr uint32_t BMP_BIT_MASKS = 3;

struct BmpHeader {
    uint32_t nHeaderSize = 0; // the info header's
    int64_t nWidth = 0;       // as stored: a damaged 32-bit width may be negative
    uint64_t nHeight = 0;     // the number of rows
    bool bTopRowFirst = false; // a negative stored height
    uint32_t nBitsPerPixel = 0;
    uint32_t nCompression = BMP_UNCOMPRESSED;
    uint64_t nPixelOffset = 0;
    bool bCutShort = false; // the file ends inside its headers
};

// "BM" and one of the info header sizes above.
bool StartsAsBmp(std::span<const uint8_t> file);
BmpHeader ReadBmpHeader(std::span<const uint8_t> file);

inline bool IsOs2Version2(const BmpHeader& header) { return header.nHeaderSize == 16 || header.nHeaderSize == 64; }
// Where the palette starts: right after the info header.
inline uint64_t BmpPaletteOffset(const BmpHeader& header) { return BMP_FILE_HEADER_SIZE + header.nHeaderSize; }
// Three bytes (blue, green, red) a colour under the 12-byte header, four under the others.
inline uint32_t BmpPaletteEntryBytes(const BmpHeader& header) { return header.nHeaderSize == 12 ? 3 : 4; }
// The palette's colours as stored between the headers and the pixels, up to as many as the
// indices can name: a count in the header may list fewer or more.
uint32_t BmpStoredColours(const BmpHeader& header);
// Rows of stored pixels are padded to four bytes.
uint64_t BmpRowBytes(const BmpHeader& header);
// "uncompressed", "RLE8-compressed", "Huffman-coded" (OS/2), "holding a PNG" ...
const char* BmpCompressionName(const BmpHeader& header);

} // namespace Platform
