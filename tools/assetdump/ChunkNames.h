#pragma once
// Names of the chunks and plug-in data of the kit's streams, for the dump.
#include <cstdint>

// NULL for a type the dump does not know.
const char* ChunkName(uint32_t nType);
const char* PluginDataName(uint32_t nPluginID);
// Whether the chunk's payload is a sequence of chunks.
bool IsChunkContainer(uint32_t nType);
