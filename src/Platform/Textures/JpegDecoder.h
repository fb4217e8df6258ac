#pragma once
// Reads a JPEG picture through libjpeg-turbo, a decoder built for hostile files and fuzzed by its
// makers: baseline, extended and progressive frames, Huffman- or arithmetic-coded, in grey, YCbCr,
// RGB or CMYK (YCCK included, and the inverted CMYK that Photoshop marks with an Adobe segment),
// into RGBA8. libjpeg's own message tells what is wrong with a file it cannot read. Data it finds
// corrupt it reads past, as it is built to, and says so in the picture's damage note; so too a
// file that ends in its pixels, whose missing rest libjpeg fills in, while a file that ends in its
// header is refused. A picture larger than its caller needs is decoded at the smallest of
// libjpeg's reduced scales (eighths) that still covers the need, and a file whose decoding would
// hold more memory than a picture may take is refused before it is decoded.
#include "Platform/Textures/ImageFile.h"

#include <cstdint>
#include <span>
#include <string>

namespace Platform {

// sizeFits is asked with the frame's size before anything is decompressed. A picture whose
// longer side is beyond nLargestSide is decoded at the smallest reduced scale whose longer side
// still reaches it.
bool DecodeJpeg(std::span<const uint8_t> file, const ImageSizeCheck& sizeFits, uint32_t nLargestSide,
                DecodedImage& image, std::string& sError);

// The colour space that libjpeg reads a file's components in, by its own reading of the header
// (the count of components, the JFIF and Adobe segments, the components' ids).
enum class EJpegColours { Grey, YCbCr, Rgb, Cmyk, Ycck, Unknown };
// Unknown also when the header does not read.
EJpegColours ReadJpegColours(std::span<const uint8_t> file);

} // namespace Platform
