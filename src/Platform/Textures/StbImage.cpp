#include "Platform/Textures/StbImage.h"

// stb_image's checks of its own state would end the game on a hostile file; memory that a broken
// one lets it reach is what the sanitizers watch.
#define STBI_ASSERT(x) ((void)0)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

namespace Platform {

bool StbImageSize(std::span<const uint8_t> file, int& nWidth, int& nHeight, std::string& sError)
{
    int nComponents = 0;
    if (stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &nWidth, &nHeight, &nComponents) == 0) {
        sError = std::string("not an image: ") + stbi_failure_reason();
        return false;
    }
    return true;
}

bool DecodeStbImage(std::span<const uint8_t> file, DecodedImage& image, std::string& sError)
{
    int nWidth = 0;
    int nHeight = 0;
    int nComponents = 0;
    stbi_uc* pPixels =
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &nWidth, &nHeight, &nComponents, 4);
    if (pPixels == nullptr) {
        sError = std::string("cannot decode the image: ") + stbi_failure_reason();
        return false;
    }
    image.nWidth = static_cast<uint32_t>(nWidth);
    image.nHeight = static_cast<uint32_t>(nHeight);
    image.rgba.assign(pPixels, pPixels + static_cast<size_t>(nWidth) * nHeight * 4);
    stbi_image_free(pPixels);
    return true;
}

} // namespace Platform
