/*
 * Serialises level parts through a ChunkWriter, every list preceded by its count so that a reader
 * knows how many entries follow. WriteLevelPart puts the part's clump directly behind its record;
 * the record has no total size of its own, so the order of the fields is the format.
 */
#include "LevelRecords.h"

#include "ClumpWriter.h"

namespace {

void Point(ChunkWriter& writer, const RwV3d& v)
{
    writer.Real(v.x);
    writer.Real(v.y);
    writer.Real(v.z);
}

} // namespace

void WriteLevelPartRecord(ChunkWriter& writer, const LevelPartRecord& part)
{
    writer.UInt32(static_cast<uint32_t>(part.polygons.size()));
    for (const std::vector<RwV3d>& polygon : part.polygons) {
        writer.Int32(static_cast<int32_t>(polygon.size()));
        for (const RwV3d& v : polygon)
            Point(writer, v);
    }
    writer.UInt32(static_cast<uint32_t>(part.nodes.size()));
    for (const LevelNodeRecord& node : part.nodes) {
        Point(writer, node.vMin);
        Point(writer, node.vMax);
        writer.UInt32(node.nIndexWord);
        for (uint32_t nChild : node.children)
            writer.UInt32(nChild);
        const uint8_t nLeaf = node.bLeaf ? 1 : 0;
        writer.Bytes(&nLeaf, 1);
        // An inner node's record ends at the flag: even a filled polygonIndices is left out,
        // without a zero count.
        if (!node.bLeaf)
            continue;
        writer.UInt32(static_cast<uint32_t>(node.polygonIndices.size()));
        for (uint32_t nIndex : node.polygonIndices)
            writer.UInt32(nIndex);
    }
}

bool WriteLevelPart(ChunkWriter& writer, const LevelPartRecord& part, const RpClump* pClump,
                    const ClumpWriteOptions& options)
{
    WriteLevelPartRecord(writer, part);
    return WriteClump(writer, pClump, options);
}
