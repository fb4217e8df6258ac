#include "ImageHeader.h"

#include "Platform/Files/FileBytes.h"
#include "Platform/Textures/JpegFrame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

using Platform::BigEndian16;
using Platform::BigEndian32;
using Platform::ByteAt;
using Platform::LittleEndian16;
using Platform::LittleEndian32;

std::string Size(uint64_t nWidth, uint64_t nHeight)
{
    return std::to_string(nWidth) + " x " + std::to_string(nHeight);
}

std::string Colours(uint32_t nCount) { return std::to_string(nCount) + (nCount == 1 ? " colour" : " colours"); }

// PNG: the header chunk first, then the chunks before the pixels tell the palette's size and
// whether it has a transparent colour.
std::string DescribePng(std::span<const uint8_t> file)
{
    constexpr size_t HEADER_OFFSET = 8;
    constexpr size_t CHUNK_FRAME = 12; // length, type, and the check sum after the data
    if (file.size() < HEADER_OFFSET + CHUNK_FRAME + 13 || std::memcmp(&file[HEADER_OFFSET + 4], "IHDR", 4) != 0)
        return "PNG image, its header chunk is missing or cut off";
    const uint32_t nDepth = ByteAt(file, 24);
    const uint32_t nColourType = ByteAt(file, 25);
    uint32_t nPaletteBytes = 0;
    bool bTransparency = false;
    for (uint64_t nOffset = HEADER_OFFSET; nOffset + CHUNK_FRAME <= file.size();) {
        const uint32_t nLength = BigEndian32(file, nOffset);
        const std::string_view sType(reinterpret_cast<const char*>(&file[nOffset + 4]), 4);
        if (sType == "IDAT" || nLength > file.size() - nOffset - CHUNK_FRAME)
            break;
        if (sType == "PLTE")
            nPaletteBytes = nLength;
        bTransparency = bTransparency || sType == "tRNS";
        nOffset += CHUNK_FRAME + nLength;
    }
    std::string sPixels = std::to_string(nDepth) + "-bit ";
    switch (nColourType) {
    case 0: sPixels += "grey"; break;
    case 2: sPixels += "RGB"; break;
    case 3: sPixels += "palette of " + Colours(nPaletteBytes / 3); break;
    case 4: sPixels += "grey with alpha"; break;
    case 6: sPixels += "RGBA"; break;
    default: sPixels += "colour type " + std::to_string(nColourType); break;
    }
    if (bTransparency)
        sPixels += nColourType == 3 ? ", with transparency" : ", with a transparent colour";
    if (ByteAt(file, 28) == 1)
        sPixels += ", interlaced";
    return "PNG image, " + Size(BigEndian32(file, 16), BigEndian32(file, 20)) + ", " + sPixels;
}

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
std::string Subsampling(std::span<const uint8_t> file, uint64_t nComponents)
{
    const uint32_t nLuma = ByteAt(file, nComponents + 1);
    const uint32_t nBlue = ByteAt(file, nComponents + 4);
    const uint32_t nRed = ByteAt(file, nComponents + 7);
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
    char aText[32];
    std::snprintf(aText, sizeof(aText), "sampled %ux%u %ux%u %ux%u", nLuma >> 4, nLuma & 15, nBlue >> 4, nBlue & 15,
                  nRed >> 4, nRed & 15);
    return aText;
}

// JPEG: the frame header, whose kind names the coding; an Adobe marker before it tells RGB and
// YCCK from YCbCr.
std::string DescribeJpeg(std::span<const uint8_t> file)
{
    const Platform::JpegFrame frame = Platform::FindJpegFrame(file);
    if (frame.bDamaged)
        return "JPEG image, damaged before its frame header";
    const char* pProcess = JpegProcess(frame.nMarker);
    if (pProcess == nullptr)
        return "JPEG image, without a frame header";
    const uint64_t nSegment = frame.nSegment;
    const uint32_t nComponents = ByteAt(file, nSegment + 7);
    std::string sColours;
    if (nComponents == 1)
        sColours = "grey";
    else if (nComponents == 3 && frame.nAdobeTransform == 0)
        sColours = "RGB";
    else if (nComponents == 3)
        sColours = "YCbCr " + Subsampling(file, nSegment + 8);
    else if (nComponents == 4)
        sColours = frame.nAdobeTransform == 2 ? "YCCK" : "CMYK";
    else
        sColours = std::to_string(nComponents) + " components";
    return "JPEG image, " + Size(BigEndian16(file, nSegment + 5), BigEndian16(file, nSegment + 3)) + ", " + pProcess +
           ", " + std::to_string(ByteAt(file, nSegment + 2)) + "-bit " + sColours;
}

const char* BmpHeaderName(uint32_t nHeaderSize)
{
    switch (nHeaderSize) {
    case 12: return "OS/2 1 header";
    case 16:
    case 64: return "OS/2 2 header";
    case 40: return "Windows header";
    case 52:
    case 56: return "Windows header with bit masks";
    case 108: return "Windows 4 header";
    case 124: return "Windows 5 header";
    default: return nullptr;
    }
}

std::string BmpCompression(uint32_t nCompression, uint32_t nHeaderSize)
{
    const bool bOs2 = nHeaderSize == 16 || nHeaderSize == 64;
    switch (nCompression) {
    case 0: return "uncompressed";
    case 1: return "RLE8-compressed";
    case 2: return "RLE4-compressed";
    case 3: return bOs2 ? "Huffman-coded" : "bit fields";
    case 4: return bOs2 ? "RLE24-compressed" : "holding a JPEG";
    case 5: return "holding a PNG";
    case 6: return "bit fields with alpha";
    default: return "compression " + std::to_string(nCompression);
    }
}

// BMP: the info header after the 14-byte file header; the oldest (OS/2) one has 16-bit sizes and
// no compression field.
std::string DescribeBmp(std::span<const uint8_t> file)
{
    constexpr uint32_t FILE_HEADER = 14;
    const uint32_t nHeaderSize = LittleEndian32(file, FILE_HEADER);
    const char* pHeader = BmpHeaderName(nHeaderSize);
    if (pHeader == nullptr)
        return "BMP image, with an info header of " + std::to_string(nHeaderSize) + " bytes, which is none of BMP's";
    const bool bCore = nHeaderSize == 12;
    const int64_t nWidth = bCore ? LittleEndian16(file, 18) : static_cast<int32_t>(LittleEndian32(file, 18));
    const int64_t nHeight = bCore ? LittleEndian16(file, 20) : static_cast<int32_t>(LittleEndian32(file, 22));
    const uint32_t nBits = LittleEndian16(file, bCore ? 24 : 28);
    const uint32_t nCompression = bCore || nHeaderSize == 16 ? 0 : LittleEndian32(file, 30);
    std::string sText = std::string("BMP image (") + pHeader + "), " + Size(static_cast<uint64_t>(std::abs(nWidth)),
                                                                         static_cast<uint64_t>(std::abs(nHeight))) +
                        ", " + std::to_string(nBits) + " bits per pixel";
    if (nBits <= 8) {
        const uint32_t nUsed = bCore || nHeaderSize == 16 ? 0 : LittleEndian32(file, 46);
        sText += ", palette of " + Colours(nUsed != 0 ? nUsed : 1u << nBits);
    }
    sText += ", " + BmpCompression(nCompression, nHeaderSize);
    if (nHeight < 0)
        sText += ", rows top first";
    return sText;
}

constexpr size_t TGA_HEADER = 18;
constexpr char TGA_FOOTER[] = "TRUEVISION-XFILE."; // with its terminating zero: 18 bytes

bool IsColourMapped(uint32_t nType) { return nType == 1 || nType == 9; }
bool IsTrueColour(uint32_t nType) { return nType == 2 || nType == 10; }
bool IsGrey(uint32_t nType) { return nType == 3 || nType == 11; }

bool IsColourMapEntrySize(uint32_t nBits) { return nBits == 15 || nBits == 16 || nBits == 24 || nBits == 32; }

std::string DescribeTga(std::span<const uint8_t> file)
{
    const uint32_t nType = ByteAt(file, 2);
    const uint32_t nBits = ByteAt(file, 16);
    const uint32_t nDescriptor = ByteAt(file, 17);
    std::string sPixels = std::to_string(nBits) + "-bit ";
    if (IsColourMapped(nType))
        sPixels += "colour-mapped, map of " + Colours(LittleEndian16(file, 5)) + " of " + std::to_string(ByteAt(file, 7)) +
                   " bits";
    else if (IsTrueColour(nType))
        sPixels += (nDescriptor & 15) != 0 ? "true colour with " + std::to_string(nDescriptor & 15) + " alpha bits"
                                           : std::string("true colour");
    else if (IsGrey(nType))
        sPixels += "grey";
    else
        sPixels = "image type " + std::to_string(nType) + ", which is none of TGA's";
    if (nType >= 9)
        sPixels += ", run-length coded";
    if ((nDescriptor & 0x20) != 0)
        sPixels += ", rows top first";
    return "TGA image, " + Size(LittleEndian16(file, 12), LittleEndian16(file, 14)) + ", " + sPixels;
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
    return {};
}

bool IsTgaFile(std::span<const uint8_t> file)
{
    constexpr size_t FOOTER_SIZE = sizeof(TGA_FOOTER);
    if (file.size() >= TGA_HEADER + FOOTER_SIZE &&
        std::memcmp(&file[file.size() - FOOTER_SIZE], TGA_FOOTER, FOOTER_SIZE) == 0)
        return true;
    if (file.size() < TGA_HEADER)
        return false;
    const uint32_t nMapType = file[1];
    const uint32_t nType = file[2];
    const uint32_t nMapLength = LittleEndian16(file, 5);
    const uint32_t nMapBits = file[7];
    const uint32_t nBits = file[16];
    const bool bBitsSuitType = IsColourMapped(nType) ? (nBits == 8 || nBits == 16) && nMapType == 1 && nMapLength > 0
                               : IsTrueColour(nType) ? nBits == 15 || nBits == 16 || nBits == 24 || nBits == 32
                               : IsGrey(nType)       ? nBits == 8 || nBits == 16
                                                     : false;
    if (nMapType > 1 || !bBitsSuitType || (nMapType == 1 && !IsColourMapEntrySize(nMapBits)) ||
        LittleEndian16(file, 12) == 0 || LittleEndian16(file, 14) == 0 || (file[17] & 0xC0) != 0)
        return false;
    uint64_t nBytes = TGA_HEADER + file[0] + (nMapType == 1 ? uint64_t{nMapLength} * ((nMapBits + 7) / 8) : 0);
    if (nType < 9)
        nBytes += uint64_t{LittleEndian16(file, 12)} * LittleEndian16(file, 14) * ((nBits + 7) / 8);
    return nBytes <= file.size();
}
