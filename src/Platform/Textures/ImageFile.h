#pragma once
// Decodes BMP, TGA, JPG and PNG image files into RGBA8 pixels: through stb_image, but for BMPs of
// palette indices, which IndexedBmp reads.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

struct DecodedImage {
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    std::vector<uint8_t> rgba; // rows top first
};

// The largest width or height accepted.
constexpr uint32_t MAX_IMAGE_SIZE = 16384;

// Refuses, before decoding, an image larger than its file can hold (a damaged or hostile header),
// a PNG chunk that claims more bytes than its file holds, and a JPEG coding that is not read
// (arithmetic, lossless, hierarchical), each with a message that says so.
bool DecodeImageFile(std::span<const uint8_t> file, DecodedImage& image, std::string& sError);

} // namespace Platform
