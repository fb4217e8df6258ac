#include "Game/Engine/Scene/OctreePart.h"

#include "Kits/RenderWare/RwStream.h"
#include "TAV/Core/Assert.h"

#include <algorithm>
#include <cstring>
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
    // The message's words are only put together for a count that does not fit.
    if (uint64_t{nCount} * nMinSize <= _rwStreamBytesLeft(pStream))
        return true;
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
    // The records are taken in place from the stream's bytes: a first walk finds that they are
    // whole and how many corners they hold, so that the corners go into one array of that size,
    // which the polygons then point into.
    size_t nLeft = 0;
    const uint8_t* pBytes = _rwStreamPeek(pStream, &nLeft);
    size_t nBytes = 0;
    size_t nCorners = 0;
    for (uint32_t i = 0; i < nCount; ++i) {
        int32_t nVertices = 0;
        const size_t nSize = TPolygon::RecordSize(pBytes + nBytes, nLeft - nBytes, nVertices);
        if (nSize == 0) {
            RwStreamSkip(pStream, static_cast<uint32_t>(nBytes));
            TPolygon::ReportBadRecord(pStream);
            return false;
        }
        nBytes += nSize;
        nCorners += static_cast<size_t>(nVertices);
    }
    m_Vertices = std::make_unique_for_overwrite<RwV3d[]>(nCorners);
    m_Polygons.reserve(nCount);
    RwV3d* pCorner = m_Vertices.get();
    for (const uint8_t* pRecord = pBytes; pRecord != pBytes + nBytes;) {
        int32_t nVertices = 0;
        std::memcpy(&nVertices, pRecord, sizeof(nVertices));
        m_Polygons.emplace_back(pRecord + sizeof(nVertices), nVertices, pCorner);
        pRecord += sizeof(nVertices) + static_cast<size_t>(nVertices) * sizeof(RwV3d);
        pCorner += nVertices;
    }
    // The walk stayed inside the innermost chunk.
    RwStreamSkip(pStream, static_cast<uint32_t>(nBytes));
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
    // Most polygons are listed by one leaf.
    m_PolygonIndices.reserve(m_Polygons.size());
    // Whole records are taken in place from the stream's bytes; one that is not whole is read
    // through the stream, which tells what is missing.
    size_t nLeft = 0;
    const uint8_t* pBytes = _rwStreamPeek(pStream, &nLeft);
    size_t nTaken = 0;
    for (TOctreeNode& node : m_vNodes) {
        const size_t nSize = node.TakeRecord(this, pBytes + nTaken, nLeft - nTaken, m_PolygonIndices);
        if (nSize > 0) {
            nTaken += nSize;
            continue;
        }
        RwStreamSkip(pStream, static_cast<uint32_t>(nTaken));
        if (!node.Read(this, pStream, m_PolygonIndices))
            return false;
        pBytes = _rwStreamPeek(pStream, &nLeft);
        nTaken = 0;
    }
    // What was taken lies inside the innermost chunk.
    RwStreamSkip(pStream, static_cast<uint32_t>(nTaken));
    return true;
}

bool TOctreePart::CheckNodes(RwStream* pStream) const
{
    const size_t nNodes = m_vNodes.size();
    // The leaves' indices lie in one array: when all fit, no leaf needs a look of its own; when
    // one does not, the leaves are looked at one by one to name the first at fault.
    const size_t nPolygons = m_Polygons.size();
    const bool bIndicesFit = std::all_of(m_PolygonIndices.begin(), m_PolygonIndices.end(),
                                         [nPolygons](uint32_t nPolygon) { return nPolygon < nPolygons; });
    for (size_t i = 0; i < nNodes; ++i) {
        const TOctreeNode& node = m_vNodes[i];
        if (node.IsLeaf() && bIndicesFit)
            continue;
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
    // A node reached twice closes a cycle or joins two branches: either way no tree. Each node is
    // pending at most once, so the queries' list of pending nodes, reserved for all, never grows.
    std::vector<bool> reached(nNodes, false);
    std::vector<uint32_t>& pending = m_PendingNodes;
    pending.reserve(nNodes);
    pending.assign(1, 0);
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
    m_Vertices.reset();
    m_vNodes.clear();
    m_PolygonIndices.clear();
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
