#include "Platform/Textures/IndexedBmp.h"

#include "Platform/Files/FileBytes.h"

#include <algorithm>
#include <cstdlib>

namespace Platform {

namespace {

constexpr size_t FILE_HEADER_SIZE = 14;
constexpr uint32_t OLDEST_HEADER_SIZE = 12;
constexpr uint32_t INFO_HEADER_SIZE = 40;
constexpr uint32_t NO_COMPRESSION = 0;
constexpr uint32_t RUNS_OF_8_BITS = 1;
constexpr uint32_t RUNS_OF_4_BITS = 2;
// The codes that follow a zero count in run data.
constexpr uint8_t END_OF_ROW = 0;
constexpr uint8_t END_OF_PICTURE = 1;
constexpr uint8_t MOVE = 2;
// A repeat codes at most 255 pixels in two bytes.
constexpr uint64_t MOST_PIXELS_PER_REPEAT = 255;
constexpr uint64_t REPEAT_BYTES = 2;

struct IndexedHeader {
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    bool bTopRowFirst = false;
    uint32_t nBitsPerPixel = 0;
    uint32_t nCompression = NO_COMPRESSION;
    size_t nPixelOffset = 0;
    size_t nPaletteOffset = 0;
    uint32_t nColourBytes = 0; // 3 in the 12-byte header's palette, 4 in the others'
    uint32_t nColours = 0;
};

bool Refuse(std::string& sError, std::string sReason)
{
    sError = std::move(sReason);
    return false;
}

std::string Size(uint32_t nWidth, uint32_t nHeight) { return std::to_string(nWidth) + " x " + std::to_string(nHeight); }

const char* CompressionName(uint32_t nCompression) { return nCompression == RUNS_OF_8_BITS ? "RLE8" : "RLE4"; }

bool ReadHeader(std::span<const uint8_t> file, IndexedHeader& header, std::string& sError)
{
    if (file.size() < FILE_HEADER_SIZE + OLDEST_HEADER_SIZE)
        return Refuse(sError, "the BMP header is cut short");
    const uint32_t nHeaderSize = LittleEndian32(file, FILE_HEADER_SIZE);
    header.nPixelOffset = LittleEndian32(file, 10);
    int64_t nWidth = 0;
    int64_t nHeight = 0;
    uint32_t nDeclaredColours = 0;
    if (nHeaderSize == OLDEST_HEADER_SIZE) {
        nWidth = LittleEndian16(file, 18);
        nHeight = LittleEndian16(file, 20);
        header.nBitsPerPixel = LittleEndian16(file, 24);
        header.nColourBytes = 3;
    } else {
        if (nHeaderSize < INFO_HEADER_SIZE)
            return Refuse(sError, "unsupported BMP header of " + std::to_string(nHeaderSize) + " bytes");
        if (file.size() < FILE_HEADER_SIZE + INFO_HEADER_SIZE)
            return Refuse(sError, "the BMP header is cut short");
        nWidth = static_cast<int32_t>(LittleEndian32(file, 18));
        nHeight = static_cast<int32_t>(LittleEndian32(file, 22));
        header.nBitsPerPixel = LittleEndian16(file, 28);
        header.nCompression = LittleEndian32(file, 30);
        nDeclaredColours = LittleEndian32(file, 46);
        header.nColourBytes = 4;
    }
    header.bTopRowFirst = nHeight < 0;
    nHeight = std::abs(nHeight);
    if (nWidth <= 0 || nHeight <= 0 || nWidth > MAX_IMAGE_SIZE || nHeight > MAX_IMAGE_SIZE)
        return Refuse(sError, "unsupported image size " + std::to_string(nWidth) + " x " + std::to_string(nHeight));
    header.nWidth = static_cast<uint32_t>(nWidth);
    header.nHeight = static_cast<uint32_t>(nHeight);

    const uint32_t nBits = header.nBitsPerPixel;
    const bool bPlain = header.nCompression == NO_COMPRESSION && (nBits == 1 || nBits == 4 || nBits == 8);
    const bool bRuns = (header.nCompression == RUNS_OF_8_BITS && nBits == 8) ||
                       (header.nCompression == RUNS_OF_4_BITS && nBits == 4);
    if (header.nCompression == RUNS_OF_8_BITS || header.nCompression == RUNS_OF_4_BITS) {
        if (!bRuns)
            return Refuse(sError, std::string(CompressionName(header.nCompression)) + " compression in a BMP of " +
                                      std::to_string(nBits) + " bits a pixel");
    } else if (!bPlain) {
        return Refuse(sError, "unsupported BMP of " + std::to_string(nBits) + " bits a pixel with compression " +
                                  std::to_string(header.nCompression));
    }

    // The palette lies between the header and the pixels; a file may list fewer colours than its
    // indices could name.
    header.nPaletteOffset = FILE_HEADER_SIZE + nHeaderSize;
    if (header.nPixelOffset < header.nPaletteOffset || header.nPixelOffset >= file.size())
        return Refuse(sError, "the BMP's pixels start at byte " + std::to_string(header.nPixelOffset) +
                                  ", outside its " + std::to_string(file.size()) + " bytes");
    const uint32_t nIndexable = 1u << nBits;
    const uint32_t nListed = nDeclaredColours == 0 ? nIndexable : std::min(nDeclaredColours, nIndexable);
    const size_t nStored = (header.nPixelOffset - header.nPaletteOffset) / header.nColourBytes;
    header.nColours = static_cast<uint32_t>(std::min<size_t>(nListed, nStored));
    if (header.nColours == 0)
        return Refuse(sError, "the BMP has no palette");
    return true;
}

// Rows of packed indices are padded to four bytes.
uint64_t RowBytes(const IndexedHeader& header) { return (uint64_t{header.nWidth} * header.nBitsPerPixel + 31) / 32 * 4; }

// Whether the bytes after the pixel offset can hold the picture: all its rows when they are
// stored plainly, a run of the most pixels for each two bytes when they are runs (a picture that
// runs could code only by skipping most of it would cost its memory for nothing).
bool HoldsItsPixels(std::span<const uint8_t> file, const IndexedHeader& header, std::string& sError)
{
    const uint64_t nHeld = file.size() - header.nPixelOffset;
    const uint64_t nPixels = uint64_t{header.nWidth} * header.nHeight;
    if (header.nCompression != NO_COMPRESSION) {
        if (nPixels * REPEAT_BYTES <= nHeld * MOST_PIXELS_PER_REPEAT)
            return true;
        return Refuse(sError, "the image claims " + Size(header.nWidth, header.nHeight) + " pixels, more than its " +
                                  std::to_string(file.size()) + " bytes can hold");
    }
    const uint64_t nNeeded = RowBytes(header) * header.nHeight;
    if (nNeeded <= nHeld)
        return true;
    return Refuse(sError, "the BMP's " + Size(header.nWidth, header.nHeight) + " pixels need " + std::to_string(nNeeded) +
                              " bytes from byte " + std::to_string(header.nPixelOffset) + ", its file holds " +
                              std::to_string(nHeld));
}

// Writes palette colours into the image, pixel by pixel, at places given in stored row order.
class IndexedPixels {
public:
    IndexedPixels(std::span<const uint8_t> file, const IndexedHeader& header, DecodedImage& image)
        : m_File(file), m_Header(header), m_Image(image)
    {
        m_Image.nWidth = header.nWidth;
        m_Image.nHeight = header.nHeight;
        m_Image.rgba.assign(size_t{header.nWidth} * header.nHeight * 4, 0);
    }

    bool Put(uint32_t nColumn, uint32_t nRow, uint32_t nIndex, std::string& sError)
    {
        if (nIndex >= m_Header.nColours)
            return Refuse(sError, "pixel index " + std::to_string(nIndex) + " lies outside the palette of " +
                                      std::to_string(m_Header.nColours) + " colours");
        const uint32_t nImageRow = m_Header.bTopRowFirst ? nRow : m_Header.nHeight - 1 - nRow;
        const size_t nColour = m_Header.nPaletteOffset + size_t{nIndex} * m_Header.nColourBytes;
        uint8_t* pPixel = &m_Image.rgba[(size_t{nImageRow} * m_Header.nWidth + nColumn) * 4];
        // Palette colours are stored blue first.
        pPixel[0] = m_File[nColour + 2];
        pPixel[1] = m_File[nColour + 1];
        pPixel[2] = m_File[nColour];
        pPixel[3] = 255;
        return true;
    }

private:
    std::span<const uint8_t> m_File;
    const IndexedHeader& m_Header;
    DecodedImage& m_Image;
};

// The index of pixel i of a group of packed indices, the first in the highest bits.
uint32_t PackedIndex(std::span<const uint8_t> bytes, uint32_t nBits, uint32_t i)
{
    const uint32_t nPerByte = 8 / nBits;
    const uint32_t nShift = 8 - nBits * (i % nPerByte + 1);
    return (bytes[i / nPerByte] >> nShift) & ((1u << nBits) - 1);
}

bool DecodeRows(std::span<const uint8_t> file, const IndexedHeader& header, IndexedPixels& pixels,
                std::string& sError)
{
    const uint64_t nRowBytes = RowBytes(header);
    for (uint32_t nRow = 0; nRow < header.nHeight; ++nRow) {
        const std::span<const uint8_t> row = file.subspan(header.nPixelOffset + nRow * nRowBytes, nRowBytes);
        for (uint32_t x = 0; x < header.nWidth; ++x)
            if (!pixels.Put(x, nRow, PackedIndex(row, header.nBitsPerPixel, x), sError))
                return false;
    }
    return true;
}

// Run data is a list of two-byte codes: a count and an index (8-bit runs) or two alternating
// indices (4-bit runs) repeat; a zero count and then 0 ends the row, 1 ends the picture, 2 moves
// right and up by the next two bytes, and n from 3 on takes n indices as they stand from the
// bytes that follow, padded to an even count.
bool DecodeRuns(std::span<const uint8_t> file, const IndexedHeader& header, IndexedPixels& pixels,
                std::string& sError)
{
    const std::span<const uint8_t> runs = file.subspan(header.nPixelOffset);
    const uint32_t nBits = header.nBitsPerPixel;
    const char* pName = CompressionName(header.nCompression);
    // Checks that n pixels from the current place stay on a row of the picture.
    uint32_t x = 0;
    uint32_t nRow = 0;
    const auto Fits = [&](uint32_t n) {
        if (nRow < header.nHeight && n <= header.nWidth - x)
            return true;
        return Refuse(sError, std::string("the ") + pName + " run of " + std::to_string(n) + " pixels at column " +
                                  std::to_string(x) + " of row " + std::to_string(nRow) + " leaves the " +
                                  Size(header.nWidth, header.nHeight) + " picture");
    };
    size_t i = 0;
    while (true) {
        if (runs.size() - i < 2)
            return Refuse(sError, std::string("the ") + pName + " pixels end without their end mark");
        const uint32_t nCount = runs[i];
        const uint8_t nCode = runs[i + 1];
        i += 2;
        if (nCount > 0) {
            if (!Fits(nCount))
                return false;
            // A 4-bit repeat alternates the byte's high and low index.
            for (uint32_t n = 0; n < nCount; ++n, ++x)
                if (!pixels.Put(x, nRow, nBits == 8 ? nCode : n % 2 == 0 ? nCode >> 4 : nCode & 0x0F, sError))
                    return false;
        } else if (nCode == END_OF_ROW) {
            x = 0;
            ++nRow;
        } else if (nCode == END_OF_PICTURE) {
            return true;
        } else if (nCode == MOVE) {
            if (runs.size() - i < 2)
                return Refuse(sError, std::string("the ") + pName + " pixels end without their end mark");
            x += runs[i];
            nRow += runs[i + 1];
            i += 2;
            if (x > header.nWidth || nRow > header.nHeight)
                return Refuse(sError, std::string("an ") + pName + " move leads to column " + std::to_string(x) +
                                          " of row " + std::to_string(nRow) + ", outside the " +
                                          Size(header.nWidth, header.nHeight) + " picture");
        } else {
            const size_t nBytes = (size_t{nCode} * nBits + 7) / 8;
            const size_t nPadded = (nBytes + 1) / 2 * 2;
            if (runs.size() - i < nPadded)
                return Refuse(sError, std::string("the ") + pName + " pixels end without their end mark");
            if (!Fits(nCode))
                return false;
            const std::span<const uint8_t> indices = runs.subspan(i, nBytes);
            for (uint32_t n = 0; n < nCode; ++n, ++x)
                if (!pixels.Put(x, nRow, PackedIndex(indices, nBits, n), sError))
                    return false;
            i += nPadded;
        }
    }
}

} // namespace

bool IsIndexedBmp(std::span<const uint8_t> file)
{
    if (file.size() < FILE_HEADER_SIZE + OLDEST_HEADER_SIZE || file[0] != 'B' || file[1] != 'M')
        return false;
    if (LittleEndian32(file, FILE_HEADER_SIZE) == OLDEST_HEADER_SIZE)
        return LittleEndian16(file, 24) <= 8;
    if (file.size() < FILE_HEADER_SIZE + INFO_HEADER_SIZE)
        return false;
    const uint32_t nCompression = LittleEndian32(file, 30);
    return LittleEndian16(file, 28) <= 8 || nCompression == RUNS_OF_8_BITS || nCompression == RUNS_OF_4_BITS;
}

bool DecodeIndexedBmp(std::span<const uint8_t> file, DecodedImage& image, std::string& sError)
{
    image = DecodedImage{};
    IndexedHeader header;
    if (!ReadHeader(file, header, sError) || !HoldsItsPixels(file, header, sError))
        return false;
    IndexedPixels pixels(file, header, image);
    const bool bDecoded = header.nCompression == NO_COMPRESSION ? DecodeRows(file, header, pixels, sError)
                                                                : DecodeRuns(file, header, pixels, sError);
    if (!bDecoded)
        image = DecodedImage{};
    return bDecoded;
}

} // namespace Platform
