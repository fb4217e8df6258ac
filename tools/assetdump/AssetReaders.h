#pragma once
// The game's readers that assetdump runs on the top-level chunks of a file. This table is where a
// new reader joins the tool (curves, splines, geometry, texture dictionaries, animations ...):
// one entry in AssetReaders.cpp naming the chunk type and a function that reads the chunk with
// the game's own reader.
#include <cstdint>
#include <span>
#include <string>

struct RwStream;

struct AssetReader {
    uint32_t nChunkType;
    // The stream stands at the chunk's payload, found by RwStreamFindChunk. Answers whether the
    // chunk read cleanly; on success sSummary holds one line about what was read. A failure is
    // explained by the kit's error message.
    bool (*Read)(RwStream* pStream, std::string& sSummary);
};

std::span<const AssetReader> AssetReaders();
