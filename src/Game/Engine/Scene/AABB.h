#pragma once
// TAABB: an axis-aligned box given by its minimum and maximum corners, as the level's geometry
// and the debug drawing use it. A new box is the empty box: every minimum component +1e9 and
// every maximum component -1e9.
#include "Kits/RenderWare/RwVector.h"

class TAABB {
public:
    static constexpr float EMPTY_EXTENT = 1e9f;

    TAABB() = default;
    TAABB(const RwV3d& vMin, const RwV3d& vMax) : m_vMin(vMin), m_vMax(vMax) {}

    // The corners are stored as given.
    void Set(const RwV3d& vMin, const RwV3d& vMax)
    {
        m_vMin = vMin;
        m_vMax = vMax;
    }
    const RwV3d& GetMin() const { return m_vMin; }
    const RwV3d& GetMax() const { return m_vMax; }

private:
    RwV3d m_vMin{EMPTY_EXTENT, EMPTY_EXTENT, EMPTY_EXTENT};
    RwV3d m_vMax{-EMPTY_EXTENT, -EMPTY_EXTENT, -EMPTY_EXTENT};
};
