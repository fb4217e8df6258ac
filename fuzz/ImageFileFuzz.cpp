// Image files (BMP, TGA, JPG, PNG): any bytes go to the image decoder.
#include "Platform/Textures/ImageFile.h"
#include "Platform/Textures/PixelFormats.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    Platform::DecodedImage image;
    std::string sError;
    const std::span<const uint8_t> file(pData, nSize);
    // As the game decodes a picture for the device: a JPEG larger than it takes at a reduced scale.
    Platform::DecodeImageFile(file, Platform::ReadImageFileHeader(file), image, sError, Platform::MAX_TEXTURE_SIZE);
    return 0;
}
