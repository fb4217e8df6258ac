#pragma once
// The framework's two-component vector, laid out exactly as the kit's RwV2d, with its constants.
#include "Kits/RenderWare/RwVector.h"

#include <cfloat>
#include <cmath>

struct TVector2 : RwV2d {
    TVector2() = default; // components left unset
    constexpr TVector2(float fX, float fY) : RwV2d{fX, fY} {}

    RwV2d& AsRwV2d() { return *this; }
    const RwV2d& AsRwV2d() const { return *this; }

    // The vector becomes the source scaled to length 1 and answers the source's length; pass the
    // vector itself to normalise it in place. A zero source gives the zero vector and 0.
    float Normalize(const RwV2d& source)
    {
        const float fLength = std::sqrt(source.x * source.x + source.y * source.y);
        if (fLength == 0.0f) {
            x = y = 0.0f;
            return 0.0f;
        }
        const float fInverse = 1.0f / fLength;
        x = source.x * fInverse;
        y = source.y * fInverse;
        return fLength;
    }

    static const TVector2 Zero;
    static const TVector2 UnitX;
    static const TVector2 UnitY;
    static const TVector2 One;
    static const TVector2 NegUnitX;
    static const TVector2 NegUnitY;
    static const TVector2 Min; // the lowest float in both components
    static const TVector2 Max; // the largest float in both components
};
static_assert(sizeof(TVector2) == sizeof(RwV2d));

inline constexpr TVector2 TVector2::Zero{0.0f, 0.0f};
inline constexpr TVector2 TVector2::UnitX{1.0f, 0.0f};
inline constexpr TVector2 TVector2::UnitY{0.0f, 1.0f};
inline constexpr TVector2 TVector2::One{1.0f, 1.0f};
inline constexpr TVector2 TVector2::NegUnitX{-1.0f, 0.0f};
inline constexpr TVector2 TVector2::NegUnitY{0.0f, -1.0f};
inline constexpr TVector2 TVector2::Min{-FLT_MAX, -FLT_MAX};
inline constexpr TVector2 TVector2::Max{FLT_MAX, FLT_MAX};
