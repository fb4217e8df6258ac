#pragma once
// assetdump's work on one file of the host: prints the chunk tree of a kit stream (type and its
// name, version, build, payload size and offset, nested by containment), then runs the game's
// readers on the top-level chunks they know and prints what each read; a DDS texture is printed
// by its own reader (DdsDump.h). The first fault ends the dump with "FILE: message".
#include <cstdio>

// 0 when the file reads cleanly, 1 at the first fault (told on pErrors).
int DumpAsset(const char* pPath, std::FILE* pOut, std::FILE* pErrors);
