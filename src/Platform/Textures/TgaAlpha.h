#pragma once
// A TGA's alpha as its header declares it: the descriptor's low four bits give the alpha bits of
// each pixel. stb_image reads the fourth byte of 32-bit pixels and the second of 16-bit grey as
// alpha whatever the descriptor says, and 16-bit colour pixels opaque. A picture whose header
// declares no alpha bits is opaque (several writers save opaque 32-bit pictures so, their fourth
// bytes 0). A true-colour TGA of 16 bits a pixel whose descriptor gives it one alpha bit keeps it
// in each pixel's top bit: set, the pixel is opaque; clear, it is transparent. Writers that never
// set the bit (and say nothing of it in the descriptor, or say one bit anyway) leave it 0 in every
// pixel: such a picture stays opaque.
#include "Platform/Textures/ImageFile.h"
#include "Platform/Textures/TgaHeader.h"

#include <cstdint>
#include <span>

namespace Platform {

// The picture decoded from the file, its rows and pixels in the order shown; pixels the file
// lacks (cut short) stay opaque.
void ApplyTgaAlpha(std::span<const uint8_t> file, const TgaHeader& header, DecodedImage& image);

} // namespace Platform
