#pragma once
// Writes RGBA8 pixels (rows top first) as a PNG file: with their alpha (textures), or opaque, as
// a picture on the screen shows (screenshots: the frame's alpha is no transparency). The file is
// written whole or not at all (WholeFileWriter.h). A failure gives its cause alone, for the
// caller to tell with the file's name.
#include <cstdint>
#include <span>
#include <string>

namespace Platform {

bool WritePngFile(const char* pHostPath, uint32_t nWidth, uint32_t nHeight, std::span<const uint8_t> rgba,
                  std::string& sError);
// The same without the alpha channel.
bool WriteOpaquePngFile(const char* pHostPath, uint32_t nWidth, uint32_t nHeight, std::span<const uint8_t> rgba,
                        std::string& sError);

} // namespace Platform
