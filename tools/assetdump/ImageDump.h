#pragma once
// assetdump's view of a BMP, TGA, JPG or PNG image: what its header says (ImageHeader.h), then
// what the game's image reader makes of it.
#include "ImageHeader.h"

#include <cstdint>
#include <cstdio>
#include <span>

// 0 when the game's image reader decodes the file, 1 with "FILE: message" on pErrors.
int DumpImage(const char* pPath, std::span<const uint8_t> file, EImageFormat eFormat, std::FILE* pOut,
              std::FILE* pErrors);
