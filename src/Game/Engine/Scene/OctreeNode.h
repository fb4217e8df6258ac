#pragma once
// TOctreeNode: one node of a level part's octree. An inner node has eight children, indices into
// its part's node array; a leaf lists the indices of the part's polygons that its box may meet.
// The box is kept as the level file gives it. The index word is kept for the tools that wrote it;
// the game does not interpret it. NONE (0xDEADBEEF) marks a child or an index word that is not set.
//
// In the stream: the box's minimum and maximum (three floats each), the index word, the eight
// children (u32 each), the leaf flag (one byte, not 0 for a leaf) and, for a leaf only, a u32
// polygon index count followed by that many u32 indices.
#include "Game/Engine/Scene/AABB.h"

#include <array>
#include <cstdint>
#include <vector>

struct RwStream;
class TOctreePart;

class TOctreeNode {
public:
    static constexpr uint32_t NONE = 0xDEADBEEF;
    static constexpr uint32_t NUM_CHILDREN = 8;

    // Takes the part as its owner, then reads the record. False, with the kit's reason, on a short
    // record or an index count the stream cannot hold; the node then lists no polygons. Whether
    // the indices fit the part is the part's check.
    bool Read(TOctreePart* pPart, RwStream* pStream);

    // Asserts "m_pPart != NULL".
    TOctreePart* GetPart() const;
    bool IsLeaf() const { return m_bLeaf; }
    const TAABB& GetAABB() const { return m_AABB; }
    uint32_t GetChild(uint32_t nIndex) const { return m_Children[nIndex]; }
    const std::vector<uint32_t>& GetPolygonIndices() const { return m_PolygonIndices; }
    uint32_t GetIndexWord() const { return m_nIndexWord; }
    bool HasIndexWord() const { return m_nIndexWord != NONE; }

private:
    TOctreePart* m_pPart = nullptr;
    bool m_bLeaf = false;
    TAABB m_AABB;
    std::vector<uint32_t> m_PolygonIndices;
    uint32_t m_nIndexWord = NONE;
    std::array<uint32_t, NUM_CHILDREN> m_Children{NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE};
};
