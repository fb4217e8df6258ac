#pragma once
// Level files for the level tests, written with the level writer's record functions: parts of
// a few polygons over the sample clump, a level chunk, an empty texture dictionary.
#include "LevelRecords.h"

#include <string>
#include <vector>

namespace LevelFiles {

// One node, a leaf over every polygon, its box around them all.
LevelPartRecord OneLeafPart(std::vector<std::vector<RwV3d>> polygons);
// A square in the plane z = fZ from (x0, y0) to (x1, y1), corners counter-clockwise.
std::vector<RwV3d> Square(float x0, float y0, float x1, float y1, float fZ);
// The part record followed by the sample clump's chunk.
std::string PartBytes(const LevelPartRecord& part);
// The level chunk with the part count and the parts' bytes.
std::string LevelChunk(const std::vector<std::string>& parts);
std::string DictionaryChunk();
// A chunk of a type no reader looks for.
std::string OtherChunk();

} // namespace LevelFiles
