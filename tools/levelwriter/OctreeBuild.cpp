/*
 * Builds the octree top down from one bounding box per polygon. AddNode takes a list of polygon
 * indices, sorts them into octants by the centres of their boxes and calls itself for each octant
 * in use. Nodes lie in one flat vector, parents before their children, and name each other by
 * index. Build moves that vector out, so a builder serves for one call.
 */
#include "OctreeBuild.h"

#include <algorithm>

namespace {

constexpr size_t MAX_LEAF_POLYGONS = 8;
// The root counts as depth 1, so a node at depth 12 stays a leaf however many polygons it holds.
constexpr size_t MAX_DEPTH = 12;

struct Box {
    // Starts inside out, so the first corner sets both ends; a box that was never extended keeps
    // min above max, which is how Build recognises a polygon without corners.
    RwV3d vMin{1e9f, 1e9f, 1e9f};
    RwV3d vMax{-1e9f, -1e9f, -1e9f};

    void Extend(const RwV3d& v)
    {
        vMin = {std::min(vMin.x, v.x), std::min(vMin.y, v.y), std::min(vMin.z, v.z)};
        vMax = {std::max(vMax.x, v.x), std::max(vMax.y, v.y), std::max(vMax.z, v.z)};
    }
    void Extend(const Box& other)
    {
        Extend(other.vMin);
        Extend(other.vMax);
    }
    RwV3d Centre() const { return {(vMin.x + vMax.x) * 0.5f, (vMin.y + vMax.y) * 0.5f, (vMin.z + vMax.z) * 0.5f}; }
};

class OctreeBuilder {
public:
    explicit OctreeBuilder(const std::vector<std::vector<RwV3d>>& polygons)
    {
        m_Boxes.resize(polygons.size());
        for (size_t i = 0; i < polygons.size(); ++i)
            for (const RwV3d& v : polygons[i])
                m_Boxes[i].Extend(v);
    }

    std::vector<LevelNodeRecord> Build()
    {
        std::vector<uint32_t> all;
        for (uint32_t i = 0; i < m_Boxes.size(); ++i)
            if (m_Boxes[i].vMin.x <= m_Boxes[i].vMax.x) // polygons without corners meet nothing
                all.push_back(i);
        if (all.empty()) {
            m_Nodes.emplace_back();
            return std::move(m_Nodes);
        }
        AddNode(all, 1);
        return std::move(m_Nodes);
    }

private:
    // Appends the node for the polygons, then its subtree; answers its index.
    uint32_t AddNode(const std::vector<uint32_t>& indices, size_t nDepth)
    {
        Box box;
        for (uint32_t nIndex : indices)
            box.Extend(m_Boxes[nIndex]);
        // Kept as an index because the nodes appended further down can reallocate m_Nodes, which
        // would leave a reference dangling.
        const auto nNode = static_cast<uint32_t>(m_Nodes.size());
        m_Nodes.emplace_back();
        m_Nodes[nNode].vMin = box.vMin;
        m_Nodes[nNode].vMax = box.vMax;

        std::array<std::vector<uint32_t>, 8> octants;
        const RwV3d vCentre = box.Centre();
        for (uint32_t nIndex : indices) {
            const RwV3d c = m_Boxes[nIndex].Centre();
            // One bit per axis, x 1, y 2, z 4; a centre exactly on the dividing plane goes to the
            // lower side. With the node's centre at (0, 0, 0), a polygon centred at (2, -1, 3)
            // goes to octant 1 + 4 = 5.
            octants[(c.x > vCentre.x ? 1 : 0) | (c.y > vCentre.y ? 2 : 0) | (c.z > vCentre.z ? 4 : 0)].push_back(nIndex);
        }
        // Polygons that share a centre, for example, can't be separated; splitting would only
        // repeat the same list one level down.
        const bool bOneOctant =
            std::any_of(octants.begin(), octants.end(), [&](const auto& o) { return o.size() == indices.size(); });
        if (indices.size() <= MAX_LEAF_POLYGONS || nDepth >= MAX_DEPTH || bOneOctant) {
            m_Nodes[nNode].polygonIndices = indices;
            return nNode;
        }
        m_Nodes[nNode].bLeaf = false;
        for (size_t i = 0; i < octants.size(); ++i) {
            uint32_t nChild;
            if (octants[i].empty()) {
                nChild = static_cast<uint32_t>(m_Nodes.size());
                m_Nodes.emplace_back(); // an empty leaf on the parent's centre
                // The default zero box could lie outside the parent's box; the centre is always
                // within it.
                m_Nodes[nChild].vMin = m_Nodes[nChild].vMax = vCentre;
            } else {
                nChild = AddNode(octants[i], nDepth + 1);
            }
            m_Nodes[nNode].children[i] = nChild;
        }
        return nNode;
    }

    std::vector<Box> m_Boxes;
    std::vector<LevelNodeRecord> m_Nodes;
};

} // namespace

std::vector<LevelNodeRecord> BuildOctree(const std::vector<std::vector<RwV3d>>& polygons)
{
    return OctreeBuilder(polygons).Build();
}
