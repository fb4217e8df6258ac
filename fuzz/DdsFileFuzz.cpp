// DDS files: any bytes go to the DDS reader; every level of what it accepts is decoded, and the
// image is fitted to the device as the texture loader fits it.
#include "Platform/Textures/DdsFile.h"
#include "Platform/Textures/PixelFormats.h"
#include "Platform/Textures/TextureFit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    Platform::DdsImage image;
    std::string sError;
    if (!Platform::ReadDdsFile({pData, nSize}, image, sError))
        return 0;
    std::vector<uint8_t> rgba;
    for (uint32_t nFace = 0; nFace < image.nFaces; ++nFace)
        for (uint32_t nLevel = 0; nLevel < image.nLevels; ++nLevel) {
            const uint32_t nWidth = Platform::LevelExtent(image.nWidth, nLevel);
            const uint32_t nHeight = Platform::LevelExtent(image.nHeight, nLevel);
            rgba.resize(size_t{nWidth} * nHeight * 4);
            Platform::DecodeTextureLevel(image.nFormat, image.Level(nFace, nLevel).data(), nWidth, nHeight, rgba.data());
        }
    Platform::FitDdsToDevice("fuzz.dds", image);
    return 0;
}
