#include "Game/Engine/Scene/OctreeNode.h"

#include "Kits/RenderWare/RwStream.h"
#include "TAV/Core/Assert.h"

bool TOctreeNode::Read(TOctreePart* pPart, RwStream* pStream)
{
    m_pPart = pPart;
    TAV_ASSERT(m_pPart != NULL);
    m_PolygonIndices.clear();

    RwV3d vMin;
    RwV3d vMax;
    uint8_t nLeaf = 0;
    if (RwStreamReadReal(pStream, &vMin.x, sizeof(vMin)) == nullptr ||
        RwStreamReadReal(pStream, &vMax.x, sizeof(vMax)) == nullptr ||
        RwStreamReadInt32(pStream, reinterpret_cast<int32_t*>(&m_nIndexWord), sizeof(m_nIndexWord)) == nullptr ||
        RwStreamReadInt32(pStream, reinterpret_cast<int32_t*>(m_Children.data()), sizeof(m_Children)) == nullptr ||
        RwStreamRead(pStream, &nLeaf, sizeof(nLeaf)) != sizeof(nLeaf)) {
        _rwStreamReportBadData(pStream, "TOctreeNode::Read", "octree node record cut short");
        return false;
    }
    m_AABB.Set(vMin, vMax);
    m_bLeaf = nLeaf != 0;
    if (!m_bLeaf)
        return true;

    uint32_t nCount = 0;
    if (RwStreamReadInt32(pStream, reinterpret_cast<int32_t*>(&nCount), sizeof(nCount)) == nullptr) {
        _rwStreamReportBadData(pStream, "TOctreeNode::Read", "octree leaf record cut short");
        return false;
    }
    if (!_rwStreamCountFits(pStream, nCount, sizeof(uint32_t), "octree leaf polygon index count"))
        return false;
    m_PolygonIndices.resize(nCount);
    // The count check leaves room for every index.
    if (nCount > 0)
        RwStreamReadInt32(pStream, reinterpret_cast<int32_t*>(m_PolygonIndices.data()),
                          nCount * static_cast<uint32_t>(sizeof(uint32_t)));
    return true;
}

TOctreePart* TOctreeNode::GetPart() const
{
    TAV_ASSERT(m_pPart != NULL);
    return m_pPart;
}
