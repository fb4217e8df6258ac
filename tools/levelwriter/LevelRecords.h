#pragma once
// Writes the records of a level file: the level chunk (0xACDE02) with its part count and, for each
// part, its polygons, its octree nodes and its clump chunk. The records are written as given, so
// tests and fuzz seeds can also write the damaged forms the reader must refuse.
#include "ChunkWriter.h"
#include "ClumpWriter.h"

#include "Game/Engine/Scene/OctreeNode.h"
#include "Kits/RenderWare/RpClump.h"
#include "Kits/RenderWare/RwVector.h"

#include <array>
#include <cstdint>
#include <vector>

constexpr uint32_t LEVEL_NODE_NONE = TOctreeNode::NONE;

struct LevelNodeRecord {
    RwV3d vMin{0.0f, 0.0f, 0.0f};
    RwV3d vMax{0.0f, 0.0f, 0.0f};
    uint32_t nIndexWord = LEVEL_NODE_NONE;
    std::array<uint32_t, 8> children{LEVEL_NODE_NONE, LEVEL_NODE_NONE, LEVEL_NODE_NONE, LEVEL_NODE_NONE,
                                     LEVEL_NODE_NONE, LEVEL_NODE_NONE, LEVEL_NODE_NONE, LEVEL_NODE_NONE};
    bool bLeaf = true;
    // Written for leaves only.
    std::vector<uint32_t> polygonIndices;
};

struct LevelPartRecord {
    std::vector<std::vector<RwV3d>> polygons;
    std::vector<LevelNodeRecord> nodes;
};

// The polygon count and polygons, the node count and nodes; the clump chunk is the caller's.
void WriteLevelPartRecord(ChunkWriter& writer, const LevelPartRecord& part);
// The record, then the clump chunk. False when the clump does not write.
bool WriteLevelPart(ChunkWriter& writer, const LevelPartRecord& part, const RpClump* pClump,
                    const ClumpWriteOptions& options = {});
