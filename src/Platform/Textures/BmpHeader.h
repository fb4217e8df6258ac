#pragma once
// The header of a BMP file, read once for the image reader, the kit's BMP reader and assetdump:
// the 14-byte file header ("BM", where the pixels start) and the info header after it, of one of
// the sizes BMP writers use: 12 bytes (OS/2 1.x: 16-bit sizes, no compression), 16 or 64 (OS/2
// 2.x, the 16-byte form ending after the bits per pixel), 40, 52 and 56 (Windows, the last two
// holding bit masks), 108 and 124 (Windows 4 and 5, holding them too). Pixels stored under bit
// masks take their masks from the info header's 41st byte on: inside the headers that hold them,
// right after the 40-byte one. A field that the headers are too short to hold, or that lies past
// the file's end, reads as 0.
#include <cstdint>
#include <span>

namespace Platform {

constexpr uint32_t BMP_FILE_HEADER_SIZE = 14;

// The compression field's values that the readers tell apart; 3 and 4 mean other things under
// an OS/2 2.x header.
constexpr uint32_t BMP_UNCOMPRESSED = 0;
constexpr uint32_t BMP_RLE8 = 1;
constexpr uint32_t BMP_RLE4 = 2;

// How the compression field says the pixels are stored.
enum class EBmpPixels { Plain, Runs, BitFields, NotRead, Unknown };

// Red, green, blue and alpha.
constexpr int BMP_MASKS = 4;

struct BmpHeader {
    uint32_t nHeaderSize = 0; // the info header's
    const char* pHeaderName = nullptr; // "Windows header", ...; nullptr for a size none of BMP's
    bool bOs2 = false;
    int64_t nWidth = 0;       // as stored: a damaged 32-bit width may be negative
    uint64_t nHeight = 0;     // the number of rows
    bool bTopRowFirst = false; // a negative stored height
    uint32_t nBitsPerPixel = 0;
    uint32_t nCompression = BMP_UNCOMPRESSED;
    // "uncompressed", "RLE8-compressed", "bit fields", "Huffman-coded" (OS/2) ...; nullptr for
    // a value none of BMP's.
    const char* pCompressionName = nullptr;
    EBmpPixels ePixels = EBmpPixels::Unknown;
    // The bits of a 16-, 24- or 32-bit pixel that hold each channel: the file's bit masks, or
    // the fixed ones of uncompressed pixels (5 bits each under 16, 8 under 24 and 32, and the
    // fourth byte of 32 as alpha). An alpha of 0 holds no alpha.
    uint32_t aMasks[BMP_MASKS] = {};
    // Where the headers end: after the info header and any bit masks that follow it. A palette
    // starts here.
    uint64_t nHeadersEnd = 0;
    uint64_t nPixelOffset = 0;
    bool bCutShort = false; // the file ends inside its headers
};

// "BM" and the info header's size after the file header: a size none of BMP's is the BMP
// reader's to refuse.
bool StartsAsBmp(std::span<const uint8_t> file);
BmpHeader ReadBmpHeader(std::span<const uint8_t> file);

// Three bytes (blue, green, red) a colour under the 12-byte header, four under the others.
inline uint32_t BmpPaletteEntryBytes(const BmpHeader& header) { return header.nHeaderSize == 12 ? 3 : 4; }
// The palette's colours as stored between the headers and the pixels, up to as many as the
// indices can name: a count in the header may list fewer or more.
uint32_t BmpStoredColours(const BmpHeader& header);
// Rows of stored pixels are padded to four bytes.
uint64_t BmpRowBytes(const BmpHeader& header);

} // namespace Platform
