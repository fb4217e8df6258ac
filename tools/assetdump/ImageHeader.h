#pragma once
// What the header of a BMP, TGA, JPG or PNG file says about its picture, read without decoding
// a pixel: the format, width x height and how the pixels are stored (bits, palette,
// compression), as assetdump prints it before the game's image reader decodes the file. A header
// that is cut or damaged is described as far as it reads; the image reader gives the verdict. The
// headers are read by the image reader's own readers, so that both tell the same sizes and kinds.
#include <cstdint>
#include <span>
#include <string>

enum class EImageFormat { PNG, JPEG, BMP, TGA };

// "PNG image, 64 x 32, 8-bit RGBA, interlaced".
std::string DescribeImageHeader(std::span<const uint8_t> file, EImageFormat eFormat);
