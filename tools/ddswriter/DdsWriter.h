#pragma once
// Writes DDS texture files: 2-D textures with or without a mip chain and cube maps of six faces,
// in A8R8G8B8 or X8R8G8B8, the 16-bit formats, L8, or compressed by our own DXT1, DXT3 and DXT5
// encoder. Formats are the device's numbers (Platform/Textures/PixelFormats.h).
#include <cstdint>
#include <string>
#include <vector>

namespace DdsWriter {

struct RgbaImage {
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    std::vector<uint8_t> rgba; // R, G, B, A bytes, rows top first
};

struct DdsContent {
    uint32_t nFormat = 0;
    uint32_t nFaces = 1; // 1, or 6 for a cube map (+x, -x, +y, -y, +z, -z)
    // Face by face, each face's levels largest first, each half the one before.
    std::vector<RgbaImage> levels;
};

// The image followed by its halved levels down to 1 x 1.
std::vector<RgbaImage> MipChain(const RgbaImage& top);
// A single-coloured image (0xAARRGGBB).
RgbaImage SolidImage(uint32_t nWidth, uint32_t nHeight, uint32_t nColour);
// Six square faces of one colour each (+x, -x, +y, -y, +z, -z), each with its full chain.
DdsContent SolidCubeMap(uint32_t nEdge, const uint32_t (&colours)[6], uint32_t nFormat);

// The normalisation cube map: each texel holds the unit vector of its direction from the cube's
// centre as colour (component x 0.5 + 0.5), opaque, each face with its full chain.
DdsContent NormalizationCubeMap(uint32_t nEdge);

// The file's bytes; false with the reason for a format it cannot write or levels that do not
// fit together.
bool EncodeDds(const DdsContent& content, std::vector<uint8_t>& file, std::string& sError);

} // namespace DdsWriter
