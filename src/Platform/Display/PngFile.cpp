#include "Platform/Display/PngFile.h"

#include <png.h>

namespace Platform {

bool WritePngFile(const char* pHostPath, uint32_t nWidth, uint32_t nHeight, std::span<const uint8_t> rgba,
                  std::string& sError)
{
    if (rgba.size() != static_cast<size_t>(nWidth) * nHeight * 4) {
        sError = "pixel data does not match the image size";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = nWidth;
    image.height = nHeight;
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, pHostPath, 0, rgba.data(), 0, nullptr) == 0) {
        sError = std::string("cannot write ") + pHostPath + ": " + image.message;
        return false;
    }
    return true;
}

} // namespace Platform
