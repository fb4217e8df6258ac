/*
 * Decodes one octree node record, either field by field through the stream or in place from bytes
 * in memory, and hands out a leaf's polygon indices. Both ways append the indices to the caller's
 * array and keep only a start and a count, which stay valid when the array grows and moves.
 * GetPolygonIndices looks that range up in the owning part, so the array passed in must be that
 * part's own. The in-place way changes neither node nor array until the whole record is known to
 * fit, so the caller can still hand the same record to Read.
 */
#include "Game/Engine/Scene/OctreeNode.h"

#include "Game/Engine/Scene/OctreePart.h"
#include "Kits/RenderWare/RwStream.h"
#include "TAV/Core/Assert.h"

#include <cstring>

namespace {

// A record without a leaf's index list: two corners, the index word, the children, the leaf flag.
constexpr size_t FIXED_RECORD_SIZE =
    6 * sizeof(float) + sizeof(uint32_t) + TOctreeNode::NUM_CHILDREN * sizeof(uint32_t) + 1;

} // namespace

bool TOctreeNode::Read(TOctreePart* pPart, RwStream* pStream, std::vector<uint32_t>& polygonIndices)
{
    m_pPart = pPart;
    TAV_ASSERT(m_pPart != NULL);
    m_nFirstIndex = 0;
    m_nIndexCount = 0;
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
    // Checked before the resize, so that a corrupt count cannot ask for a huge allocation.
    if (!_rwStreamCountFits(pStream, nCount, sizeof(uint32_t), "octree leaf polygon index count"))
        return false;
    const size_t nFirst = polygonIndices.size();
    polygonIndices.resize(nFirst + nCount);
    // The count check leaves room for every index.
    if (nCount > 0)
        RwStreamReadInt32(pStream, reinterpret_cast<int32_t*>(polygonIndices.data() + nFirst),
                          nCount * static_cast<uint32_t>(sizeof(uint32_t)));
    m_nFirstIndex = static_cast<uint32_t>(nFirst);
    m_nIndexCount = nCount;
    return true;
}

size_t TOctreeNode::TakeRecord(TOctreePart* pPart, const uint8_t* pBytes, size_t nLeft,
                               std::vector<uint32_t>& polygonIndices)
{
    if (nLeft < FIXED_RECORD_SIZE)
        return 0;
    const uint8_t* pField = pBytes;
    // Copies bytes instead of casting the pointer, because the one-byte leaf flag leaves whatever
    // follows it unaligned.
    const auto fnTake = [&pField](void* pValue, size_t nSize) {
        std::memcpy(pValue, pField, nSize);
        pField += nSize;
    };
    RwV3d vMin;
    RwV3d vMax;
    uint32_t nIndexWord = NONE;
    std::array<uint32_t, NUM_CHILDREN> children;
    fnTake(&vMin, sizeof(vMin));
    fnTake(&vMax, sizeof(vMax));
    fnTake(&nIndexWord, sizeof(nIndexWord));
    fnTake(children.data(), sizeof(children));
    const bool bLeaf = *pField++ != 0;
    uint32_t nCount = 0;
    if (bLeaf) {
        if (nLeft < FIXED_RECORD_SIZE + sizeof(nCount))
            return 0;
        fnTake(&nCount, sizeof(nCount));
        // The check above keeps the subtraction from wrapping. The fixed part is 24 + 4 + 32 + 1 =
        // 61 bytes and the count takes 4, so a leaf with 3 indices needs 77.
        if (static_cast<size_t>(nCount) * sizeof(uint32_t) > nLeft - FIXED_RECORD_SIZE - sizeof(nCount))
            return 0;
    }
    m_pPart = pPart;
    m_AABB.Set(vMin, vMax);
    m_nIndexWord = nIndexWord;
    m_Children = children;
    m_bLeaf = bLeaf;
    // Must be taken before the array grows: with 10 indices already there and 3 to add, the leaf's
    // range is 10 to 12.
    m_nFirstIndex = static_cast<uint32_t>(polygonIndices.size());
    m_nIndexCount = nCount;
    if (nCount > 0) {
        polygonIndices.resize(polygonIndices.size() + nCount);
        fnTake(polygonIndices.data() + m_nFirstIndex, nCount * sizeof(uint32_t));
    }
    return static_cast<size_t>(pField - pBytes);
}

std::span<const uint32_t> TOctreeNode::GetPolygonIndices() const
{
    // Inner nodes and empty leaves return here, so a default node can be asked although it has no
    // part.
    if (m_nIndexCount == 0)
        return {};
    return std::span<const uint32_t>(m_pPart->GetPolygonIndices()).subspan(m_nFirstIndex, m_nIndexCount);
}

TOctreePart* TOctreeNode::GetPart() const
{
    TAV_ASSERT(m_pPart != NULL);
    return m_pPart;
}
