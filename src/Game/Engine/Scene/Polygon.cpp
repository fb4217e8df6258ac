#include "Game/Engine/Scene/Polygon.h"

#include "Kits/RenderWare/RwStream.h"

#include <cstring>

namespace {

constexpr uint32_t VERTEX_SIZE = 3 * sizeof(float);

} // namespace

TPolygon::TPolygon(const RwV3d* pVertices, int32_t nVertices) : m_pVertices(pVertices), m_nVertices(nVertices)
{
    for (int32_t i = 0; i < nVertices; ++i)
        m_AABB.Extend(pVertices[i]);
}

size_t TPolygon::RecordSize(const uint8_t* pBytes, size_t nLeft, int32_t& nVertices)
{
    if (nLeft < sizeof(nVertices))
        return 0;
    std::memcpy(&nVertices, pBytes, sizeof(nVertices));
    const size_t nCornerBytes = static_cast<size_t>(nVertices) * VERTEX_SIZE;
    if (nVertices < 0 || nCornerBytes > nLeft - sizeof(nVertices))
        return 0;
    return sizeof(nVertices) + nCornerBytes;
}

void TPolygon::ReportBadRecord(RwStream* pStream)
{
    int32_t nCount = 0;
    if (RwStreamReadInt32(pStream, &nCount, sizeof(nCount)) == nullptr)
        _rwStreamReportBadData(pStream, "TPolygon::Read", "polygon record cut short");
    else
        _rwStreamCountFits(pStream, nCount, VERTEX_SIZE, "polygon vertex count");
}
