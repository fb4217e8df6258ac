#pragma once
// Device textures made from texture files on the drive (the console's texture-file loader): DDS
// files by their own reader, BMP, TGA, JPG and PNG through the image decoder, told apart by their
// contents. A picture larger than the device takes is fitted to it (TextureFit.h). Levels the
// file does not hold are made by halving the level above; texels are converted to the format
// asked for. Answers the device's result codes and says on the debugger output why a file was
// refused.
#include <cstdint>

namespace Platform {

class TextureStore;

// Results of the loader beyond the device's own.
constexpr uint32_t RESULT_FILE_NOT_FOUND = 0x80070002;
constexpr uint32_t RESULT_INVALID_DATA = 0x88760B59;

// What the file holds, before any fitting: width, height, depth (1), mip levels and device format.
struct TextureFileInfo {
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    uint32_t nDepth = 0;
    uint32_t nMipLevels = 0;
    uint32_t nFormat = 0;
};

// A 2-D texture of the file's size. nMipLevels 0: the full chain; nFormat
// TextureFormat::FROM_FILE: the file's own format. A cube map's first face serves.
uint32_t CreateTextureFromFile(TextureStore& textures, const char* pPath, uint32_t nMipLevels, uint32_t nFormat,
                               TextureFileInfo& info, uint32_t& hTexture);
// A cube texture of the edge of a DDS cube map, with the full chain.
uint32_t CreateCubeTextureFromFile(TextureStore& textures, const char* pPath, uint32_t nFormat,
                                   TextureFileInfo& info, uint32_t& hTexture);

} // namespace Platform
