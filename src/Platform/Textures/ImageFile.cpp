#include "Platform/Textures/ImageFile.h"

#include <stb_image.h>

#include <climits>

namespace Platform {

bool DecodeImageFile(std::span<const uint8_t> file, DecodedImage& image, std::string& sError)
{
    image = DecodedImage{};
    if (file.size() > INT_MAX) {
        sError = "the image file is too large";
        return false;
    }
    int nWidth = 0;
    int nHeight = 0;
    int nComponents = 0;
    int nFileSize = static_cast<int>(file.size());
    if (stbi_info_from_memory(file.data(), nFileSize, &nWidth, &nHeight, &nComponents) == 0) {
        sError = std::string("not an image: ") + stbi_failure_reason();
        return false;
    }
    if (nWidth <= 0 || nHeight <= 0 || static_cast<uint32_t>(nWidth) > MAX_IMAGE_SIZE ||
        static_cast<uint32_t>(nHeight) > MAX_IMAGE_SIZE) {
        sError = "unsupported image size " + std::to_string(nWidth) + " x " + std::to_string(nHeight);
        return false;
    }
    stbi_uc* pPixels = stbi_load_from_memory(file.data(), nFileSize, &nWidth, &nHeight, &nComponents, 4);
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
