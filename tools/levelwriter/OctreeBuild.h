#pragma once
// Builds a level part's octree over its polygons. Each polygon goes to exactly one leaf, the one
// whose octant holds the centre of the polygon's box; every node's box encloses the boxes of the
// polygons below it, so a query box that meets a polygon's box reaches its leaf. A node splits
// while it holds more than a few polygons, up to a depth limit, and stays a leaf when its polygons
// would all go to the same octant. Node 0 is the root; an inner node has eight children, empty
// octants being leaves without polygons.
#include "LevelRecords.h"

#include <vector>

// A part without polygons gets one empty leaf with a zero box.
std::vector<LevelNodeRecord> BuildOctree(const std::vector<std::vector<RwV3d>>& polygons);
