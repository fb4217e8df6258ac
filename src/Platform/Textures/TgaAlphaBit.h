#pragma once
// The alpha bit of 16-bit TGA pixels. A true-colour TGA of 16 bits a pixel whose descriptor gives
// it one alpha bit keeps it in each pixel's top bit: set, the pixel is opaque; clear, it is
// transparent. stb_image reads such pixels opaque; this puts the bit into the decoded picture.
// Writers that never set the bit (and say nothing of it in the descriptor, or say one bit
// anyway) leave it 0 in every pixel: such a picture stays opaque.
#include "Platform/Textures/ImageFile.h"
#include "Platform/Textures/TgaHeader.h"

#include <cstdint>
#include <span>

namespace Platform {

// The picture decoded from the file, its rows and pixels in the order shown; pixels the file
// lacks (cut short) stay opaque.
void ApplyTgaAlphaBit(std::span<const uint8_t> file, const TgaHeader& header, DecodedImage& image);

} // namespace Platform
