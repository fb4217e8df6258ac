#pragma once
// The framework's three-component vector, laid out exactly as the kit's RwV3d, with the vector
// constants that the whole system shares.
#include "Kits/RenderWare/RwVector.h"

#include <cfloat>

struct TVector3 : RwV3d {
    TVector3() = default; // components left unset
    constexpr TVector3(float fX, float fY, float fZ) : RwV3d{fX, fY, fZ} {}

    static const TVector3 Zero;
    static const TVector3 UnitX;
    static const TVector3 UnitY; // the up direction
    static const TVector3 UnitZ;
    static const TVector3 One;
    static const TVector3 NegUnitX;
    static const TVector3 NegUnitY;
    static const TVector3 NegUnitZ;
    static const TVector3 Min; // the lowest float in each component
    static const TVector3 Max; // the largest float in each component
    static const TVector3 AxisX; // a second set of the unit axes
    static const TVector3 AxisY;
    static const TVector3 AxisZ;
};
static_assert(sizeof(TVector3) == sizeof(RwV3d));

inline constexpr TVector3 TVector3::Zero{0.0f, 0.0f, 0.0f};
inline constexpr TVector3 TVector3::UnitX{1.0f, 0.0f, 0.0f};
inline constexpr TVector3 TVector3::UnitY{0.0f, 1.0f, 0.0f};
inline constexpr TVector3 TVector3::UnitZ{0.0f, 0.0f, 1.0f};
inline constexpr TVector3 TVector3::One{1.0f, 1.0f, 1.0f};
inline constexpr TVector3 TVector3::NegUnitX{-1.0f, 0.0f, 0.0f};
inline constexpr TVector3 TVector3::NegUnitY{0.0f, -1.0f, 0.0f};
inline constexpr TVector3 TVector3::NegUnitZ{0.0f, 0.0f, -1.0f};
inline constexpr TVector3 TVector3::Min{-FLT_MAX, -FLT_MAX, -FLT_MAX};
inline constexpr TVector3 TVector3::Max{FLT_MAX, FLT_MAX, FLT_MAX};
inline constexpr TVector3 TVector3::AxisX{1.0f, 0.0f, 0.0f};
inline constexpr TVector3 TVector3::AxisY{0.0f, 1.0f, 0.0f};
inline constexpr TVector3 TVector3::AxisZ{0.0f, 0.0f, 1.0f};
