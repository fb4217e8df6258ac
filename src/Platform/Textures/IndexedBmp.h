#pragma once
// Reads BMP files whose pixels are palette indices: 1, 4 or 8 bits a pixel stored row by row, or
// 8- and 4-bit indices coded as runs (the compression that image tools choose by default for a
// 256-colour BMP), under either header: the 12-byte one of the oldest files, whose palette holds
// three bytes a colour, or the 40-byte one and its longer successors, four bytes a colour.
// stb_image reads no runs and misreads the palette of the 12-byte header. Every count and offset
// is checked against what the file holds; a file that indexes past its palette or whose runs
// leave the picture or the file is refused.
#include "Platform/Textures/ImageFile.h"

#include <cstdint>
#include <span>
#include <string>

namespace Platform {

// Whether a file that starts as a BMP holds palette indices (or claims index runs).
bool IsIndexedBmp(std::span<const uint8_t> file);

// Pixels that runs skip (by a move, or by ending a row or the picture early) are transparent
// black; all others are opaque. On a refusal answers false with the reason in sError.
bool DecodeIndexedBmp(std::span<const uint8_t> file, DecodedImage& image, std::string& sError);

} // namespace Platform
