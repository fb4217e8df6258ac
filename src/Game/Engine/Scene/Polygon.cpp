#include "Game/Engine/Scene/Polygon.h"

#include "Kits/RenderWare/RwStream.h"

namespace {

constexpr uint32_t VERTEX_SIZE = 3 * sizeof(float);

} // namespace

bool TPolygon::Read(RwStream* pStream)
{
    m_Vertices.clear();
    m_AABB.Reset();
    int32_t nCount = 0;
    if (RwStreamReadInt32(pStream, &nCount, sizeof(nCount)) == nullptr) {
        _rwStreamReportBadData(pStream, "TPolygon::Read", "polygon record cut short");
        return false;
    }
    // Refuses negative counts too.
    if (!_rwStreamCountFits(pStream, nCount, VERTEX_SIZE, "polygon vertex count"))
        return false;
    m_Vertices.resize(static_cast<size_t>(nCount));
    if (nCount > 0)
        RwStreamReadReal(pStream, &m_Vertices.front().x, static_cast<uint32_t>(nCount) * VERTEX_SIZE);
    for (const RwV3d& vVertex : m_Vertices)
        m_AABB.Extend(vVertex);
    return true;
}
