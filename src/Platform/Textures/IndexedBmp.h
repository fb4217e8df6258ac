#pragma once
// Reads BMP files whose pixels are palette indices: 1, 4 or 8 bits a pixel stored row by row, or
// 8- and 4-bit indices coded as runs (the compression that image tools choose by default for a
// 256-colour BMP), under any header: the 12-byte one of the oldest files, whose palette holds
// three bytes a colour, or the longer ones, four bytes a colour; and the 24-bit pixels of the
// headers that stb_image does not take (OS/2 2.x's 16 and 64 bytes, and Windows' 52). stb_image
// reads no runs and misreads the palette of the 12-byte header. Every count and offset is checked
// against what the file holds; a file that indexes past its palette or whose runs leave the
// picture at its top is refused. As common readers do, a run past its row's end loses the pixels
// past the end, run data that ends without its end mark shows what it coded, and a palette
// stored longer than the header's count of colours is used as stored.
#include "Platform/Textures/BmpHeader.h"
#include "Platform/Textures/ImageFile.h"

#include <cstdint>
#include <span>
#include <string>

namespace Platform {

// Whether the BMP is this reader's: it holds palette indices (or claims index runs), or its header
// is one that stb_image does not take.
bool IsReadAsIndexedBmp(const BmpHeader& header);

// Pixels that runs skip (by a move, by ending a row or the picture early, or by ending before
// their end mark) are transparent black; all others are opaque. On a refusal answers false with
// the reason in sError.
bool DecodeIndexedBmp(std::span<const uint8_t> file, const BmpHeader& header, DecodedImage& image,
                      std::string& sError);

} // namespace Platform
