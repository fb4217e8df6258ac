#pragma once
// Reads TGA files through stb_image, compiled into the game from its header with that reader
// alone, so that the sanitizers and the fuzz targets see inside it. Its functions are this
// file's own: the tests' pictures may link a whole stb_image beside it.
#include "Platform/Textures/ImageFile.h"

#include <cstdint>
#include <span>
#include <string>

namespace Platform {

// Both take a file of at most INT_MAX bytes.

// The size that the header states, as stb_image reads it.
bool StbImageSize(std::span<const uint8_t> file, int& nWidth, int& nHeight, std::string& sError);

bool DecodeStbImage(std::span<const uint8_t> file, DecodedImage& image, std::string& sError);

} // namespace Platform
