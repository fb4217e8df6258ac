#pragma once
// Decodes the image files that stb_image reads (BMP, TGA, JPG, PNG) into RGBA8 pixels.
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

// Refuses, before decoding, an image larger than its file can hold (a damaged or hostile header).
bool DecodeImageFile(std::span<const uint8_t> file, DecodedImage& image, std::string& sError);

} // namespace Platform
