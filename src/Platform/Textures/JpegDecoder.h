#pragma once
// Reads a JPEG picture through libjpeg-turbo, a decoder built for hostile files and fuzzed by its
// makers: baseline, extended and progressive frames, Huffman- or arithmetic-coded, in grey, YCbCr,
// RGB or CMYK (YCCK included, and the inverted CMYK that Photoshop marks with an Adobe segment),
// into RGBA8. libjpeg's own message tells what is wrong with a file it cannot read. Data it finds
// corrupt it reads past, as it is built to, and says so in the picture's damage note; a file that
// ends before its picture does is refused.
#include "Platform/Textures/ImageFile.h"

#include <cstdint>
#include <span>
#include <string>

namespace Platform {

// sizeFits is asked with the frame's size before anything is decompressed.
bool DecodeJpeg(std::span<const uint8_t> file, const ImageSizeCheck& sizeFits, DecodedImage& image,
                std::string& sError);

} // namespace Platform
