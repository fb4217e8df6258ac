#pragma once
// TMutationLevel: a fighter's mutation: organic and mechanic points, which organic and mechanic
// mutator pickups raise. From the points come a level per side (level n needs n(n+1)/2 points),
// a normalised level per side for the fire rates, the bullets and the display (level / 4, and
// 1.0 from level 4 on), and the mutation type. Each pickup raises its side by exactly one level
// and takes points from the other side, the more the higher the gaining side stands, so that a
// fighter drifts towards a pure organic or a pure mechanic mutation.
//
// Only the points are stored; everything else is computed when asked. The points are never
// negative: a negative count from a package is reported and left out, and the additions stop at
// the largest 32-bit count.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"

#include <cstdint>

enum EMutationType : int32_t {
    MUTATION_FULL_ORGANIC = 0,   // organic points only
    MUTATION_FULL_MECHANIC = 1,  // mechanic points only
    MUTATION_ORGANIC_HYBRID = 2, // more organic than mechanic points
    MUTATION_MECHANIC_HYBRID = 3, // at least as many mechanic as organic points, both or neither
};

class TMutationLevel : public TInstance {
    TAV_DECLARE_CLASS(TMutationLevel);
    // Packages and snapshots hold the two point counts only.
    TAV_DECLARE_FIELDS();

public:
    // The level of a count of points: floor(sqrt(2 * points + 0.25) - 0.5) in single precision.
    // A negative count asserts and gives level 0.
    static int LevelFromPoints(int nPoints);
    // level / 4, and 1.0 above level 4 with the message "Maximum mutation level reached!" on the
    // debugger output. A negative level asserts and gives 0.0.
    static float NormalizeLevel(int nLevel);

    // One level more on one side; the other side loses 2 * (former level) + 2 points, down to 0.
    void AddOrganic();
    void AddMechanic();

    int32_t GetOrganicPoints() const { return m_nOrganicPoints; }
    int32_t GetMechanicPoints() const { return m_nMechanicPoints; }
    // A negative count is taken as 0.
    void SetOrganicPoints(int32_t nPoints);
    void SetMechanicPoints(int32_t nPoints);

    EMutationType GetMutationType() const;
    int GetOrganicLevel() const { return LevelFromPoints(m_nOrganicPoints); }
    int GetMechanicLevel() const { return LevelFromPoints(m_nMechanicPoints); }
    float GetNormalizedOrganicLevel() const { return NormalizeLevel(GetOrganicLevel()); }
    float GetNormalizedMechanicLevel() const { return NormalizeLevel(GetMechanicLevel()); }

private:
    int32_t m_nOrganicPoints = 0;
    int32_t m_nMechanicPoints = 0;
};
