#pragma once
// Reads DDS texture files: DXT1, DXT3 and DXT5 blocks, uncompressed 32-, 24- and 16-bit colours
// and 8-bit luminance as the file's pixel format describes them by bit masks, with their mip
// chains, and cube maps of six faces. Every size and count is checked against the file before
// it is used; a file whose sizes do not match its data, or wider or taller than MAX_IMAGE_SIZE,
// is refused.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

struct DdsImage {
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    uint32_t nLevels = 0;
    uint32_t nFaces = 0;  // 1, or 6 for a cube map (+x, -x, +y, -y, +z, -z)
    uint32_t nFormat = 0; // the device format the levels are held in
    // Face by face, each face's levels largest first; each level in nFormat.
    std::vector<std::vector<uint8_t>> levels;

    const std::vector<uint8_t>& Level(uint32_t nFace, uint32_t nLevel) const { return levels[nFace * nLevels + nLevel]; }
};

bool IsDdsFile(std::span<const uint8_t> file);
// On a refusal answers false with the reason in sError.
bool ReadDdsFile(std::span<const uint8_t> file, DdsImage& image, std::string& sError);

} // namespace Platform
