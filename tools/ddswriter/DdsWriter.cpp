/*
 * Turns pictures held as R, G, B, A bytes into the bytes of a DDS file. The builders fill a
 * DdsContent with a flat list of levels, face after face, and MipChain supplies the smaller
 * levels. EncodeDds looks the format up in a table, checks that the levels fit together, then
 * appends the header word by word and the encoded levels after it. Texel encoding and level sizes
 * come from the Platform texture functions, so header and data rest on the same arithmetic.
 */
#include "DdsWriter.h"

#include "Platform/Textures/PixelFormats.h"

#include <array>
#include <cmath>
#include <cstring>

namespace DdsWriter {

namespace {

constexpr uint32_t HEADER_CAPS_HEIGHT_WIDTH_PIXELFORMAT = 0x1007;
constexpr uint32_t HEADER_PITCH = 0x8;
constexpr uint32_t HEADER_MIPMAP_COUNT = 0x20000;
constexpr uint32_t HEADER_LINEAR_SIZE = 0x80000;
constexpr uint32_t PF_ALPHA_PIXELS = 0x1;
constexpr uint32_t PF_FOURCC = 0x4;
constexpr uint32_t PF_RGB = 0x40;
constexpr uint32_t PF_LUMINANCE = 0x20000;
constexpr uint32_t CAPS_COMPLEX = 0x8;
constexpr uint32_t CAPS_TEXTURE = 0x1000;
constexpr uint32_t CAPS_MIPMAP = 0x400000;
constexpr uint32_t CAPS2_CUBEMAP_ALL_FACES = 0xFE00;

// The masks stand in the order red, green, blue, alpha, as the header stores them. nFormat is only
// the key for the lookup; the fields after it go into the file.
struct PixelFormat {
    uint32_t nFormat;
    uint32_t nFlags;
    uint32_t nFourCC;
    uint32_t nBits;
    uint32_t masks[4];
};

// The first character lands in the lowest byte, so Append writes the text in reading order: "DXT1"
// becomes 0x31545844 and leaves as D, X, T, 1.
constexpr uint32_t FourCC(const char (&text)[5])
{
    return static_cast<uint32_t>(text[0]) | static_cast<uint32_t>(text[1]) << 8 |
           static_cast<uint32_t>(text[2]) << 16 | static_cast<uint32_t>(text[3]) << 24;
}

namespace Format = Platform::TextureFormat;

// A compressed format is known by its four characters alone, so its bit count and masks stay zero.
// The others have no four characters and are described by bits and masks.
constexpr PixelFormat PIXEL_FORMATS[] = {
    {Format::A8R8G8B8, PF_RGB | PF_ALPHA_PIXELS, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
    {Format::X8R8G8B8, PF_RGB, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0}},
    {Format::R5G6B5, PF_RGB, 0, 16, {0xF800, 0x07E0, 0x001F, 0}},
    {Format::A1R5G5B5, PF_RGB | PF_ALPHA_PIXELS, 0, 16, {0x7C00, 0x03E0, 0x001F, 0x8000}},
    {Format::X1R5G5B5, PF_RGB, 0, 16, {0x7C00, 0x03E0, 0x001F, 0}},
    {Format::A4R4G4B4, PF_RGB | PF_ALPHA_PIXELS, 0, 16, {0x0F00, 0x00F0, 0x000F, 0xF000}},
    {Format::L8, PF_LUMINANCE, 0, 8, {0xFF, 0, 0, 0}},
    {Format::DXT1, PF_FOURCC, FourCC("DXT1"), 0, {}},
    {Format::DXT3, PF_FOURCC, FourCC("DXT3"), 0, {}},
    {Format::DXT5, PF_FOURCC, FourCC("DXT5"), 0, {}},
};

const PixelFormat* FindPixelFormat(uint32_t nFormat)
{
    for (const PixelFormat& format : PIXEL_FORMATS)
        if (format.nFormat == nFormat)
            return &format;
    return nullptr;
}

// Shifting puts the low byte first whatever the byte order of the machine, as DDS requires.
void Append(std::vector<uint8_t>& file, uint32_t nWord)
{
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<uint8_t>(nWord >> (8 * i)));
}

} // namespace

std::vector<RgbaImage> MipChain(const RgbaImage& top)
{
    std::vector<RgbaImage> chain{top};
    // Both sides must reach 1, so a 4 x 1 image goes on through 2 x 1 to 1 x 1.
    while (chain.back().nWidth > 1 || chain.back().nHeight > 1) {
        // This reference points into the vector and dies at the push_back below, which may move
        // the elements; the next level must be complete before that.
        const RgbaImage& last = chain.back();
        RgbaImage next{Platform::LevelExtent(last.nWidth, 1), Platform::LevelExtent(last.nHeight, 1),
                       Platform::HalveTextureLevel(last.rgba, last.nWidth, last.nHeight)};
        chain.push_back(std::move(next));
    }
    return chain;
}

RgbaImage SolidImage(uint32_t nWidth, uint32_t nHeight, uint32_t nColour)
{
    RgbaImage image{nWidth, nHeight, {}};
    // The colour's bytes are reordered from 0xAARRGGBB to R, G, B, A: 0x80FF0000 gives FF, 00, 00,
    // 80.
    const uint8_t texel[4] = {static_cast<uint8_t>(nColour >> 16), static_cast<uint8_t>(nColour >> 8),
                              static_cast<uint8_t>(nColour), static_cast<uint8_t>(nColour >> 24)};
    for (size_t i = 0; i < size_t{nWidth} * nHeight; ++i)
        image.rgba.insert(image.rgba.end(), texel, texel + 4);
    return image;
}

DdsContent SolidCubeMap(uint32_t nEdge, const uint32_t (&colours)[6], uint32_t nFormat)
{
    DdsContent content{nFormat, 6, {}};
    for (uint32_t nColour : colours) {
        const std::vector<RgbaImage> chain = MipChain(SolidImage(nEdge, nEdge, nColour));
        content.levels.insert(content.levels.end(), chain.begin(), chain.end());
    }
    return content;
}

DdsContent NormalizationCubeMap(uint32_t nEdge)
{
    // The direction of a face's texel from its coordinates s (columns) and t (rows, first row
    // first), each -1 .. 1: +x, -x, +y, -y, +z, -z.
    using Direction = std::array<float, 3>;
    // The order must be that of the faces in the file. On the four side faces y is -t, because t
    // grows downwards from the first row.
    Direction (*const faces[6])(float, float) = {
        [](float s, float t) { return Direction{1.0f, -t, -s}; },
        [](float s, float t) { return Direction{-1.0f, -t, s}; },
        [](float s, float t) { return Direction{s, 1.0f, t}; },
        [](float s, float t) { return Direction{s, -1.0f, -t}; },
        [](float s, float t) { return Direction{s, -t, 1.0f}; },
        [](float s, float t) { return Direction{-s, -t, -1.0f}; },
    };
    DdsContent content{Platform::TextureFormat::A8R8G8B8, 6, {}};
    for (auto* fnDirection : faces) {
        RgbaImage face{nEdge, nEdge, std::vector<uint8_t>(size_t{nEdge} * nEdge * 4)};
        for (uint32_t y = 0; y < nEdge; ++y) {
            for (uint32_t x = 0; x < nEdge; ++x) {
                // The half takes the middle of the texel: with an edge of 2 the columns lie at s =
                // -0.5 and 0.5, and an edge of 1 looks straight along the face's axis.
                const float s = 2.0f * (static_cast<float>(x) + 0.5f) / static_cast<float>(nEdge) - 1.0f;
                const float t = 2.0f * (static_cast<float>(y) + 0.5f) / static_cast<float>(nEdge) - 1.0f;
                const Direction d = fnDirection(s, t);
                // One component is always 1 or -1, so the length is at least 1 and the division
                // below never meets zero.
                const float fLength = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                uint8_t* pTexel = &face.rgba[(size_t{y} * nEdge + x) * 4];
                // Maps -1..1 to 0..255; the last 0.5 rounds, since the cast cuts off. A component
                // of 0 gives 128, 1 gives 255 and -1 gives 0.
                for (int i = 0; i < 3; ++i)
                    pTexel[i] = static_cast<uint8_t>((d[i] / fLength * 0.5f + 0.5f) * 255.0f + 0.5f);
                pTexel[3] = 255;
            }
        }
        const std::vector<RgbaImage> chain = MipChain(face);
        content.levels.insert(content.levels.end(), chain.begin(), chain.end());
    }
    return content;
}

// The checks come before the first write, so a refused content leaves the caller's bytes as they
// were.
bool EncodeDds(const DdsContent& content, std::vector<uint8_t>& file, std::string& sError)
{
    const PixelFormat* pFormat = FindPixelFormat(content.nFormat);
    if (pFormat == nullptr) {
        sError = "the DDS writer has no format " + std::to_string(content.nFormat);
        return false;
    }
    // The face count is tested first, which keeps the remainder from dividing by zero.
    if ((content.nFaces != 1 && content.nFaces != 6) || content.levels.empty() ||
        content.levels.size() % content.nFaces != 0) {
        sError = "the levels do not make 1 or 6 faces";
        return false;
    }
    const uint32_t nLevels = static_cast<uint32_t>(content.levels.size() / content.nFaces);
    const RgbaImage& top = content.levels[0];
    for (size_t i = 0; i < content.levels.size(); ++i) {
        const RgbaImage& level = content.levels[i];
        // The level number starts again at each face, so all faces must match the sizes of the
        // first. With three levels a face, entry 4 is level 1 of the second face.
        const uint32_t nLevel = static_cast<uint32_t>(i % nLevels);
        if (level.nWidth != Platform::LevelExtent(top.nWidth, nLevel) ||
            level.nHeight != Platform::LevelExtent(top.nHeight, nLevel) ||
            level.rgba.size() != size_t{level.nWidth} * level.nHeight * 4) {
            sError = "level " + std::to_string(i) + " does not halve the one before";
            return false;
        }
    }
    const bool bCompressed = (pFormat->nFlags & PF_FOURCC) != 0;
    file.clear();
    Append(file, FourCC("DDS "));
    // The header's size without the four characters before it: 31 words, so the level data begins
    // at byte 128. Adding or dropping a word below would shift everything after it.
    Append(file, 124);
    Append(file, HEADER_CAPS_HEIGHT_WIDTH_PIXELFORMAT | (nLevels > 1 ? HEADER_MIPMAP_COUNT : 0) |
                     (bCompressed ? HEADER_LINEAR_SIZE : HEADER_PITCH));
    Append(file, top.nHeight);
    Append(file, top.nWidth);
    // The field means the bytes of the whole top level for a compressed format and the bytes of
    // one row otherwise; the flag written above must tell the same story.
    Append(file, bCompressed ? static_cast<uint32_t>(Platform::TextureLevelSize(content.nFormat, top.nWidth, top.nHeight))
                             : Platform::TextureRowPitch(content.nFormat, top.nWidth));
    Append(file, 0); // depth
    Append(file, nLevels);
    for (int i = 0; i < 11; ++i)
        Append(file, 0);
    // The size of the pixel format block: this word, flags, four characters, bit count and four
    // masks.
    Append(file, 32);
    Append(file, pFormat->nFlags);
    Append(file, pFormat->nFourCC);
    Append(file, pFormat->nBits);
    for (uint32_t nMask : pFormat->masks)
        Append(file, nMask);
    const bool bComplex = nLevels > 1 || content.nFaces == 6;
    Append(file, CAPS_TEXTURE | (bComplex ? CAPS_COMPLEX : 0) | (nLevels > 1 ? CAPS_MIPMAP : 0));
    Append(file, content.nFaces == 6 ? CAPS2_CUBEMAP_ALL_FACES : 0);
    for (int i = 0; i < 3; ++i)
        Append(file, 0);
    for (const RgbaImage& level : content.levels) {
        const size_t nStart = file.size();
        file.resize(nStart + Platform::TextureLevelSize(content.nFormat, level.nWidth, level.nHeight));
        // The pointer is taken after the resize, which may move the buffer. Levels follow each
        // other without padding.
        Platform::EncodeTextureLevel(content.nFormat, level.rgba.data(), level.nWidth, level.nHeight,
                                     file.data() + nStart);
    }
    return true;
}

} // namespace DdsWriter
