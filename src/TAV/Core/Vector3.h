#pragma once
// The framework's three-component vector, laid out exactly as the kit's RwV3d, with the vector
// constants that the whole system shares. It adds nothing to the kit's structure, so vectors and
// arrays of them go to the kit's functions as they are; the arithmetic is the kit's.
#include "Kits/RenderWare/RwVector.h"

#include <cfloat>

struct TVector3 : RwV3d {
    TVector3() = default; // components left unset
    constexpr TVector3(float fX, float fY, float fZ) : RwV3d{fX, fY, fZ} {}
    constexpr TVector3(const RwV3d& v) : RwV3d(v) {}

    TVector3& Assign(const RwV3d& v)
    {
        static_cast<RwV3d&>(*this) = v;
        return *this;
    }
    RwV3d& AsRwV3d() { return *this; }
    const RwV3d& AsRwV3d() const { return *this; }

    float Length() const { return RwV3dLength(this); }
    // Scales the vector to length 1 and answers its former length; a zero vector stays zero.
    float Normalize() { return RwV3dNormalize(this, this); }

    TVector3& operator+=(const RwV3d& v)
    {
        RwV3dAdd(this, this, &v);
        return *this;
    }
    TVector3& operator-=(const RwV3d& v)
    {
        RwV3dSub(this, this, &v);
        return *this;
    }
    TVector3& operator*=(float fScale)
    {
        RwV3dScale(this, this, fScale);
        return *this;
    }
    // The vector becomes a - b.
    void SetDifference(const RwV3d& a, const RwV3d& b) { RwV3dSub(this, &a, &b); }
    // Adds v scaled by fScale.
    void AddScaled(const RwV3d& v, float fScale)
    {
        RwV3d vScaled;
        RwV3dScale(&vScaled, &v, fScale);
        RwV3dAdd(this, this, &vScaled);
    }
    // This vector x v, in this operand order.
    TVector3 Cross(const RwV3d& v) const
    {
        TVector3 vCross;
        RwV3dCrossProduct(&vCross, this, &v);
        return vCross;
    }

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

inline TVector3 operator+(const TVector3& a, const TVector3& b)
{
    TVector3 vSum;
    RwV3dAdd(&vSum, &a, &b);
    return vSum;
}

inline TVector3 operator-(const TVector3& a, const TVector3& b)
{
    TVector3 vDifference;
    RwV3dSub(&vDifference, &a, &b);
    return vDifference;
}

inline TVector3 operator*(const TVector3& v, float fScale)
{
    TVector3 vScaled;
    RwV3dScale(&vScaled, &v, fScale);
    return vScaled;
}

inline TVector3 operator*(float fScale, const TVector3& v) { return v * fScale; }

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
