/*
 * Builds a 32-bit BMP in memory: 54 bytes of headers, then the pixels, turned upside down and with
 * red and blue swapped.
 */
#include "BmpWriter.h"

namespace {

void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t nValue, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        bytes.push_back(static_cast<uint8_t>(nValue >> (8 * i)));
}

} // namespace

std::vector<uint8_t> BmpFileBytes(uint32_t nWidth, uint32_t nHeight, std::span<const uint8_t> rgba)
{
    constexpr uint32_t HEADERS = 14 + 40;
    // A 2 x 2 image has 16 pixel bytes and makes a file of 70.
    const uint32_t nPixelBytes = nWidth * nHeight * 4;
    std::vector<uint8_t> bytes{'B', 'M'};
    bytes.reserve(HEADERS + nPixelBytes);
    PutLittleEndian(bytes, HEADERS + nPixelBytes, 4);
    PutLittleEndian(bytes, 0, 4);
    PutLittleEndian(bytes, HEADERS, 4);
    PutLittleEndian(bytes, 40, 4);
    PutLittleEndian(bytes, nWidth, 4);
    PutLittleEndian(bytes, nHeight, 4);
    PutLittleEndian(bytes, 1, 2);
    PutLittleEndian(bytes, 32, 2);
    // Of the six closing header fields only the second, the image size, is set; zero compression
    // means plain pixels.
    for (int i = 0; i < 6; ++i)
        PutLittleEndian(bytes, i == 1 ? nPixelBytes : 0, 4);
    // Testing before decrementing lets the unsigned row reach 0 without wrapping. Four-byte texels
    // keep rows aligned, so no padding is needed.
    for (uint32_t nRow = nHeight; nRow-- > 0;)
        for (uint32_t x = 0; x < nWidth; ++x) {
            const uint8_t* pTexel = &rgba[(static_cast<size_t>(nRow) * nWidth + x) * 4];
            bytes.insert(bytes.end(), {pTexel[2], pTexel[1], pTexel[0], pTexel[3]});
        }
    return bytes;
}
