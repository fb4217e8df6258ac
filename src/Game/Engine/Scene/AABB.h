#pragma once
// TAABB: an axis-aligned box given by its minimum and maximum corners, as the level's geometry,
// its segment casts, the game plane and the debug drawing use it. A new box is the empty box:
// every minimum component +1e9 and every maximum component -1e9, so that the first point it is
// extended by becomes both corners. Corners are stored as given; IsOK tells whether they are in
// order, and callers assert it before they query with a box.
#include "Game/Engine/Scene/BoundingSphere.h"
#include "Kits/RenderWare/RwVector.h"

class TAABB {
public:
    static constexpr float EMPTY_EXTENT = 1e9f;

    TAABB() = default;
    TAABB(const RwV3d& vMin, const RwV3d& vMax) : m_vMin(vMin), m_vMax(vMax) {}

    void Set(const RwV3d& vMin, const RwV3d& vMax)
    {
        m_vMin = vMin;
        m_vMax = vMax;
    }
    void SetMin(const RwV3d& vMin) { m_vMin = vMin; }
    void SetMax(const RwV3d& vMax) { m_vMax = vMax; }
    const RwV3d& GetMin() const { return m_vMin; }
    const RwV3d& GetMax() const { return m_vMax; }

    // Back to the empty box.
    void Reset() { *this = TAABB(); }
    // Grows the box, axis by axis, just enough to hold the point. Inline: a level load boxes every
    // corner of its polygons.
    void Extend(const RwV3d& vPoint)
    {
        ExtendAxis(vPoint.x, m_vMin.x, m_vMax.x);
        ExtendAxis(vPoint.y, m_vMin.y, m_vMax.y);
        ExtendAxis(vPoint.z, m_vMin.z, m_vMax.z);
    }

    // The minimum is nowhere above the maximum.
    bool IsOK() const;
    // Closed on every side: points on a face count as inside.
    bool Contains(const RwV3d& vPoint) const;
    // Boxes that share only a face, an edge or a corner overlap.
    bool Overlaps(const TAABB& other) const;
    // The sphere the octree keeps for a box: centred on the box, its radius the longest edge
    // (generous on purpose: it needs no square root and is never too small).
    TBoundingSphere GetBoundingSphere() const;

private:
    // Stores both limits whatever they were, so that the comparison needs no branch; a value that
    // is not a number changes neither.
    static void ExtendAxis(float fValue, float& fMin, float& fMax)
    {
        fMin = fValue < fMin ? fValue : fMin;
        fMax = fValue > fMax ? fValue : fMax;
    }

    RwV3d m_vMin{EMPTY_EXTENT, EMPTY_EXTENT, EMPTY_EXTENT};
    RwV3d m_vMax{-EMPTY_EXTENT, -EMPTY_EXTENT, -EMPTY_EXTENT};
};
