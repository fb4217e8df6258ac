#pragma once
// assetdump's view of a kit stream (model, animation, texture dictionary, level): prints the
// chunk tree (type and its name, version, build, payload size and offset, nested by
// containment), then runs the game's readers on the top-level chunks they know and prints what
// each read. The first fault ends the dump with "FILE: message".
#include <cstdint>
#include <cstdio>
#include <span>

// 0 when the stream reads cleanly, 1 at the first fault (told on pErrors). The readers read the
// bytes in place.
int DumpKitStream(const char* pPath, std::span<uint8_t> data, std::FILE* pOut, std::FILE* pErrors);
