/*
 * Prints what an image's header says, then decodes the file as the game does and prints the
 * resulting sizes. The header goes first, so a file that the decoder refuses still gets its
 * description. Damage that the decoder got past still gives 1, but only after the sizes are
 * printed.
 */
#include "ImageDump.h"

#include "Platform/Textures/ImageFile.h"
#include "Platform/Textures/PixelFormats.h"
#include "Platform/Textures/TextureFit.h"

#include <string>

int DumpImage(const char* pPath, std::span<const uint8_t> file, EImageFormat eFormat, std::FILE* pOut,
              std::FILE* pErrors)
{
    std::fprintf(pOut, "%s\n  %s\n", pPath, DescribeImageHeader(file, eFormat).c_str());
    Platform::DecodedImage image;
    std::string sError;
    // As the game decodes it for the device.
    if (!Platform::DecodeImageFile(file, Platform::ReadImageFileHeader(file), image, sError,
                                   Platform::MAX_TEXTURE_SIZE)) {
        std::fprintf(pErrors, "%s: the game's image reader refuses it: %s\n", pPath, sError.c_str());
        return 1;
    }
    const Platform::TextureSize inFile = Platform::PictureSizeInFile(image);
    std::fprintf(pOut, "  the game's image reader decodes %u x %u pixels", inFile.nWidth, inFile.nHeight);
    if (inFile.nWidth != image.nWidth || inFile.nHeight != image.nHeight)
        std::fprintf(pOut, ", reduced to %u x %u as it decodes them", image.nWidth, image.nHeight);
    std::fprintf(pOut, "\n");
    // Fitting starts from the size in the file, not from the decoded one: a picture already
    // reduced while decoding may fit the limit, and the line about scaling would then be lost.
    const Platform::TextureSize fitted = Platform::FittedTextureSize(inFile.nWidth, inFile.nHeight);
    if (fitted.nWidth != inFile.nWidth || fitted.nHeight != inFile.nHeight)
        std::fprintf(pOut, "  the game scales it to %u x %u for the device, which takes at most %u a side\n",
                     fitted.nWidth, fitted.nHeight, Platform::MAX_TEXTURE_SIZE);
    if (!image.sDamage.empty()) {
        std::fprintf(pErrors, "%s: the game's image reader reads past damaged data: %s\n", pPath, image.sDamage.c_str());
        return 1;
    }
    return 0;
}
