/*
 * Reads a DDS file with the game's reader and prints its size, format and mip levels, then what
 * the game would use of it on the device. A refused file leaves only an error line, because
 * nothing goes to the output before the read succeeds. The last line depends on which level is the
 * first to fit the device: none is printed for level 0.
 */
#include "DdsDump.h"

#include "Platform/Textures/DdsFile.h"
#include "Platform/Textures/PixelFormats.h"
#include "Platform/Textures/TextureFit.h"

#include <string>

namespace {

const char* FormatName(uint32_t nFormat)
{
    namespace Format = Platform::TextureFormat;
    switch (nFormat) {
    case Format::L8: return "L8";
    case Format::A1R5G5B5: return "A1R5G5B5";
    case Format::X1R5G5B5: return "X1R5G5B5";
    case Format::A4R4G4B4: return "A4R4G4B4";
    case Format::R5G6B5: return "R5G6B5";
    case Format::A8R8G8B8: return "A8R8G8B8";
    case Format::X8R8G8B8: return "X8R8G8B8";
    case Format::DXT1: return "DXT1";
    case Format::DXT3: return "DXT3";
    case Format::DXT5: return "DXT5";
    default: return "(unknown)";
    }
}

} // namespace

int DumpDds(const char* pPath, std::span<const uint8_t> data, std::FILE* pOut, std::FILE* pErrors)
{
    Platform::DdsImage image;
    std::string sError;
    if (!Platform::ReadDdsFile(data, image, sError)) {
        std::fprintf(pErrors, "%s: %s\n", pPath, sError.c_str());
        return 1;
    }
    std::fprintf(pOut, "%s\n  DDS %u x %u, format %s (0x%x), %u %s, %u %s\n", pPath, image.nWidth, image.nHeight,
                 FormatName(image.nFormat), image.nFormat, image.nLevels, image.nLevels == 1 ? "level" : "levels",
                 image.nFaces,
                 image.nFaces == 1 ? "face" : "faces (cube map)");
    // Face 0 stands for the others here: its byte count is the one printed as the size per face.
    for (uint32_t nLevel = 0; nLevel < image.nLevels; ++nLevel)
        std::fprintf(pOut, "    level %u: %u x %u, %zu bytes per face\n", nLevel,
                     Platform::LevelExtent(image.nWidth, nLevel), Platform::LevelExtent(image.nHeight, nLevel),
                     image.Level(0, nLevel).size());
    // An index equal to nLevels means that no stored level fits, and the picture is scaled
    // instead. Were the limit 2048, an 8192 x 8192 picture with three levels (8192, 4096, 2048)
    // would give 2, and with two levels also 2, which is then the level count.
    const uint32_t nFitting = Platform::FirstFittingLevel(image.nWidth, image.nHeight, image.nLevels);
    if (nFitting > 0 && nFitting < image.nLevels)
        std::fprintf(pOut, "  the game takes its level %u of %u x %u for the device, which takes at most %u a side\n",
                     nFitting, Platform::LevelExtent(image.nWidth, nFitting),
                     Platform::LevelExtent(image.nHeight, nFitting), Platform::MAX_TEXTURE_SIZE);
    if (nFitting == image.nLevels) {
        const Platform::TextureSize fitted = Platform::FittedTextureSize(image.nWidth, image.nHeight);
        std::fprintf(pOut, "  the game scales it to %u x %u for the device, which takes at most %u a side\n",
                     fitted.nWidth, fitted.nHeight, Platform::MAX_TEXTURE_SIZE);
    }
    return 0;
}
