#include "Platform/Textures/IndexedBmp.h"

#include <algorithm>

namespace Platform {

namespace {

// The codes that follow a zero count in run data.
constexpr uint8_t END_OF_ROW = 0;
constexpr uint8_t END_OF_PICTURE = 1;
constexpr uint8_t MOVE = 2;
// A repeat codes at most 255 pixels in two bytes.
constexpr uint64_t MOST_PIXELS_PER_REPEAT = 255;
constexpr uint64_t REPEAT_BYTES = 2;

// The header's fields as this reader uses them, checked.
struct IndexedLayout {
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    bool bTopRowFirst = false;
    uint32_t nBitsPerPixel = 0;
    uint32_t nCompression = BMP_UNCOMPRESSED;
    uint64_t nPixelOffset = 0;
    uint64_t nPaletteOffset = 0;
    uint32_t nColourBytes = 0;
    uint32_t nColours = 0;
    uint64_t nRowBytes = 0;
};

bool Refuse(std::string& sError, std::string sReason)
{
    sError = std::move(sReason);
    return false;
}

std::string Size(uint32_t nWidth, uint32_t nHeight) { return std::to_string(nWidth) + " x " + std::to_string(nHeight); }

const char* CompressionName(uint32_t nCompression) { return nCompression == BMP_RLE8 ? "RLE8" : "RLE4"; }

bool IsStbHeaderSize(uint32_t nHeaderSize) { return nHeaderSize != 16 && nHeaderSize != 52 && nHeaderSize != 64; }

bool ReadLayout(std::span<const uint8_t> file, const BmpHeader& header, IndexedLayout& layout, std::string& sError)
{
    if (header.bCutShort)
        return Refuse(sError, "the BMP header is cut short");
    if (header.nWidth <= 0 || header.nHeight == 0 || header.nWidth > MAX_IMAGE_SIZE || header.nHeight > MAX_IMAGE_SIZE)
        return Refuse(sError, "unsupported image size " + std::to_string(header.nWidth) + " x " +
                                  std::to_string(header.nHeight));
    layout.nWidth = static_cast<uint32_t>(header.nWidth);
    layout.nHeight = static_cast<uint32_t>(header.nHeight);
    layout.bTopRowFirst = header.bTopRowFirst;
    layout.nBitsPerPixel = header.nBitsPerPixel;
    layout.nCompression = header.nCompression;
    layout.nPixelOffset = header.nPixelOffset;
    layout.nRowBytes = BmpRowBytes(header);

    const uint32_t nBits = header.nBitsPerPixel;
    const bool bIndices = nBits == 1 || nBits == 4 || nBits == 8;
    const bool bPlain = header.nCompression == BMP_UNCOMPRESSED && (bIndices || nBits == 24);
    const bool bRuns = (header.nCompression == BMP_RLE8 && nBits == 8) || (header.nCompression == BMP_RLE4 && nBits == 4);
    if (header.nCompression == BMP_RLE8 || header.nCompression == BMP_RLE4) {
        if (!bRuns)
            return Refuse(sError, std::string(CompressionName(header.nCompression)) + " compression in a BMP of " +
                                      std::to_string(nBits) + " bits a pixel");
    } else if (!bPlain) {
        return Refuse(sError, "unsupported BMP of " + std::to_string(nBits) + " bits a pixel with compression " +
                                  std::to_string(header.nCompression));
    }
    if (header.nPixelOffset >= file.size())
        return Refuse(sError, "the BMP's pixels start at byte " + std::to_string(header.nPixelOffset) +
                                  ", outside its " + std::to_string(file.size()) + " bytes");
    if (!bIndices)
        return true;

    layout.nPaletteOffset = BmpPaletteOffset(header);
    layout.nColourBytes = BmpPaletteEntryBytes(header);
    layout.nColours = BmpStoredColours(header);
    if (layout.nColours == 0)
        return Refuse(sError, "the BMP has no palette");
    return true;
}

// Whether the bytes after the pixel offset can hold the picture: all its rows when they are
// stored plainly, a run of the most pixels for each two bytes when they are runs (a picture that
// runs could code only by skipping most of it would cost its memory for nothing).
bool HoldsItsPixels(std::span<const uint8_t> file, const IndexedLayout& layout, std::string& sError)
{
    const uint64_t nHeld = file.size() - layout.nPixelOffset;
    const uint64_t nPixels = uint64_t{layout.nWidth} * layout.nHeight;
    if (layout.nCompression != BMP_UNCOMPRESSED) {
        if (nPixels * REPEAT_BYTES <= nHeld * MOST_PIXELS_PER_REPEAT)
            return true;
        return Refuse(sError, "the image claims " + Size(layout.nWidth, layout.nHeight) + " pixels, more than its " +
                                  std::to_string(file.size()) + " bytes can hold");
    }
    const uint64_t nNeeded = layout.nRowBytes * layout.nHeight;
    if (nNeeded <= nHeld)
        return true;
    return Refuse(sError, "the BMP's " + Size(layout.nWidth, layout.nHeight) + " pixels need " + std::to_string(nNeeded) +
                              " bytes from byte " + std::to_string(layout.nPixelOffset) + ", its file holds " +
                              std::to_string(nHeld));
}

// Writes colours into the image, pixel by pixel, at places given in stored row order.
class IndexedPixels {
public:
    IndexedPixels(std::span<const uint8_t> file, const IndexedLayout& layout, DecodedImage& image)
        : m_File(file), m_Layout(layout), m_Image(image)
    {
        m_Image.nWidth = layout.nWidth;
        m_Image.nHeight = layout.nHeight;
        m_Image.rgba.assign(size_t{layout.nWidth} * layout.nHeight * 4, 0);
    }

    bool Put(uint32_t nColumn, uint32_t nRow, uint32_t nIndex, std::string& sError)
    {
        if (nIndex >= m_Layout.nColours)
            return Refuse(sError, "pixel index " + std::to_string(nIndex) + " lies outside the palette of " +
                                      std::to_string(m_Layout.nColours) + " colours");
        PutColour(nColumn, nRow, &m_File[m_Layout.nPaletteOffset + size_t{nIndex} * m_Layout.nColourBytes]);
        return true;
    }

    // Colours, in the palette as in 24-bit pixels, are stored blue first.
    void PutColour(uint32_t nColumn, uint32_t nRow, const uint8_t* pBlueGreenRed)
    {
        const uint32_t nImageRow = m_Layout.bTopRowFirst ? nRow : m_Layout.nHeight - 1 - nRow;
        uint8_t* pPixel = &m_Image.rgba[(size_t{nImageRow} * m_Layout.nWidth + nColumn) * 4];
        pPixel[0] = pBlueGreenRed[2];
        pPixel[1] = pBlueGreenRed[1];
        pPixel[2] = pBlueGreenRed[0];
        pPixel[3] = 255;
    }

private:
    std::span<const uint8_t> m_File;
    const IndexedLayout& m_Layout;
    DecodedImage& m_Image;
};

// The index of pixel i of a group of packed indices, the first in the highest bits.
uint32_t PackedIndex(std::span<const uint8_t> bytes, uint32_t nBits, uint32_t i)
{
    const uint32_t nPerByte = 8 / nBits;
    const uint32_t nShift = 8 - nBits * (i % nPerByte + 1);
    return (bytes[i / nPerByte] >> nShift) & ((1u << nBits) - 1);
}

bool DecodeRows(std::span<const uint8_t> file, const IndexedLayout& layout, IndexedPixels& pixels, std::string& sError)
{
    for (uint32_t nRow = 0; nRow < layout.nHeight; ++nRow) {
        const std::span<const uint8_t> row = file.subspan(layout.nPixelOffset + nRow * layout.nRowBytes, layout.nRowBytes);
        for (uint32_t x = 0; x < layout.nWidth; ++x) {
            if (layout.nBitsPerPixel == 24)
                pixels.PutColour(x, nRow, &row[size_t{x} * 3]);
            else if (!pixels.Put(x, nRow, PackedIndex(row, layout.nBitsPerPixel, x), sError))
                return false;
        }
    }
    return true;
}

// Run data is a list of two-byte codes: a count and an index (8-bit runs) or two alternating
// indices (4-bit runs) repeat; a zero count and then 0 ends the row, 1 ends the picture, 2 moves
// right and up by the next two bytes, and n from 3 on takes n indices as they stand from the
// bytes that follow, padded to an even count. Writers pad odd widths' rows with runs that cover
// the padding: pixels past the row's end are dropped.
bool DecodeRuns(std::span<const uint8_t> file, const IndexedLayout& layout, IndexedPixels& pixels, std::string& sError)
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
            if (!pixels.Put(x, nRow, IndexOf(i), sError))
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

bool IsReadAsIndexedBmp(const BmpHeader& header)
{
    return header.nBitsPerPixel <= 8 || header.nCompression == BMP_RLE8 || header.nCompression == BMP_RLE4 ||
           !IsStbHeaderSize(header.nHeaderSize);
}

bool DecodeIndexedBmp(std::span<const uint8_t> file, const BmpHeader& header, DecodedImage& image, std::string& sError)
{
    image = DecodedImage{};
    IndexedLayout layout;
    if (!ReadLayout(file, header, layout, sError) || !HoldsItsPixels(file, layout, sError))
        return false;
    IndexedPixels pixels(file, layout, image);
    const bool bDecoded = layout.nCompression == BMP_UNCOMPRESSED ? DecodeRows(file, layout, pixels, sError)
                                                                   : DecodeRuns(file, layout, pixels, sError);
    if (!bDecoded)
        image = DecodedImage{};
    return bDecoded;
}

} // namespace Platform
