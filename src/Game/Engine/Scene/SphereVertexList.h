#pragma once
// TSphereVertexList: a list of points read from a kit stream, bounded by a sphere around their
// mean. The level's collision polygons are stored this way. In the stream: an int32 count, then
// count points of three floats each.
#include "Game/Engine/Scene/BoundingSphere.h"
#include "Kits/RenderWare/RwVector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct RwStream;

class TSphereVertexList {
public:
    // Replaces the points with those of the stream. A negative count, or one that the stream
    // cannot hold, is refused with the kit's reason: the list is then empty with the unit sphere,
    // and the answer false.
    bool Read(RwStream* pStream);

    int32_t GetNumVertices() const { return static_cast<int32_t>(m_Vertices.size()); }
    const RwV3d* GetVertices() const { return m_Vertices.data(); }
    const RwV3d& GetVertex(int32_t nIndex) const { return m_Vertices[static_cast<size_t>(nIndex)]; }
    const TBoundingSphere& GetSphere() const { return m_Sphere; }

private:
    std::vector<RwV3d> m_Vertices;
    // Its radius never falls below the radius it had before the points were read.
    TBoundingSphere m_Sphere;
};
