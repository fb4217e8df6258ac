#pragma once
// assetdump's view of a DDS texture: read with the game's DDS reader, printed as its size,
// device format, mip levels and faces.
#include <cstdint>
#include <cstdio>
#include <span>

// 0 when the file reads cleanly, 1 with "FILE: message" on pErrors.
int DumpDds(const char* pPath, std::span<const uint8_t> data, std::FILE* pOut, std::FILE* pErrors);
