#pragma once
// The console's texel layouts of uncompressed textures: bytes per texel of each pixel format of
// the raster format (bits 8 to 11), and where a texel lies in the swizzled memory order.
#include <cstddef>
#include <cstdint>

// The device's texture format of an uncompressed pixel format, whose texel coding it shares;
// Platform::TextureFormat::FROM_FILE for formats without a console layout.
uint32_t _rwXboxPixelFormatTexture(uint32_t nPixelFormat);
// Bytes per texel of an uncompressed pixel format; 0 for formats without a console layout.
uint32_t _rwXboxPixelFormatBytes(uint32_t nPixelFormat);
// The position of texel (x, y) in the swizzled order: the bits of x and y interleaved (x lowest)
// as far as both sizes reach, the rest of the larger one above.
size_t _rwXboxSwizzledIndex(uint32_t x, uint32_t y, uint32_t nWidth, uint32_t nHeight);
