#pragma once
// Texture files read whole from the drive, as every loader of textures reads them: a file larger
// than MAX_TEXTURE_FILE_SIZE is refused as too large, saying its size and the limit, before any
// of it is read.
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

enum class ETextureFileRead { Read, Unreadable, TooLarge };

// Unreadable: missing, refused by the drive or failing to read. TooLarge: sError says so.
ETextureFileRead ReadTextureFileBytes(const char* pPath, std::vector<uint8_t>& contents, std::string& sError);

// "the file holds 70560054 bytes, more than the 67108864 (64 MiB) that the game reads of a
// texture file"
std::string TextureFileTooLarge(uint64_t nFileSize);

} // namespace Platform
