// Image files (BMP, TGA, JPG, PNG): any bytes go to the image decoder.
#include "Platform/Textures/ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    Platform::DecodedImage image;
    std::string sError;
    Platform::DecodeImageFile({pData, nSize}, image, sError);
    return 0;
}
