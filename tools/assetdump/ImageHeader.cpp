/*
 * Puts the header of a PNG, JPEG, BMP or TGA file into one line of text. The caller names the
 * format, and DescribeImageHeader hands the bytes to that format's describer without checking the
 * choice. Each describer lets the platform's header code parse the file and only words the result,
 * adding remarks such as palette, interlacing or row order when they apply. Where a PNG, JPEG or
 * BMP header is unusable, a short sentence saying so replaces the whole description.
 */
#include "ImageHeader.h"

#include "Platform/Textures/BmpHeader.h"
#include "Platform/Textures/JpegDecoder.h"
#include "Platform/Textures/JpegFrame.h"
#include "Platform/Textures/PngHeader.h"
#include "Platform/Textures/TgaHeader.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string Size(uint64_t nWidth, uint64_t nHeight)
{
    return std::to_string(nWidth) + " x " + std::to_string(nHeight);
}

std::string Colours(uint32_t nCount) { return std::to_string(nCount) + (nCount == 1 ? " colour" : " colours"); }

// PNG: the header chunk first, then the chunks before the pixels tell the palette's size and
// whether it has a transparent colour.
std::string DescribePng(std::span<const uint8_t> file)
{
    const Platform::PngHeader header = Platform::ReadPngHeader(file);
    if (!header.bHeaderChunk)
        return "PNG image, its header chunk is missing or cut off";
    // PNG depth counts bits per sample, not per pixel: "8-bit RGBA" takes 32 bits a pixel. For a
    // palette image it is the width of the index.
    std::string sPixels = std::to_string(header.nDepth) + "-bit ";
    // Colour types are sums of flags: 1 palette, 2 colour, 4 alpha. So 6 is colour with alpha,
    // while 5 is no valid PNG type and falls to the default.
    switch (header.nColourType) {
    case 0: sPixels += "grey"; break;
    case 2: sPixels += "RGB"; break;
    case 3: sPixels += "palette of " + Colours(header.nPaletteColours); break;
    case 4: sPixels += "grey with alpha"; break;
    case 6: sPixels += "RGBA"; break;
    default: sPixels += "colour type " + std::to_string(header.nColourType); break;
    }
    // In a palette image transparency gives alpha to palette entries; in a grey or RGB image it
    // names a single colour that is shown transparent.
    if (header.bTransparency)
        sPixels += header.nColourType == 3 ? ", with transparency" : ", with a transparent colour";
    if (header.bInterlaced)
        sPixels += ", interlaced";
    return "PNG image, " + Size(header.nWidth, header.nHeight) + ", " + sPixels;
}

// The gaps in the range are markers that open no frame: 0xC4 defines Huffman tables, 0xC8 is
// reserved and 0xCC sets up arithmetic coding.
const char* JpegProcess(uint32_t nMarker)
{
    switch (nMarker) {
    case 0xC0: return "baseline";
    case 0xC1: return "extended sequential";
    case 0xC2: return "progressive";
    case 0xC3: return "lossless";
    case 0xC5: return "differential sequential";
    case 0xC6: return "differential progressive";
    case 0xC7: return "differential lossless";
    case 0xC9: return "arithmetic-coded sequential";
    case 0xCA: return "arithmetic-coded progressive";
    case 0xCB: return "arithmetic-coded lossless";
    case 0xCD: return "arithmetic-coded differential sequential";
    case 0xCE: return "arithmetic-coded differential progressive";
    case 0xCF: return "arithmetic-coded differential lossless";
    default: return nullptr; // not a frame header
    }
}

// How the colour components of a three-component frame share the luma's samples.
std::string Subsampling(const Platform::JpegFrame& frame)
{
    // Each value packs the horizontal factor in its high four bits and the vertical one in its low
    // four: 0x21 is 2 across and 1 down.
    const uint32_t nLuma = frame.aSampling[0];
    const uint32_t nBlue = frame.aSampling[1];
    const uint32_t nRed = frame.aSampling[2];
    // The usual ratio names hold only when both colour components are sampled 1x1. Luma 0x22 then
    // has two samples for each colour sample both across and down, which is 4:2:0; 0x21 has two
    // across only, which is 4:2:2.
    if (nBlue == 0x11 && nRed == 0x11) {
        switch (nLuma) {
        case 0x11: return "4:4:4";
        case 0x21: return "4:2:2";
        case 0x22: return "4:2:0";
        case 0x12: return "4:4:0";
        case 0x41: return "4:1:1";
        default: break;
        }
    }
    // Other combinations are spelled out: 0x22, 0x21, 0x21 gives "sampled 2x2 2x1 2x1". With
    // factors of at most 15 the text is 25 characters long at most, so it fits the buffer.
    char aText[32];
    std::snprintf(aText, sizeof(aText), "sampled %ux%u %ux%u %ux%u", nLuma >> 4, nLuma & 15, nBlue >> 4, nBlue & 15,
                  nRed >> 4, nRed & 15);
    return aText;
}

// JPEG: the frame header, whose kind names the coding; the colour space as the game's decoder
// reads it from the header.
std::string DescribeJpeg(std::span<const uint8_t> file)
{
    const Platform::JpegFrame frame = Platform::FindJpegFrame(file);
    if (frame.bDamaged)
        return "JPEG image, damaged before its frame header";
    const char* pProcess = JpegProcess(frame.nMarker);
    if (pProcess == nullptr)
        return "JPEG image, without a frame header";
    std::string sColours;
    switch (Platform::ReadJpegColours(file)) {
    case Platform::EJpegColours::Grey: sColours = "grey"; break;
    // Only this case asks for the subsampling, as Subsampling reads the factors of three
    // components.
    case Platform::EJpegColours::YCbCr: sColours = "YCbCr " + Subsampling(frame); break;
    case Platform::EJpegColours::Rgb: sColours = "RGB"; break;
    case Platform::EJpegColours::Cmyk: sColours = "CMYK"; break;
    case Platform::EJpegColours::Ycck: sColours = "YCCK"; break;
    case Platform::EJpegColours::Unknown: sColours = std::to_string(frame.nComponents) + " components"; break;
    }
    return "JPEG image, " + Size(frame.nWidth, frame.nHeight) + ", " + pProcess + ", " +
           std::to_string(frame.nPrecision) + "-bit " + sColours;
}

// BMP: the info header after the 14-byte file header; the oldest (OS/2) one has 16-bit sizes and
// no compression field.
std::string DescribeBmp(std::span<const uint8_t> file)
{
    const Platform::BmpHeader header = Platform::ReadBmpHeader(file);
    const char* pHeader = header.pHeaderName;
    if (pHeader == nullptr)
        return "BMP image, with an info header of " + std::to_string(header.nHeaderSize) +
               " bytes, which is none of BMP's";
    const uint32_t nBits = header.nBitsPerPixel;
    // The sign of the width is dropped before the cast to unsigned. Cast first, a width of -64
    // would print as 18446744073709551552.
    std::string sText = std::string("BMP image (") + pHeader + "), " +
                        Size(static_cast<uint64_t>(std::abs(header.nWidth)), header.nHeight) + ", " +
                        std::to_string(nBits) + " bits per pixel";
    // Pixels of 8 bits or fewer are indexes into a palette, so its size belongs to the
    // description.
    if (nBits <= 8)
        sText += ", palette of " + Colours(Platform::BmpStoredColours(header));
    const char* pCompression = header.pCompressionName;
    sText += ", " + (pCompression != nullptr ? std::string(pCompression)
                                              : "compression " + std::to_string(header.nCompression));
    if (header.bTopRowFirst)
        sText += ", rows top first";
    return sText;
}

// The alpha bits the descriptor declares, as the game reads them: pixels with room for alpha
// (32-bit colour, 16-bit grey) whose header declares none are shown opaque.
std::string TgaAlphaWords(const Platform::TgaHeader& header)
{
    const uint32_t nAlpha = Platform::TgaAlphaBits(header);
    if (nAlpha != 0)
        return " with " + std::to_string(nAlpha) + (nAlpha == 1 ? " alpha bit" : " alpha bits");
    // Alpha would take the second byte of a 16-bit grey pixel or the fourth of a 32-bit colour
    // one. Other depths get no remark: 24-bit colour without alpha bits returns an empty string.
    const bool bRoomForAlpha = Platform::TgaPixels(header) == Platform::ETgaPixels::Grey ? header.nBitsPerPixel == 16
                                                                                         : header.nBitsPerPixel == 32;
    return bRoomForAlpha ? " without alpha bits, shown opaque" : "";
}

std::string DescribeTga(std::span<const uint8_t> file)
{
    const Platform::TgaHeader header = Platform::ReadTgaHeader(file);
    std::string sPixels = std::to_string(header.nBitsPerPixel) + "-bit ";
    switch (Platform::TgaPixels(header)) {
    case Platform::ETgaPixels::ColourMapped:
        // Two widths appear here: the bits per pixel size the index, nMapBits sizes a map entry.
        // An example is "8-bit colour-mapped, map of 256 colours of 24 bits".
        sPixels += "colour-mapped, map of " + Colours(header.nMapLength) + " of " + std::to_string(header.nMapBits) +
                   " bits";
        break;
    case Platform::ETgaPixels::TrueColour: sPixels += "true colour" + TgaAlphaWords(header); break;
    case Platform::ETgaPixels::Grey: sPixels += "grey" + TgaAlphaWords(header); break;
    case Platform::ETgaPixels::Unknown:
        // Assigned, not appended: this drops the bit depth written above. The remarks below may
        // still follow.
        sPixels = "image type " + std::to_string(header.nImageType) + ", which is none of TGA's";
        break;
    }
    if (Platform::IsRunLengthTga(header))
        sPixels += ", run-length coded";
    if (Platform::TgaTopRowFirst(header))
        sPixels += ", rows top first";
    if (Platform::TgaRightToLeft(header))
        sPixels += ", pixels right to left";
    return "TGA image, " + Size(header.nWidth, header.nHeight) + ", " + sPixels;
}

} // namespace

std::string DescribeImageHeader(std::span<const uint8_t> file, EImageFormat eFormat)
{
    switch (eFormat) {
    case EImageFormat::PNG: return DescribePng(file);
    case EImageFormat::JPEG: return DescribeJpeg(file);
    case EImageFormat::BMP: return DescribeBmp(file);
    case EImageFormat::TGA: return DescribeTga(file);
    }
    // Reached only by a value that is none of the enumerators. As the switch has no default, a
    // compiler can warn when a new format is left out.
    return {};
}
