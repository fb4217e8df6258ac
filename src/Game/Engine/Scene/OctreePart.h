#pragma once
// TOctreePart: one piece of a level's static geometry, read from the level file: its collision
// polygons, an octree over them (node 0 the root) and the clump asset that draws it. The level
// holds its parts by value, adds their clumps to the scene's world, draws them and casts segments
// against their polygons; the game plane tests its fighters against the same polygons.
//
// In the stream: a u32 polygon count and the polygons, a u32 node count and the nodes, then (past
// any chunks of other kinds) a clump chunk. The reader checks what the query relies on: at least
// one node, every child of an inner node a node of the part, every polygon index of a leaf a
// polygon of the part, and child links that form a tree below node 0. So the query never leaves
// its arrays and ends on any data that loaded.
#include "Game/Engine/Scene/BoundingSphere.h"
#include "Game/Engine/Scene/OctreeNode.h"
#include "Game/Engine/Scene/Polygon.h"
#include "Game/Graphics/ClumpAsset.h"
#include "TAV/Core/OwnedPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

class TAABB;

// What a box query yields, in the order found; the query only appends.
using TPolygonList = std::vector<const TPolygon*>;

class TOctreePart {
public:
    TOctreePart() = default;
    TOctreePart(const TOctreePart&) = delete;
    TOctreePart& operator=(const TOctreePart&) = delete;

    // Reads one part record. A part read before asserts "m_pClumpAsset == NULL"; a missing clump
    // chunk asserts "bRet". Damaged data is refused with the kit's reason, naming the offset and
    // what is wrong. On any failure the part is left empty (no polygons, nodes or clump) and the
    // answer is false.
    bool Read(RwStream* pStream);

    // Appends every polygon whose box overlaps the query box (boxes that only touch overlap),
    // searching from the node down: depth first, children in order, polygons in leaf order. A
    // polygon listed by two leaves that the box reaches is appended twice. An index that is no
    // node of the part yields nothing.
    void CollectPolygons(const TAABB& box, TPolygonList& polygons, uint32_t nNodeIndex) const;

    TClumpAsset* GetClumpAsset() const { return m_pClumpAsset.GetLivePtr(); }
    // Centred on the root node's box, its radius the box's longest edge.
    const TBoundingSphere& GetBoundingSphere() const { return m_BoundingSphere; }
    // Asserts "!m_vNodes.empty()" and answers an empty node for a part without nodes.
    const TOctreeNode& GetRootNode() const;
    const std::vector<TPolygon>& GetPolygons() const { return m_Polygons; }
    const std::vector<TOctreeNode>& GetNodes() const { return m_vNodes; }
    // The polygon indices of all leaves, leaf after leaf.
    const std::vector<uint32_t>& GetPolygonIndices() const { return m_PolygonIndices; }

private:
    bool ReadPolygons(RwStream* pStream);
    bool ReadNodes(RwStream* pStream);
    // Whether the nodes keep the invariants above; the first fault is reported.
    bool CheckNodes(RwStream* pStream) const;
    bool ReadClump(RwStream* pStream);
    void Clear();

    TOwnedPtr<TClumpAsset> m_pClumpAsset;
    // The corners of all polygons, polygon after polygon; the polygons point into it. Not cleared
    // when made: the polygons write every corner.
    std::unique_ptr<RwV3d[]> m_Vertices;
    std::vector<TPolygon> m_Polygons;
    std::vector<TOctreeNode> m_vNodes;
    std::vector<uint32_t> m_PolygonIndices;
    TBoundingSphere m_BoundingSphere;
    // The query's nodes still to visit; kept to spare an allocation per query.
    mutable std::vector<uint32_t> m_PendingNodes;
};
