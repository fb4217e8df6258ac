#pragma once
// TOctreeNode: one node of a level part's octree. An inner node has eight children, indices into
// its part's node array; a leaf lists the indices of the part's polygons that its box may meet.
// The box is kept as the level file gives it. The index word is kept for the tools that wrote it;
// the game does not interpret it. NONE (0xDEADBEEF) marks a child or an index word that is not set.
// A leaf's indices live in its part's one array of indices, leaf after leaf.
//
// In the stream: the box's minimum and maximum (three floats each), the index word, the eight
// children (u32 each), the leaf flag (one byte, not 0 for a leaf) and, for a leaf only, a u32
// polygon index count followed by that many u32 indices.
#include "Game/Engine/Scene/AABB.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct RwStream;
class TOctreePart;

class TOctreeNode {
public:
    static constexpr uint32_t NONE = 0xDEADBEEF;
    static constexpr uint32_t NUM_CHILDREN = 8;

    // Takes the part as its owner, then reads the record, appending a leaf's indices to the part's
    // array of indices. False, with the kit's reason, on a short record or an index count the
    // stream cannot hold; the node then lists no polygons. Whether the indices fit the part is the
    // part's check.
    bool Read(TOctreePart* pPart, RwStream* pStream, std::vector<uint32_t>& polygonIndices);
    // The same, in place: takes the record at pBytes, of which nLeft bytes follow, when it is
    // whole, and answers its size in bytes; 0, with nothing said, when it is not whole (Read then
    // tells what is missing).
    size_t TakeRecord(TOctreePart* pPart, const uint8_t* pBytes, size_t nLeft, std::vector<uint32_t>& polygonIndices);

    // Asserts "m_pPart != NULL".
    TOctreePart* GetPart() const;
    bool IsLeaf() const { return m_bLeaf; }
    const TAABB& GetAABB() const { return m_AABB; }
    uint32_t GetChild(uint32_t nIndex) const { return m_Children[nIndex]; }
    std::span<const uint32_t> GetPolygonIndices() const;
    uint32_t GetIndexWord() const { return m_nIndexWord; }
    bool HasIndexWord() const { return m_nIndexWord != NONE; }

private:
    TOctreePart* m_pPart = nullptr;
    bool m_bLeaf = false;
    TAABB m_AABB;
    // Where the leaf's indices begin in the part's array, and how many.
    uint32_t m_nFirstIndex = 0;
    uint32_t m_nIndexCount = 0;
    uint32_t m_nIndexWord = NONE;
    std::array<uint32_t, NUM_CHILDREN> m_Children{NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE};
};
