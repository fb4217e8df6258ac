#include "Game/Engine/Scene/Polygon.h"

#include "Kits/RenderWare/RwStream.h"

#include <cstring>

namespace {

constexpr uint32_t VERTEX_SIZE = 3 * sizeof(float);

} // namespace

TPolygon::TPolygon(const uint8_t* pCornerBytes, int32_t nVertices, RwV3d* pVertices)
    : m_pVertices(pVertices), m_nVertices(nVertices)
{
    static_assert(sizeof(RwV3d) == VERTEX_SIZE, "corners are copied as the stream holds them");
    // The box grows in a local, and each corner is taken value by value: both stay in registers,
    // where stores to the corners could otherwise alias the box and keep it in memory.
    TAABB box;
    for (int32_t i = 0; i < nVertices; ++i) {
        const uint8_t* pCorner = pCornerBytes + size_t{VERTEX_SIZE} * static_cast<size_t>(i);
        RwV3d vCorner;
        std::memcpy(&vCorner.x, pCorner, sizeof(float));
        std::memcpy(&vCorner.y, pCorner + sizeof(float), sizeof(float));
        std::memcpy(&vCorner.z, pCorner + 2 * sizeof(float), sizeof(float));
        box.Extend(vCorner);
        pVertices[i] = vCorner;
    }
    m_AABB = box;
}

void TPolygon::ReportBadRecord(RwStream* pStream)
{
    int32_t nCount = 0;
    if (RwStreamReadInt32(pStream, &nCount, sizeof(nCount)) == nullptr)
        _rwStreamReportBadData(pStream, "TPolygon::Read", "polygon record cut short");
    else
        _rwStreamCountFits(pStream, nCount, VERTEX_SIZE, "polygon vertex count");
}
