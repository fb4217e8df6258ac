#pragma once
// Reads every kind of BMP the game takes, under any of its headers: palette indices of 1, 4 or 8
// bits stored row by row, or 8- and 4-bit indices coded as runs (the compression that image
// tools choose by default for a 256-colour BMP); and 16-, 24- and 32-bit pixels, stored plainly
// or under bit masks (those of Photoshop's and GIMP's files, with or without alpha). The palette
// holds three bytes a colour under the 12-byte header, four under the others; a palette that a
// 16-, 24- or 32-bit file stores before its pixels is passed over, the pixels being read where
// the file header says they start. Every count and offset is checked against what the file
// holds; a file that indexes past its palette or whose runs leave the picture at its top is
// refused. As common readers do, a run past its row's end loses the pixels past the end, run
// data that ends without its end mark shows what it coded, a palette stored longer than the
// header's count of colours is used as stored, and an alpha channel that is 0 in every pixel
// (writers that leave it unset) shows the picture opaque.
#include "Platform/Textures/BmpHeader.h"
#include "Platform/Textures/ImageFile.h"

#include <cstdint>
#include <span>
#include <string>

namespace Platform {

// Pixels that runs skip (by a move, by ending a row or the picture early, or by ending before
// their end mark) are transparent black; all others are opaque unless the file holds alpha. On
// a refusal answers false with the reason in sError.
bool DecodeBmp(std::span<const uint8_t> file, const BmpHeader& header, DecodedImage& image, std::string& sError);

} // namespace Platform
