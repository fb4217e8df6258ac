/*
 * Builds, in memory, the bytes of level files for the level tests. OneLeafPart and Square make a
 * part record, PartBytes serialises it with a sample clump behind it, and LevelChunk puts a header
 * and a count before the finished parts. Callers join that string with DictionaryChunk and
 * OtherChunk in whatever order a test needs.
 */
#include "LevelFiles.h"

#include "ClumpWriter.h"
#include "SampleClump.h"
#include "TexDictionaryWriter.h"

#include "Game/Engine/ActorSystem/Level.h"

#include <algorithm>

namespace LevelFiles {

namespace {

std::string Bytes(const ChunkWriter& writer) { return std::string(writer.Data().begin(), writer.Data().end()); }

} // namespace

LevelPartRecord OneLeafPart(std::vector<std::vector<RwV3d>> polygons)
{
    LevelPartRecord part;
    LevelNodeRecord leaf;
    // The box starts inside out so that the first vertex replaces both corners; a part without
    // polygons keeps it that way.
    leaf.vMin = {1e9f, 1e9f, 1e9f};
    leaf.vMax = {-1e9f, -1e9f, -1e9f};
    for (uint32_t i = 0; i < polygons.size(); ++i) {
        leaf.polygonIndices.push_back(i);
        for (const RwV3d& v : polygons[i]) {
            leaf.vMin = {std::min(leaf.vMin.x, v.x), std::min(leaf.vMin.y, v.y), std::min(leaf.vMin.z, v.z)};
            leaf.vMax = {std::max(leaf.vMax.x, v.x), std::max(leaf.vMax.y, v.y), std::max(leaf.vMax.z, v.z)};
        }
    }
    part.polygons = std::move(polygons);
    part.nodes.push_back(leaf);
    return part;
}

std::vector<RwV3d> Square(float x0, float y0, float x1, float y1, float fZ)
{
    return {{x0, y0, fZ}, {x1, y0, fZ}, {x1, y1, fZ}, {x0, y1, fZ}};
}

std::string PartBytes(const LevelPartRecord& part)
{
    RpClump* pClump = CreateSampleClump();
    ChunkWriter writer;
    WriteLevelPart(writer, part, pClump);
    // The clump is only a source for the writer, which by now holds its bytes, so it can go before
    // they are returned.
    RpClumpDestroy(pClump);
    return Bytes(writer);
}

std::string LevelChunk(const std::vector<std::string>& parts)
{
    ChunkWriter writer;
    writer.Begin(LEVEL_CHUNK_ID);
    writer.UInt32(static_cast<uint32_t>(parts.size()));
    for (const std::string& part : parts)
        writer.Bytes(part.data(), part.size());
    writer.End();
    return Bytes(writer);
}

std::string DictionaryChunk()
{
    RwTexDictionary* pDict = RwTexDictionaryCreate();
    ChunkWriter writer;
    std::string sError;
    WriteTexDictionary(writer, pDict, {}, sError);
    RwTexDictionaryDestroy(pDict);
    return Bytes(writer);
}

std::string OtherChunk()
{
    ChunkWriter writer;
    writer.Begin(0xACDE77);
    writer.UInt32(0x12345678);
    writer.End();
    return Bytes(writer);
}

} // namespace LevelFiles
