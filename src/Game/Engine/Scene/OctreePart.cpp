#include "Game/Engine/Scene/OctreePart.h"

#include "Kits/RenderWare/RwStream.h"
#include "TAV/Core/Assert.h"

#include <string>

namespace {

// The smallest records the counts can stand for: a polygon without corners, an inner node.
constexpr uint32_t MIN_POLYGON_SIZE = sizeof(int32_t);
constexpr uint32_t MIN_NODE_SIZE = 6 * sizeof(float) + (1 + TOctreeNode::NUM_CHILDREN) * sizeof(uint32_t) + 1;

// Reads a u32 count of records of at least nMinSize bytes each and checks that the chunk can hold them.
bool ReadCount(RwStream* pStream, const char* pWhat, uint32_t nMinSize, uint32_t& nCount)
{
    if (RwStreamReadInt32(pStream, reinterpret_cast<int32_t*>(&nCount), sizeof(nCount)) == nullptr) {
        _rwStreamReportBadData(pStream, "TOctreePart::Read", "level part cut short before its %s", pWhat);
        return false;
    }
    return _rwStreamCountFits(pStream, nCount, nMinSize, (std::string("level part ") + pWhat).c_str());
}

} // namespace

bool TOctreePart::Read(RwStream* pStream)
{
    if (m_pClumpAsset != NULL) {
        AssertFailed(__FILE__, __LINE__, "m_pClumpAsset == NULL", nullptr);
        return false;
    }
    if (ReadPolygons(pStream) && ReadNodes(pStream) && CheckNodes(pStream) && ReadClump(pStream)) {
        m_BoundingSphere = m_vNodes.front().GetAABB().GetBoundingSphere();
        return true;
    }
    Clear();
    return false;
}

bool TOctreePart::ReadPolygons(RwStream* pStream)
{
    uint32_t nCount = 0;
    if (!ReadCount(pStream, "polygon count", MIN_POLYGON_SIZE, nCount))
        return false;
    m_Polygons.resize(nCount);
    for (TPolygon& polygon : m_Polygons)
        if (!polygon.Read(pStream))
            return false;
    return true;
}

bool TOctreePart::ReadNodes(RwStream* pStream)
{
    uint32_t nCount = 0;
    if (!ReadCount(pStream, "node count", MIN_NODE_SIZE, nCount))
        return false;
    if (nCount == 0) {
        _rwStreamReportBadData(pStream, "TOctreePart::Read", "level part without octree nodes");
        return false;
    }
    m_vNodes.resize(nCount);
    for (TOctreeNode& node : m_vNodes)
        if (!node.Read(this, pStream))
            return false;
    return true;
}

bool TOctreePart::CheckNodes(RwStream* pStream) const
{
    const size_t nNodes = m_vNodes.size();
    for (size_t i = 0; i < nNodes; ++i) {
        const TOctreeNode& node = m_vNodes[i];
        if (node.IsLeaf()) {
            for (uint32_t nPolygon : node.GetPolygonIndices())
                if (nPolygon >= m_Polygons.size()) {
                    _rwStreamReportBadData(pStream, "TOctreePart::Read",
                                           "octree node %zu lists polygon %u of a part with %zu polygons", i, nPolygon,
                                           m_Polygons.size());
                    return false;
                }
            continue;
        }
        for (uint32_t c = 0; c < TOctreeNode::NUM_CHILDREN; ++c)
            if (node.GetChild(c) >= nNodes) {
                _rwStreamReportBadData(pStream, "TOctreePart::Read",
                                       "inner octree node %zu has child %u = 0x%X of a part with %zu nodes", i, c,
                                       node.GetChild(c), nNodes);
                return false;
            }
    }
    // A node reached twice closes a cycle or joins two branches: either way no tree.
    std::vector<bool> reached(nNodes, false);
    std::vector<uint32_t> pending{0};
    reached[0] = true;
    while (!pending.empty()) {
        const TOctreeNode& node = m_vNodes[pending.back()];
        pending.pop_back();
        if (node.IsLeaf())
            continue;
        for (uint32_t c = 0; c < TOctreeNode::NUM_CHILDREN; ++c) {
            const uint32_t nChild = node.GetChild(c);
            if (reached[nChild]) {
                _rwStreamReportBadData(pStream, "TOctreePart::Read",
                                       "octree node %u is reached twice: the child links form no tree", nChild);
                return false;
            }
            reached[nChild] = true;
            pending.push_back(nChild);
        }
    }
    return true;
}

bool TOctreePart::ReadClump(RwStream* pStream)
{
    const bool bRet = RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr);
    if (!TAV_ASSERT(bRet))
        return false;
    auto* pAsset = static_cast<TClumpAsset*>(TClumpAsset::GetFactory()->CreateInstance(0));
    if (pAsset == nullptr)
        return false;
    m_pClumpAsset.Assign(pAsset);
    pAsset->SetUseShaders(true);
    pAsset->Initialize(false);
    pAsset->ReadFromStream(pStream);
    return pAsset->GetRpClump() != nullptr;
}

void TOctreePart::Clear()
{
    m_pClumpAsset.Reset();
    m_Polygons.clear();
    m_vNodes.clear();
    m_BoundingSphere = TBoundingSphere();
}

void TOctreePart::CollectPolygons(const TAABB& box, TPolygonList& polygons, uint32_t nNodeIndex) const
{
    if (nNodeIndex >= m_vNodes.size())
        return;
    // Children go on in reverse so that they come off in index order.
    m_PendingNodes.assign(1, nNodeIndex);
    while (!m_PendingNodes.empty()) {
        const TOctreeNode& node = m_vNodes[m_PendingNodes.back()];
        m_PendingNodes.pop_back();
        if (!node.GetAABB().Overlaps(box))
            continue;
        if (!node.IsLeaf()) {
            for (uint32_t c = TOctreeNode::NUM_CHILDREN; c-- > 0;)
                m_PendingNodes.push_back(node.GetChild(c));
            continue;
        }
        for (uint32_t nPolygon : node.GetPolygonIndices()) {
            const TPolygon& polygon = m_Polygons[nPolygon];
            if (polygon.GetAABB().Overlaps(box))
                polygons.push_back(&polygon);
        }
    }
}

const TOctreeNode& TOctreePart::GetRootNode() const
{
    static const TOctreeNode s_EmptyNode;
    if (!TAV_ASSERT(!m_vNodes.empty()))
        return s_EmptyNode;
    return m_vNodes.front();
}
