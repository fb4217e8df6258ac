/*
 * Brings the alpha of a decoded picture into line with the header of its TGA file. ApplyTgaAlpha
 * either makes the whole picture opaque or, for 16-bit true colour with one alpha bit, goes back
 * to the file's bytes: one pass gathers a flag per pixel in stored order, a second writes each
 * flag where the descriptor's row and column order puts it. Other pictures keep the alpha they
 * were decoded with.
 */
#include "Platform/Textures/TgaAlpha.h"

#include <vector>

namespace Platform {

namespace {

constexpr uint32_t PIXEL_BYTES = 2;
constexpr uint8_t ALPHA_BIT = 0x80; // of the pixel's second byte
// A run-length packet's first byte: the top bit marks a repeat, the others count its pixels
// less one.
constexpr uint8_t REPEAT_PACKET = 0x80;

// Each stored pixel's alpha bit, in stored order; false when none is set.
bool ReadAlphaBits(std::span<const uint8_t> file, const TgaHeader& header, std::vector<uint8_t>& bits)
{
    // A true-colour file may carry a colour map too, and its pixels start after it. Entries take
    // whole bytes: 15 bits make (15 + 7) / 8 = 2.
    const uint64_t nMapBytes = header.nMapType == 1 ? uint64_t{header.nMapLength} * ((header.nMapBits + 7) / 8) : 0;
    uint64_t nOffset = TGA_HEADER_SIZE + header.nIdLength + nMapBytes;
    bool bAnySet = false;
    // nPixel is a byte offset here, not a pixel index; callers first check that two bytes remain.
    const auto Bit = [&](uint64_t nPixel) {
        const bool bSet = (file[nPixel + 1] & ALPHA_BIT) != 0;
        bAnySet |= bSet;
        return static_cast<uint8_t>(bSet);
    };
    size_t nPixel = 0;
    while (nPixel < bits.size() && nOffset < file.size()) {
        if (!IsRunLengthTga(header)) {
            if (file.size() - nOffset < PIXEL_BYTES)
                break;
            bits[nPixel++] = Bit(nOffset);
            nOffset += PIXEL_BYTES;
            continue;
        }
        const uint8_t nPacket = file[nOffset++];
        // 0x83 is a repeat of 3 + 1 = 4 pixels, all read from the one pixel that follows.
        const size_t nCount = (nPacket & ~REPEAT_PACKET) + 1u;
        const bool bRepeat = (nPacket & REPEAT_PACKET) != 0;
        for (size_t i = 0; i < nCount && nPixel < bits.size(); ++i) {
            // The pixels not reached keep the value the caller filled in.
            if (file.size() - nOffset < PIXEL_BYTES)
                return bAnySet;
            bits[nPixel++] = Bit(nOffset);
            if (!bRepeat)
                nOffset += PIXEL_BYTES;
        }
        if (bRepeat)
            nOffset += PIXEL_BYTES;
    }
    return bAnySet;
}

// The alpha bit of 16-bit true-colour pixels into the picture; nothing when no pixel sets it.
void ApplyAlphaBit(std::span<const uint8_t> file, const TgaHeader& header, DecodedImage& image)
{
    // Starting at 1 leaves pixels that a short file lacks opaque.
    std::vector<uint8_t> bits(size_t{image.nWidth} * image.nHeight, 1);
    if (!ReadAlphaBits(file, header, bits))
        return;
    for (uint32_t nRow = 0; nRow < image.nHeight; ++nRow) {
        // Without the top-first flag, stored row 0 of a 4-row picture is image row 3.
        const uint32_t nImageRow = TgaTopRowFirst(header) ? nRow : image.nHeight - 1 - nRow;
        for (uint32_t x = 0; x < image.nWidth; ++x) {
            const uint32_t nImageColumn = TgaRightToLeft(header) ? image.nWidth - 1 - x : x;
            image.rgba[(size_t{nImageRow} * image.nWidth + nImageColumn) * 4 + 3] =
                bits[size_t{nRow} * image.nWidth + x] != 0 ? 255 : 0;
        }
    }
}

} // namespace

void ApplyTgaAlpha(std::span<const uint8_t> file, const TgaHeader& header, DecodedImage& image)
{
    const ETgaPixels ePixels = TgaPixels(header);
    // The flags are laid out by the image's width, which matches the stored rows only while both
    // sizes agree.
    if ((ePixels != ETgaPixels::TrueColour && ePixels != ETgaPixels::Grey) || image.nWidth != header.nWidth ||
        image.nHeight != header.nHeight)
        return;
    if (TgaAlphaBits(header) == 0) {
        for (size_t i = 3; i < image.rgba.size(); i += 4)
            image.rgba[i] = 255;
    } else if (ePixels == ETgaPixels::TrueColour && header.nBitsPerPixel == 16 && TgaAlphaBits(header) == 1) {
        ApplyAlphaBit(file, header, image);
    }
}

} // namespace Platform
