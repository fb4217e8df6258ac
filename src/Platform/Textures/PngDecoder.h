#pragma once
// Reads a PNG picture through libpng, a decoder built for hostile files and fuzzed by its makers:
// every colour type and bit depth, palette transparency and interlacing, into RGBA8 (16-bit
// samples rounded to 8). libpng's own message tells what is wrong with a file it cannot read.
// The width and height are held to what the game takes before any row is made, and the chunks
// that the picture does not use to a few, each of bounded size.
#include "Platform/Textures/ImageFile.h"

#include <cstdint>
#include <span>
#include <string>

namespace Platform {

// sizeFits is asked with the header's size before anything is decompressed.
bool DecodePng(std::span<const uint8_t> file, const ImageSizeCheck& sizeFits, DecodedImage& image,
               std::string& sError);

} // namespace Platform
