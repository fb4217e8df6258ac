#pragma once
// TPolygon: one convex collision polygon of a level part, its corners in the order of the level
// file and the box around them, which the octree query uses as a cheap prefilter before the
// caller's exact test. The corners live in the part's one array of corners, polygon after polygon,
// so that a part of thousands of polygons costs one block, not one per polygon. In the stream: an
// int32 corner count, then that many points of three floats.
#include "Game/Engine/Scene/AABB.h"
#include "Kits/RenderWare/RwVector.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

struct RwStream;

class TPolygon {
public:
    TPolygon() = default;
    // Copies the nVertices corners of a record, as the stream holds them at pCornerBytes, to
    // pVertices and boxes them in the same pass; pVertices must stay where it is while the polygon
    // is used.
    TPolygon(const uint8_t* pCornerBytes, int32_t nVertices, RwV3d* pVertices);

    // The size in bytes of the polygon record at pBytes, of which nLeft bytes follow, and its
    // corner count; 0 when the record is not whole or its count is negative. Readers take whole
    // records in place. Inline: a level load sizes every record.
    static size_t RecordSize(const uint8_t* pBytes, size_t nLeft, int32_t& nVertices)
    {
        if (nLeft < sizeof(nVertices))
            return 0;
        std::memcpy(&nVertices, pBytes, sizeof(nVertices));
        const size_t nCornerBytes = static_cast<size_t>(nVertices) * sizeof(RwV3d);
        if (nVertices < 0 || nCornerBytes > nLeft - sizeof(nVertices))
            return 0;
        return sizeof(nVertices) + nCornerBytes;
    }
    // Tells, with the kit's reason, what is wrong with the record where the stream stands, one
    // that RecordSize refused.
    static void ReportBadRecord(RwStream* pStream);

    int32_t GetNumVertices() const { return m_nVertices; }
    const RwV3d* GetVertices() const { return m_pVertices; }
    const RwV3d& GetVertex(int32_t nIndex) const { return m_pVertices[nIndex]; }
    const TAABB& GetAABB() const { return m_AABB; }

private:
    const RwV3d* m_pVertices = nullptr;
    int32_t m_nVertices = 0;
    TAABB m_AABB;
};
