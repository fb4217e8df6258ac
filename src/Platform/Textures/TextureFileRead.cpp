/*
 * Reads a texture file whole through the drive and sorts a failure into unreadable or too large by
 * the size that the drive reports.
 */
#include "Platform/Textures/TextureFileRead.h"

#include "Platform/Files/Drive.h"
#include "Platform/Textures/PixelFormats.h"

namespace Platform {

ETextureFileRead ReadTextureFileBytes(const char* pPath, std::vector<uint8_t>& contents, std::string& sError)
{
    // Starting at 0 makes a failure for which no size is reported count as unreadable, not too
    // large.
    uint64_t nFileSize = 0;
    if (ReadDriveFile(pPath, contents, MAX_TEXTURE_FILE_SIZE, &nFileSize))
        return ETextureFileRead::Read;
    if (nFileSize <= MAX_TEXTURE_FILE_SIZE)
        return ETextureFileRead::Unreadable;
    sError = TextureFileTooLarge(nFileSize);
    return ETextureFileRead::TooLarge;
}

std::string TextureFileTooLarge(uint64_t nFileSize)
{
    return "the file holds " + std::to_string(nFileSize) + " bytes, more than the " +
           std::to_string(MAX_TEXTURE_FILE_SIZE) + " (" + std::to_string(MAX_TEXTURE_FILE_SIZE >> 20) +
           " MiB) that the game reads of a texture file";
}

} // namespace Platform
