/*
 * Reads a DDS file held in memory into a DdsImage with one byte buffer per face and mip level.
 * ReadDdsFile checks the header, lets ReadPixelFormat choose the device format, and compares the
 * pixel bytes held with those needed before it stores anything. Block-compressed levels are copied
 * as they lie; uncompressed ones go through ConvertLevel, which unpacks each texel by its masks to
 * 8-bit RGBA and encodes that again. A MaskLayout carries the file's texel size and masks between
 * these steps. Each refusal puts its reason in sError and leaves the image empty.
 */
#include "Platform/Textures/DdsFile.h"

#include "Platform/System/HexText.h"
#include "Platform/Textures/DdsDx10Format.h"
#include "Platform/Textures/PixelFormats.h"

#include <bit>
#include <cstring>

namespace Platform {

namespace {

constexpr uint32_t MAGIC = 0x20534444; // "DDS "
constexpr uint32_t HEADER_SIZE = 124;
constexpr uint32_t PIXEL_FORMAT_SIZE = 32;
constexpr size_t DATA_OFFSET = 4 + HEADER_SIZE;

constexpr uint32_t HEADER_MIPMAP_COUNT = 0x20000;
constexpr uint32_t PF_ALPHA_PIXELS = 0x1;
constexpr uint32_t PF_FOURCC = 0x4;
constexpr uint32_t PF_RGB = 0x40;
constexpr uint32_t PF_LUMINANCE = 0x20000;
constexpr uint32_t CAPS_MIPMAP = 0x400000;
constexpr uint32_t CAPS2_CUBEMAP = 0x200;
constexpr uint32_t CAPS2_ALL_FACES = 0xFC00;
constexpr uint32_t CAPS2_VOLUME = 0x200000;

// Packs the characters lowest byte first, as the code reads from the file in a little-endian word:
// "DXT1" becomes 0x31545844. The array of five counts the literal's closing zero, so a text of
// another length does not compile.
constexpr uint32_t FourCC(const char (&text)[5])
{
    return static_cast<uint32_t>(text[0]) | static_cast<uint32_t>(text[1]) << 8 |
           static_cast<uint32_t>(text[2]) << 16 | static_cast<uint32_t>(text[3]) << 24;
}

// The header words by their index after the magic.
struct Header {
    uint32_t words[HEADER_SIZE / 4];
    uint32_t Size() const { return words[0]; }
    uint32_t Flags() const { return words[1]; }
    uint32_t Height() const { return words[2]; }
    uint32_t Width() const { return words[3]; }
    uint32_t MipMapCount() const { return words[6]; }
    uint32_t PfSize() const { return words[18]; }
    uint32_t PfFlags() const { return words[19]; }
    uint32_t PfFourCC() const { return words[20]; }
    uint32_t PfBits() const { return words[21]; }
    uint32_t Mask(int nChannel) const { return words[22 + nChannel]; } // R, G, B, A
    uint32_t Caps() const { return words[26]; }
    uint32_t Caps2() const { return words[27]; }
};

// How the texels of an uncompressed file lie: bytes per texel and one mask per channel.
struct MaskLayout {
    uint32_t nBytes = 0;
    uint32_t masks[4] = {}; // R, G, B, A; a luminance file has its mask in R, G and B
};

// Answers false so that a caller can set the reason and leave in one return statement.
bool RefuseDds(std::string& sError, const std::string& sReason)
{
    sError = sReason;
    return false;
}

// Accepts an absent channel (0) or one unbroken run of at most 8 bits. Shifted down, an unbroken
// run is one less than a power of two, so it shares no bit with its successor: 0x03E0 becomes
// 0x1F, and 0x1F & 0x20 is 0. A mask of 0x0500 becomes 5, and 5 & 6 is 4, so it is refused.
bool IsChannelMask(uint32_t nMask)
{
    if (nMask == 0)
        return true;
    const uint32_t nShifted = nMask >> std::countr_zero(nMask);
    return (nShifted & (nShifted + 1)) == 0 && std::popcount(nMask) <= 8;
}

// Scales a channel to 0..255, rounding down: 16 in a 5-bit channel gives 16 * 255 / 31 = 131, and
// a full channel gives exactly 255. It relies on IsChannelMask having passed the mask, since a
// 32-bit run would make the shift for nMax invalid.
uint8_t Channel(uint32_t nTexel, uint32_t nMask, uint8_t nMissing)
{
    if (nMask == 0)
        return nMissing;
    const uint32_t nValue = (nTexel & nMask) >> std::countr_zero(nMask);
    const uint32_t nMax = (1u << std::popcount(nMask)) - 1;
    return static_cast<uint8_t>(nValue * 255 / nMax);
}

// The device format that holds an uncompressed layout without losing what it carries.
uint32_t DeviceFormatOf(const MaskLayout& layout, bool bLuminance)
{
    if (bLuminance)
        return TextureFormat::L8;
    const int nAlphaBits = std::popcount(layout.masks[3]);
    const int nGreenBits = std::popcount(layout.masks[1]);
    // The order of the tests matters: the first format that fits is taken, so the 4-bit one is
    // reached only with two or more alpha bits. Two-byte layouts that fit none of them, such as
    // one with 8 bits of alpha, widen to 32 bits below.
    if (layout.nBytes == 2) {
        if (nAlphaBits == 1)
            return TextureFormat::A1R5G5B5;
        if (nAlphaBits == 0 && nGreenBits == 6)
            return TextureFormat::R5G6B5;
        if (nAlphaBits == 0 && nGreenBits <= 5)
            return TextureFormat::X1R5G5B5;
        if (nAlphaBits <= 4 && nGreenBits <= 4)
            return TextureFormat::A4R4G4B4;
    }
    return nAlphaBits == 0 ? TextureFormat::X8R8G8B8 : TextureFormat::A8R8G8B8;
}

bool ReadPixelFormat(std::span<const uint8_t> file, const Header& header, uint32_t& nFormat, MaskLayout& layout,
                     std::string& sError)
{
    const uint32_t nFlags = header.PfFlags();
    // A four-character code decides alone, and any RGB or luminance flags beside it are not looked
    // at. The layout then stays zeroed, which is harmless as compressed levels are sized and
    // copied without it.
    if (nFlags & PF_FOURCC) {
        const uint32_t nCode = header.PfFourCC();
        if (nCode == FourCC("DX10"))
            return RefuseDds(sError, RefuseDx10Header(file, DATA_OFFSET));
        if (nCode == FourCC("DXT1"))
            nFormat = TextureFormat::DXT1;
        else if (nCode == FourCC("DXT3"))
            nFormat = TextureFormat::DXT3;
        else if (nCode == FourCC("DXT5"))
            nFormat = TextureFormat::DXT5;
        else
            return RefuseDds(sError, "unsupported compression " + HexText(nCode) + " (DXT1, DXT3 and DXT5 are read)");
        return true;
    }
    const bool bLuminance = (nFlags & PF_LUMINANCE) != 0;
    if (!bLuminance && (nFlags & PF_RGB) == 0)
        return RefuseDds(sError, "the pixel format is neither compressed, RGB nor luminance");
    const uint32_t nBits = header.PfBits();
    if (bLuminance ? nBits != 8 : (nBits != 16 && nBits != 24 && nBits != 32))
        return RefuseDds(sError, "unsupported " + std::to_string(nBits) + "-bit pixel format");
    layout.nBytes = nBits / 8;
    // A luminance file's single mask is used for red, green and blue alike, so its texels unpack
    // to grey.
    for (int i = 0; i < 3; ++i)
        layout.masks[i] = bLuminance ? header.Mask(0) : header.Mask(i);
    layout.masks[3] = (nFlags & PF_ALPHA_PIXELS) ? header.Mask(3) : 0;
    // The shift is done in 64 bits because nBits may be 32, which would be invalid on a 32-bit
    // value. For 16 bits the limit is 0xFFFF, so a mask reaching beyond the stored texel is
    // refused.
    const uint64_t nLimit = (uint64_t{1} << nBits) - 1;
    for (uint32_t nMask : layout.masks)
        if (!IsChannelMask(nMask) || nMask > nLimit)
            return RefuseDds(sError, "unsupported channel mask " + HexText(nMask));
    if (layout.masks[0] == 0 && layout.masks[1] == 0 && layout.masks[2] == 0)
        return RefuseDds(sError, "the pixel format has no colour channel");
    nFormat = DeviceFormatOf(layout, bLuminance);
    return true;
}

// One uncompressed level from the file's masks into the device format.
std::vector<uint8_t> ConvertLevel(const uint8_t* pData, const MaskLayout& layout, uint32_t nFormat, uint32_t nWidth,
                                  uint32_t nHeight)
{
    const size_t nCount = size_t{nWidth} * nHeight;
    std::vector<uint8_t> rgba(nCount * 4);
    for (size_t i = 0; i < nCount; ++i) {
        uint32_t nTexel = 0;
        // Only nBytes bytes are copied, so the upper ones of a 16- or 24-bit texel stay 0 and the
        // last texel is not read past its end.
        std::memcpy(&nTexel, pData + i * layout.nBytes, layout.nBytes);
        // 255 stands in for an absent channel: without an alpha mask the texel is opaque, and a
        // missing colour channel reads as full.
        for (int k = 0; k < 4; ++k)
            rgba[i * 4 + k] = Channel(nTexel, layout.masks[k], 255);
    }
    std::vector<uint8_t> level(TextureLevelSize(nFormat, nWidth, nHeight));
    EncodeTextureLevel(nFormat, rgba.data(), nWidth, nHeight, level.data());
    return level;
}

// The size in the file, which can differ from the device format's: a 24-bit texel takes 3 bytes
// here but is kept in a 32-bit format. Uncompressed rows are counted without padding.
size_t FileLevelSize(uint32_t nFormat, const MaskLayout& layout, uint32_t nWidth, uint32_t nHeight)
{
    if (IsBlockCompressed(nFormat))
        return TextureLevelSize(nFormat, nWidth, nHeight);
    return size_t{nWidth} * nHeight * layout.nBytes;
}

} // namespace

bool IsDdsFile(std::span<const uint8_t> file)
{
    // A file of under four bytes leaves this 0, which does not match the magic.
    uint32_t nMagic = 0;
    if (file.size() >= 4)
        std::memcpy(&nMagic, file.data(), 4);
    return nMagic == MAGIC;
}

bool ReadDdsFile(std::span<const uint8_t> file, DdsImage& image, std::string& sError)
{
    image = DdsImage{};
    if (!IsDdsFile(file))
        return RefuseDds(sError, "not a DDS file");
    // Must come before the header is copied, and it also keeps the later subtraction of
    // DATA_OFFSET from wrapping.
    if (file.size() < DATA_OFFSET)
        return RefuseDds(sError, "the DDS header is cut");
    Header header;
    std::memcpy(header.words, file.data() + 4, HEADER_SIZE);
    if (header.Size() != HEADER_SIZE || header.PfSize() != PIXEL_FORMAT_SIZE)
        return RefuseDds(sError, "the DDS header sizes " + std::to_string(header.Size()) + " and " +
                                  std::to_string(header.PfSize()) + " are not 124 and 32");
    const uint32_t nWidth = header.Width();
    const uint32_t nHeight = header.Height();
    if (nWidth == 0 || nHeight == 0 || nWidth > MAX_IMAGE_SIZE || nHeight > MAX_IMAGE_SIZE)
        return RefuseDds(sError, "unsupported image size " + std::to_string(nWidth) + " x " + std::to_string(nHeight));
    if (header.Caps2() & CAPS2_VOLUME)
        return RefuseDds(sError, "volume textures are not read");
    uint32_t nFaces = 1;
    if (header.Caps2() & CAPS2_CUBEMAP) {
        if ((header.Caps2() & CAPS2_ALL_FACES) != CAPS2_ALL_FACES)
            return RefuseDds(sError, "a cube map without all six faces");
        if (nWidth != nHeight)
            return RefuseDds(sError, "a cube map of " + std::to_string(nWidth) + " x " + std::to_string(nHeight) +
                                      " faces, which are not square");
        nFaces = 6;
    }
    // The count is believed only if a flag or capability announces mip levels; otherwise, or when
    // it is 0, the file has just its top level.
    uint32_t nLevels = 1;
    if ((header.Flags() & HEADER_MIPMAP_COUNT) || (header.Caps() & CAPS_MIPMAP))
        nLevels = header.MipMapCount() == 0 ? 1 : header.MipMapCount();
    // Bounds the level loops below, as the count comes straight from the file.
    if (nLevels > FullChainLength(nWidth, nHeight))
        return RefuseDds(sError, std::to_string(nLevels) + " mip levels for " + std::to_string(nWidth) + " x " +
                                  std::to_string(nHeight));
    uint32_t nFormat = 0;
    MaskLayout layout;
    if (!ReadPixelFormat(file, header, nFormat, layout, sError))
        return false;

    uint64_t nNeeded = 0;
    for (uint32_t nLevel = 0; nLevel < nLevels; ++nLevel)
        nNeeded += FileLevelSize(nFormat, layout, LevelExtent(nWidth, nLevel), LevelExtent(nHeight, nLevel));
    nNeeded *= nFaces;
    const uint64_t nHeld = file.size() - DATA_OFFSET;
    // The match must be exact, so trailing bytes are refused as well as missing ones. One 4 x 4
    // level of 24 bits needs 48 bytes, a file of 176 in all. The copying loop below has no bounds
    // checks of its own and depends on this test.
    if (nHeld != nNeeded)
        return RefuseDds(sError, "the DDS file holds " + std::to_string(nHeld) + " bytes of pixels where " +
                                  std::to_string(nFaces) + " x " + std::to_string(nLevels) + " levels of " +
                                  std::to_string(nWidth) + " x " + std::to_string(nHeight) + " need " +
                                  std::to_string(nNeeded));

    image.nWidth = nWidth;
    image.nHeight = nHeight;
    image.nLevels = nLevels;
    image.nFaces = nFaces;
    image.nFormat = nFormat;
    image.levels.reserve(size_t{nFaces} * nLevels);
    const uint8_t* pData = file.data() + DATA_OFFSET;
    // The file stores each face with its whole mip chain before the next face, so level n of face
    // f lands at levels[f * nLevels + n].
    for (uint32_t nFace = 0; nFace < nFaces; ++nFace)
        for (uint32_t nLevel = 0; nLevel < nLevels; ++nLevel) {
            const uint32_t nLevelWidth = LevelExtent(nWidth, nLevel);
            const uint32_t nLevelHeight = LevelExtent(nHeight, nLevel);
            const size_t nSize = FileLevelSize(nFormat, layout, nLevelWidth, nLevelHeight);
            if (IsBlockCompressed(nFormat))
                image.levels.emplace_back(pData, pData + nSize);
            else
                image.levels.push_back(ConvertLevel(pData, layout, nFormat, nLevelWidth, nLevelHeight));
            // Advances by the size in the file, not by that of the converted level, which may be
            // larger.
            pData += nSize;
        }
    return true;
}

} // namespace Platform
