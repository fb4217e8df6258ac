#pragma once
// The bytes of an uncompressed 32-bit BMP file: the file and info headers, then the rows bottom
// first, each texel as blue, green, red and alpha. The game reads such a file with its alpha.
#include <cstdint>
#include <span>
#include <vector>

// rgba: nWidth x nHeight texels, rows top first, each as red, green, blue and alpha.
std::vector<uint8_t> BmpFileBytes(uint32_t nWidth, uint32_t nHeight, std::span<const uint8_t> rgba);
