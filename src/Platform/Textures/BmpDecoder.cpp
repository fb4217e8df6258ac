#include "Platform/Textures/BmpDecoder.h"

#include "Platform/System/HexText.h"

#include <algorithm>
#include <bit>

namespace Platform {

namespace {

// The codes that follow a zero count in run data.
constexpr uint8_t END_OF_ROW = 0;
constexpr uint8_t END_OF_PICTURE = 1;
constexpr uint8_t MOVE = 2;
// A repeat codes at most 255 pixels in two bytes.
constexpr uint64_t MOST_PIXELS_PER_REPEAT = 255;
constexpr uint64_t REPEAT_BYTES = 2;

// A channel of a pixel value under its bit mask: where its bits start and its largest value.
struct MaskChannel {
    uint32_t nMask = 0;
    uint32_t nShift = 0;
    uint32_t nLargest = 0;
};

// The header's fields as this reader uses them, checked.
struct BmpLayout {
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    bool bTopRowFirst = false;
    uint32_t nBitsPerPixel = 0;
    uint32_t nCompression = BMP_UNCOMPRESSED;
    bool bRuns = false;
    uint64_t nPixelOffset = 0;
    uint64_t nPaletteOffset = 0;
    uint32_t nColourBytes = 0;
    uint32_t nColours = 0; // 0 for pixels that hold their colours
    MaskChannel aChannels[BMP_MASKS];
    uint64_t nRowBytes = 0;
};

bool Refuse(std::string& sError, std::string sReason)
{
    sError = std::move(sReason);
    return false;
}

std::string Size(uint32_t nWidth, uint32_t nHeight) { return std::to_string(nWidth) + " x " + std::to_string(nHeight); }

const char* CompressionName(uint32_t nCompression) { return nCompression == BMP_RLE8 ? "RLE8" : "RLE4"; }

// Whether the bits per pixel suit the way the pixels are stored: indices or colours stored
// plainly (OS/2 headers hold no 16- or 32-bit pixels), runs of the indices they code, masks over
// 16 or 32 bits.
bool BitsSuitPixels(const BmpHeader& header)
{
    const uint32_t nBits = header.nBitsPerPixel;
    switch (header.ePixels) {
    case EBmpPixels::Plain:
        return nBits == 1 || nBits == 4 || nBits == 8 || nBits == 24 || (!header.bOs2 && (nBits == 16 || nBits == 32));
    case EBmpPixels::Runs: return nBits == (header.nCompression == BMP_RLE8 ? 8u : 4u);
    case EBmpPixels::BitFields: return nBits == 16 || nBits == 32;
    case EBmpPixels::NotRead:
    case EBmpPixels::Unknown: break;
    }
    return false;
}

// Each channel's mask is one run of bits within the pixel; a mask of 0 leaves its channel 0
// (alpha: opaque).
bool ReadChannels(const BmpHeader& header, BmpLayout& layout, std::string& sError)
{
    static const char* const CHANNEL_NAMES[BMP_MASKS] = {"red", "green", "blue", "alpha"};
    for (int i = 0; i < BMP_MASKS; ++i) {
        const uint32_t nMask = header.aMasks[i];
        if (nMask == 0)
            continue;
        MaskChannel& channel = layout.aChannels[i];
        channel.nMask = nMask;
        channel.nShift = static_cast<uint32_t>(std::countr_zero(nMask));
        channel.nLargest = nMask >> channel.nShift;
        if ((channel.nLargest & (channel.nLargest + 1)) != 0)
            return Refuse(sError, std::string("the BMP's ") + CHANNEL_NAMES[i] + " mask " + HexText(nMask) +
                                      " is not one run of bits");
        if (header.nBitsPerPixel < 32 && (nMask >> header.nBitsPerPixel) != 0)
            return Refuse(sError, std::string("the BMP's ") + CHANNEL_NAMES[i] + " mask " + HexText(nMask) +
                                      " reaches past its " + std::to_string(header.nBitsPerPixel) + " bits a pixel");
    }
    return true;
}

bool ReadLayout(std::span<const uint8_t> file, const BmpHeader& header, BmpLayout& layout, std::string& sError)
{
    if (header.pHeaderName == nullptr)
        return Refuse(sError, "the BMP's info header of " + std::to_string(header.nHeaderSize) +
                                  " bytes is none of BMP's");
    if (header.bCutShort)
        return Refuse(sError, "the BMP header is cut short");
    if (header.ePixels == EBmpPixels::Unknown)
        return Refuse(sError, "the BMP's compression " + std::to_string(header.nCompression) + " is none of BMP's");
    if (header.ePixels == EBmpPixels::NotRead)
        return Refuse(sError, std::string("the BMP's pixels are ") + header.pCompressionName + " (compression " +
                                  std::to_string(header.nCompression) + "), which the game does not read");
    if (header.nWidth <= 0 || header.nHeight == 0 || header.nWidth > MAX_IMAGE_SIZE || header.nHeight > MAX_IMAGE_SIZE)
        return Refuse(sError, "unsupported image size " + std::to_string(header.nWidth) + " x " +
                                  std::to_string(header.nHeight));
    if (!BitsSuitPixels(header))
        return Refuse(sError, "unsupported BMP of " + std::to_string(header.nBitsPerPixel) + " bits a pixel, " +
                                  header.pCompressionName);
    layout.nWidth = static_cast<uint32_t>(header.nWidth);
    layout.nHeight = static_cast<uint32_t>(header.nHeight);
    layout.bTopRowFirst = header.bTopRowFirst;
    layout.nBitsPerPixel = header.nBitsPerPixel;
    layout.nCompression = header.nCompression;
    layout.bRuns = header.ePixels == EBmpPixels::Runs;
    layout.nPixelOffset = header.nPixelOffset;
    layout.nRowBytes = BmpRowBytes(header);
    if (header.nPixelOffset < header.nHeadersEnd)
        return Refuse(sError, "the BMP's pixels start at byte " + std::to_string(header.nPixelOffset) + ", inside its " +
                                  std::to_string(header.nHeadersEnd) + " bytes of headers");
    if (header.nPixelOffset >= file.size())
        return Refuse(sError, "the BMP's pixels start at byte " + std::to_string(header.nPixelOffset) +
                                  ", outside its " + std::to_string(file.size()) + " bytes");
    if (header.nBitsPerPixel > 8)
        return ReadChannels(header, layout, sError);

    layout.nPaletteOffset = header.nHeadersEnd;
    layout.nColourBytes = BmpPaletteEntryBytes(header);
    layout.nColours = BmpStoredColours(header);
    if (layout.nColours == 0)
        return Refuse(sError, "the BMP has no palette");
    return true;
}

// Whether the bytes after the pixel offset can hold the picture: all its rows when they are
// stored plainly, a run of the most pixels for each two bytes when they are runs (a picture that
// runs could code only by skipping most of it would cost its memory for nothing).
bool HoldsItsPixels(std::span<const uint8_t> file, const BmpLayout& layout, std::string& sError)
{
    const uint64_t nHeld = file.size() - layout.nPixelOffset;
    const uint64_t nPixels = uint64_t{layout.nWidth} * layout.nHeight;
    if (layout.bRuns) {
        if (nPixels * REPEAT_BYTES <= nHeld * MOST_PIXELS_PER_REPEAT)
            return true;
        return Refuse(sError, "the image claims " + Size(layout.nWidth, layout.nHeight) + " pixels, more than its " +
                                  std::to_string(file.size()) + " bytes can hold");
    }
    const uint64_t nNeeded = layout.nRowBytes * layout.nHeight;
    if (nNeeded <= nHeld)
        return true;
    return Refuse(sError, "the image claims " + Size(layout.nWidth, layout.nHeight) + " pixels, more than its " +
                              std::to_string(file.size()) + " bytes can hold (its rows need " + std::to_string(nNeeded) +
                              " bytes from byte " + std::to_string(layout.nPixelOffset) + ")");
}

// The level of a channel in a pixel value, scaled from its bits to 0..255.
uint8_t ChannelLevel(uint32_t nValue, const MaskChannel& channel)
{
    if (channel.nLargest == 0)
        return 0;
    const uint64_t nBits = (nValue & channel.nMask) >> channel.nShift;
    return static_cast<uint8_t>((nBits * 255 + channel.nLargest / 2) / channel.nLargest);
}

// Writes colours into the image, pixel by pixel, at places given in stored row order.
class BmpPixels {
public:
    BmpPixels(std::span<const uint8_t> file, const BmpLayout& layout, DecodedImage& image)
        : m_File(file), m_Layout(layout), m_Image(image)
    {
        m_Image.nWidth = layout.nWidth;
        m_Image.nHeight = layout.nHeight;
        m_Image.rgba.assign(size_t{layout.nWidth} * layout.nHeight * 4, 0);
    }

    bool PutIndex(uint32_t nColumn, uint32_t nRow, uint32_t nIndex, std::string& sError)
    {
        if (nIndex >= m_Layout.nColours)
            return Refuse(sError, "pixel index " + std::to_string(nIndex) + " lies outside the palette of " +
                                      std::to_string(m_Layout.nColours) + " colours");
        // Palette colours are stored blue first.
        const uint8_t* pColour = &m_File[m_Layout.nPaletteOffset + size_t{nIndex} * m_Layout.nColourBytes];
        uint8_t* pPixel = At(nColumn, nRow);
        pPixel[0] = pColour[2];
        pPixel[1] = pColour[1];
        pPixel[2] = pColour[0];
        pPixel[3] = 255;
        return true;
    }

    // A pixel value of 16, 24 or 32 bits, its channels under their masks; without an alpha
    // mask, opaque.
    void PutValue(uint32_t nColumn, uint32_t nRow, uint32_t nValue)
    {
        uint8_t* pPixel = At(nColumn, nRow);
        for (int i = 0; i < BMP_MASKS; ++i)
            pPixel[i] = ChannelLevel(nValue, m_Layout.aChannels[i]);
        if (m_Layout.aChannels[3].nMask == 0)
            pPixel[3] = 255;
    }

private:
    uint8_t* At(uint32_t nColumn, uint32_t nRow)
    {
        const uint32_t nImageRow = m_Layout.bTopRowFirst ? nRow : m_Layout.nHeight - 1 - nRow;
        return &m_Image.rgba[(size_t{nImageRow} * m_Layout.nWidth + nColumn) * 4];
    }

    std::span<const uint8_t> m_File;
    const BmpLayout& m_Layout;
    DecodedImage& m_Image;
};

// Writers that store no alpha leave its bits 0: a picture whose alpha is 0 throughout shows
// opaque.
void ShowUnsetAlphaOpaque(DecodedImage& image)
{
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 0)
            return;
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
}

// The index of pixel i of a group of packed indices, the first in the highest bits.
uint32_t PackedIndex(std::span<const uint8_t> bytes, uint32_t nBits, uint32_t i)
{
    const uint32_t nPerByte = 8 / nBits;
    const uint32_t nShift = 8 - nBits * (i % nPerByte + 1);
    return (bytes[i / nPerByte] >> nShift) & ((1u << nBits) - 1);
}

bool DecodeRows(std::span<const uint8_t> file, const BmpLayout& layout, BmpPixels& pixels, std::string& sError)
{
    const uint32_t nBits = layout.nBitsPerPixel;
    const uint32_t nValueBytes = nBits / 8;
    for (uint32_t nRow = 0; nRow < layout.nHeight; ++nRow) {
        const std::span<const uint8_t> row = file.subspan(layout.nPixelOffset + nRow * layout.nRowBytes, layout.nRowBytes);
        for (uint32_t x = 0; x < layout.nWidth; ++x) {
            if (nBits <= 8) {
                if (!pixels.PutIndex(x, nRow, PackedIndex(row, nBits, x), sError))
                    return false;
                continue;
            }
            // Pixel values are stored lowest byte first.
            uint32_t nValue = 0;
            for (uint32_t i = 0; i < nValueBytes; ++i)
                nValue |= uint32_t{row[size_t{x} * nValueBytes + i]} << (8 * i);
            pixels.PutValue(x, nRow, nValue);
        }
    }
    return true;
}

// Run data is a list of two-byte codes: a count and an index (8-bit runs) or two alternating
// indices (4-bit runs) repeat; a zero count and then 0 ends the row, 1 ends the picture, 2 moves
// right and up by the next two bytes, and n from 3 on takes n indices as they stand from the
// bytes that follow, padded to an even count. Writers pad odd widths' rows with runs that cover
// the padding: pixels past the row's end are dropped.
bool DecodeRuns(std::span<const uint8_t> file, const BmpLayout& layout, BmpPixels& pixels, std::string& sError)
{
    const std::span<const uint8_t> runs = file.subspan(layout.nPixelOffset);
    const uint32_t nBits = layout.nBitsPerPixel;
    const char* pName = CompressionName(layout.nCompression);
    uint32_t x = 0;
    uint32_t nRow = 0;
    // Checks that n pixels from the current place start on a row of the picture.
    const auto OnPicture = [&](uint32_t n) {
        if (nRow < layout.nHeight)
            return true;
        return Refuse(sError, std::string("the ") + pName + " run of " + std::to_string(n) + " pixels at column " +
                                  std::to_string(x) + " of row " + std::to_string(nRow) + " leaves the " +
                                  Size(layout.nWidth, layout.nHeight) + " picture");
    };
    // Puts the indices of a run, up to the row's end.
    const auto PutRun = [&](uint32_t n, auto IndexOf) {
        for (uint32_t i = 0; i < n && x < layout.nWidth; ++i, ++x)
            if (!pixels.PutIndex(x, nRow, IndexOf(i), sError))
                return false;
        return true;
    };
    size_t i = 0;
    // Data that ends without its end mark shows what it coded.
    while (runs.size() - i >= 2) {
        const uint32_t nCount = runs[i];
        const uint8_t nCode = runs[i + 1];
        i += 2;
        if (nCount > 0) {
            // A 4-bit repeat alternates the byte's high and low index.
            const auto Repeated = [&](uint32_t n) -> uint32_t {
                return nBits == 8 ? nCode : n % 2 == 0 ? nCode >> 4 : nCode & 0x0F;
            };
            if (!OnPicture(nCount) || !PutRun(nCount, Repeated))
                return false;
        } else if (nCode == END_OF_ROW) {
            x = 0;
            ++nRow;
        } else if (nCode == END_OF_PICTURE) {
            return true;
        } else if (nCode == MOVE) {
            if (runs.size() - i < 2)
                return true;
            x += runs[i];
            nRow += runs[i + 1];
            i += 2;
            if (x > layout.nWidth || nRow > layout.nHeight)
                return Refuse(sError, std::string("an ") + pName + " move leads to column " + std::to_string(x) +
                                          " of row " + std::to_string(nRow) + ", outside the " +
                                          Size(layout.nWidth, layout.nHeight) + " picture");
        } else {
            const size_t nBytes = (size_t{nCode} * nBits + 7) / 8;
            const size_t nPadded = (nBytes + 1) / 2 * 2;
            // A literal cut by the end of the data gives the indices it holds.
            const std::span<const uint8_t> indices = runs.subspan(i, std::min(nBytes, runs.size() - i));
            const auto Literal = [&](uint32_t n) { return PackedIndex(indices, nBits, n); };
            const uint32_t nHeld = static_cast<uint32_t>(std::min<size_t>(nCode, indices.size() * 8 / nBits));
            if (!OnPicture(nCode) || !PutRun(nHeld, Literal))
                return false;
            i += std::min(nPadded, runs.size() - i);
        }
    }
    return true;
}

} // namespace

bool DecodeBmp(std::span<const uint8_t> file, const BmpHeader& header, DecodedImage& image, std::string& sError)
{
    image = DecodedImage{};
    BmpLayout layout;
    if (!ReadLayout(file, header, layout, sError) || !HoldsItsPixels(file, layout, sError))
        return false;
    BmpPixels pixels(file, layout, image);
    const bool bDecoded = layout.bRuns ? DecodeRuns(file, layout, pixels, sError) : DecodeRows(file, layout, pixels, sError);
    if (!bDecoded) {
        image = DecodedImage{};
        return false;
    }
    if (layout.aChannels[3].nMask != 0)
        ShowUnsetAlphaOpaque(image);
    return true;
}

} // namespace Platform
