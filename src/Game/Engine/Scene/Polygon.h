#pragma once
// TPolygon: one convex collision polygon of a level part, its corners in the order of the level
// file and the box around them, which the octree query uses as a cheap prefilter before the
// caller's exact test. In the stream: an int32 corner count, then that many points of three floats.
#include "Game/Engine/Scene/AABB.h"
#include "Kits/RenderWare/RwVector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct RwStream;

class TPolygon {
public:
    // Replaces the corners with those of the stream and boxes them. A negative count, or one the
    // stream cannot hold, is refused with the kit's reason: the polygon is then empty (its box the
    // empty box, which overlaps nothing) and the answer false.
    bool Read(RwStream* pStream);

    int32_t GetNumVertices() const { return static_cast<int32_t>(m_Vertices.size()); }
    const RwV3d* GetVertices() const { return m_Vertices.data(); }
    const RwV3d& GetVertex(int32_t nIndex) const { return m_Vertices[static_cast<size_t>(nIndex)]; }
    const TAABB& GetAABB() const { return m_AABB; }

private:
    std::vector<RwV3d> m_Vertices;
    TAABB m_AABB;
};
