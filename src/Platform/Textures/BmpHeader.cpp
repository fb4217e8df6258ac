/*
 * Turns the first bytes of a BMP into one BmpHeader that the later steps work from. ReadBmpHeader
 * looks up the info header's size in one table and the compression value in another, then settles
 * where the channel masks come from: the file itself for bit fields, fixed values for plain
 * pixels. It refuses nothing: an unknown size or compression leaves its name null and a short file
 * sets bCutShort, for the caller to judge. BmpStoredColours and BmpRowBytes need only the filled
 * header.
 */
#include "Platform/Textures/BmpHeader.h"

#include "Platform/Files/FileBytes.h"

#include <algorithm>

namespace Platform {

namespace {

struct BmpHeaderKind {
    uint32_t nSize;
    const char* pName;
    bool bOs2;
    uint32_t nMasksHeld; // bit masks inside the header
};

constexpr BmpHeaderKind HEADER_KINDS[] = {
    {12, "OS/2 1 header", true, 0},
    {16, "OS/2 2 header", true, 0},
    {40, "Windows header", false, 0},
    {52, "Windows header with bit masks", false, 3},
    {56, "Windows header with bit masks", false, 4},
    {64, "OS/2 2 header", true, 0},
    {108, "Windows 4 header", false, 4},
    {124, "Windows 5 header", false, 4},
};

enum class EHeaders { Any, Windows, Os2 };

struct BmpCompression {
    uint32_t nValue;
    EHeaders eHeaders;
    const char* pName;
    EBmpPixels ePixels;
    uint32_t nMasks; // bit masks it needs
};

// Values 3 and 4 stand here twice because their meaning depends on the header's family, so a value
// alone does not pick a row.
constexpr BmpCompression COMPRESSIONS[] = {
    {BMP_UNCOMPRESSED, EHeaders::Any, "uncompressed", EBmpPixels::Plain, 0},
    {BMP_RLE8, EHeaders::Any, "RLE8-compressed", EBmpPixels::Runs, 0},
    {BMP_RLE4, EHeaders::Any, "RLE4-compressed", EBmpPixels::Runs, 0},
    {3, EHeaders::Windows, "bit fields", EBmpPixels::BitFields, 3},
    {3, EHeaders::Os2, "Huffman-coded", EBmpPixels::NotRead, 0},
    {4, EHeaders::Windows, "JPEG-compressed", EBmpPixels::NotRead, 0},
    {4, EHeaders::Os2, "RLE24-compressed", EBmpPixels::NotRead, 0},
    {5, EHeaders::Windows, "PNG-compressed", EBmpPixels::NotRead, 0},
    {6, EHeaders::Windows, "bit fields with alpha", EBmpPixels::BitFields, 4},
};

constexpr uint64_t MASKS_OFFSET = BMP_FILE_HEADER_SIZE + 40;

const BmpHeaderKind* FindHeaderKind(uint32_t nSize)
{
    const auto found = std::ranges::find(HEADER_KINDS, nSize, &BmpHeaderKind::nSize);
    return found != std::end(HEADER_KINDS) ? &*found : nullptr;
}

// An unknown header size arrives here with bOs2 still false, so it is matched as a Windows one.
// Answers nullptr where no row fits, such as 5 under an OS/2 header.
const BmpCompression* FindCompression(uint32_t nValue, bool bOs2)
{
    for (const BmpCompression& compression : COMPRESSIONS)
        if (compression.nValue == nValue &&
            (compression.eHeaders == EHeaders::Any || (compression.eHeaders == EHeaders::Os2) == bOs2))
            return &compression;
    return nullptr;
}

// The channels of uncompressed pixels: 5 bits each under 16 bits (the top one unused), a byte
// each under 24 and 32, the fourth of 32 as alpha.
void SetPlainMasks(BmpHeader& header)
{
    if (header.nBitsPerPixel == 16) {
        header.aMasks[0] = 0x7C00;
        header.aMasks[1] = 0x03E0;
        header.aMasks[2] = 0x001F;
    } else if (header.nBitsPerPixel == 24 || header.nBitsPerPixel == 32) {
        header.aMasks[0] = 0xFF0000;
        header.aMasks[1] = 0x00FF00;
        header.aMasks[2] = 0x0000FF;
        header.aMasks[3] = header.nBitsPerPixel == 32 ? 0xFF000000 : 0;
    }
}

} // namespace

bool StartsAsBmp(std::span<const uint8_t> file)
{
    // 18 bytes reach just past the info header's size field, the last thing needed to tell which
    // header follows.
    return ByteAt(file, 0) == 'B' && ByteAt(file, 1) == 'M' && file.size() >= BMP_FILE_HEADER_SIZE + 4;
}

BmpHeader ReadBmpHeader(std::span<const uint8_t> file)
{
    BmpHeader header;
    header.nHeaderSize = LittleEndian32(file, BMP_FILE_HEADER_SIZE);
    header.nPixelOffset = LittleEndian32(file, 10);
    header.nHeadersEnd = uint64_t{BMP_FILE_HEADER_SIZE} + header.nHeaderSize;
    const BmpHeaderKind* pKind = FindHeaderKind(header.nHeaderSize);
    if (pKind != nullptr) {
        header.pHeaderName = pKind->pName;
        header.bOs2 = pKind->bOs2;
    }
    // The info header's 32-bit fields from its eighth byte on, where it holds them.
    const auto Field = [&](uint64_t nOffset) {
        // Bytes past the info header's own end are masks, palette or pixels, so they must not be
        // taken for fields even where the file goes on. The 16-byte header ends at 30, so its
        // compression comes out as 0, uncompressed.
        return nOffset + 4 <= header.nHeadersEnd ? LittleEndian32(file, nOffset) : 0;
    };
    int64_t nHeight = 0;
    if (header.nHeaderSize == 12) {
        header.nWidth = LittleEndian16(file, 18);
        nHeight = LittleEndian16(file, 20);
        header.nBitsPerPixel = LittleEndian16(file, 24);
    } else {
        header.nWidth = static_cast<int32_t>(Field(18));
        nHeight = static_cast<int32_t>(Field(22));
        // The bits per pixel are the 16-bit word at 28, the upper half of this read. Starting at
        // 26 keeps the read within a 16-byte header; a 32-bit read at 28 would run past its end
        // and give 0.
        header.nBitsPerPixel = Field(26) >> 16;
        header.nCompression = Field(30);
    }
    header.bTopRowFirst = nHeight < 0;
    // The height is held in 64 bits, so negating even the lowest 32-bit value cannot overflow.
    header.nHeight = static_cast<uint64_t>(nHeight < 0 ? -nHeight : nHeight);

    const BmpCompression* pCompression = FindCompression(header.nCompression, header.bOs2);
    if (pCompression != nullptr) {
        header.pCompressionName = pCompression->pName;
        header.ePixels = pCompression->ePixels;
    }
    if (header.ePixels == EBmpPixels::BitFields) {
        // A header that holds an alpha mask gives it to plain bit fields too.
        const uint32_t nMasks = std::max(pCompression->nMasks, pKind != nullptr ? pKind->nMasksHeld : 0);
        // Three masks behind a 40-byte header move the end from 54 to 66; a 56-byte header already
        // ends at 70 and stays there.
        header.nHeadersEnd = std::max(header.nHeadersEnd, MASKS_OFFSET + 4 * nMasks);
        for (uint32_t i = 0; i < nMasks; ++i)
            header.aMasks[i] = LittleEndian32(file, MASKS_OFFSET + 4 * i);
    } else if (header.ePixels == EBmpPixels::Plain) {
        SetPlainMasks(header);
    }
    // Tested last, since masks may have moved the headers' end.
    header.bCutShort = file.size() < header.nHeadersEnd;
    return header;
}

uint32_t BmpStoredColours(const BmpHeader& header)
{
    // The inner min makes the difference 0, not a huge unsigned number, when the pixels are said
    // to start inside the headers. With pixels at 1078 after a 40-byte header, (1078 - 54) / 4
    // gives 256 colours.
    const uint64_t nStored = (header.nPixelOffset - std::min(header.nPixelOffset, header.nHeadersEnd)) /
                             BmpPaletteEntryBytes(header);
    // Capping the bits at 32 keeps the shift valid for a damaged bit count.
    return static_cast<uint32_t>(std::min<uint64_t>(nStored, uint64_t{1} << std::min(header.nBitsPerPixel, 32u)));
}

uint64_t BmpRowBytes(const BmpHeader& header)
{
    // Rounds the row's bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words
    // or 16 bytes. A negative width counts as 0.
    return (static_cast<uint64_t>(std::max<int64_t>(header.nWidth, 0)) * header.nBitsPerPixel + 31) / 32 * 4;
}

} // namespace Platform
