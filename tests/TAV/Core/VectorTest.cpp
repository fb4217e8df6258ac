/*
 * Checks the two- and three-component vectors: the values of their constants, the layout they
 * share with the kit's structures, and their arithmetic. ExpectVector takes the kit's RwV3d, so
 * each TVector3 passed to it also relies on that kinship.
 */
#include "TAV/Core/Vector2.h"
#include "TAV/Core/Vector3.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

// Copies the bytes, because reading a float through an integer pointer would break the aliasing
// rules.
uint32_t Bits(float f)
{
    uint32_t n = 0;
    std::memcpy(&n, &f, sizeof(n));
    return n;
}

TEST(Vector, ConstantsHoldTheirValues)
{
    struct Case {
        const char* pName;
        const TVector3& value;
        float x, y, z;
    };
    const Case cases[] = {
        {"Zero", TVector3::Zero, 0, 0, 0},          {"UnitX", TVector3::UnitX, 1, 0, 0},
        {"UnitY", TVector3::UnitY, 0, 1, 0},        {"UnitZ", TVector3::UnitZ, 0, 0, 1},
        {"One", TVector3::One, 1, 1, 1},            {"NegUnitX", TVector3::NegUnitX, -1, 0, 0},
        {"NegUnitY", TVector3::NegUnitY, 0, -1, 0}, {"NegUnitZ", TVector3::NegUnitZ, 0, 0, -1},
        {"AxisX", TVector3::AxisX, 1, 0, 0},        {"AxisY", TVector3::AxisY, 0, 1, 0},
        {"AxisZ", TVector3::AxisZ, 0, 0, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pName);
        EXPECT_EQ(test.x, test.value.x);
        EXPECT_EQ(test.y, test.value.y);
        EXPECT_EQ(test.z, test.value.z);
    }
    for (float f : {TVector3::Max.x, TVector3::Max.y, TVector3::Max.z, TVector2::Max.x, TVector2::Max.y})
        EXPECT_EQ(0x7F7FFFFFu, Bits(f));
    // Min is the most negative finite float, Max with the sign bit set, and not the smallest
    // positive one.
    for (float f : {TVector3::Min.x, TVector3::Min.y, TVector3::Min.z, TVector2::Min.x, TVector2::Min.y})
        EXPECT_EQ(0xFF7FFFFFu, Bits(f));

    const TVector2* vectors2[] = {&TVector2::Zero,     &TVector2::UnitX,    &TVector2::UnitY,
                                  &TVector2::One,      &TVector2::NegUnitX, &TVector2::NegUnitY};
    // The rows stand in the order of vectors2; a constant added there needs its row at the same
    // place here.
    const float expected2[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {-1, 0}, {0, -1}};
    for (size_t i = 0; i < std::size(vectors2); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected2[i][0], vectors2[i]->x);
        EXPECT_EQ(expected2[i][1], vectors2[i]->y);
    }

    // Laid out as the kit's vectors, so they pass to the kit's functions as they are.
    EXPECT_FLOAT_EQ(1.0f, RwV3dLength(&TVector3::UnitY));
}

} // namespace

namespace {

// The comparison allows a few units in the last place, for results such as 3/5 that a float cannot
// hold exactly.
void ExpectVector(float fX, float fY, float fZ, const RwV3d& v)
{
    EXPECT_FLOAT_EQ(fX, v.x);
    EXPECT_FLOAT_EQ(fY, v.y);
    EXPECT_FLOAT_EQ(fZ, v.z);
}

// The classes add nothing to the kit's structures and do not clear what they are made in.
TEST(Vector, LayoutIsTheKitsAndConstructionLeavesTheComponents)
{
    static_assert(sizeof(TVector3) == 12 && offsetof(TVector3, z) == 8);
    static_assert(sizeof(TVector2) == 8 && offsetof(TVector2, y) == 4);
    // A member initializer or a hand-written default constructor in the class would stop the build
    // here.
    static_assert(std::is_trivially_default_constructible_v<TVector3>);
    static_assert(std::is_trivially_default_constructible_v<TVector2>);
    static_assert(std::is_trivially_copyable_v<TVector3> && std::is_trivially_copyable_v<TVector2>);
    TVector3 aVectors[2] = {{1, 2, 3}, {4, 5, 6}};
    const RwV3d* pAsKit = aVectors;
    // Stepping through the array as RwV3d works only while both types have the same size: index 1
    // must reach {4, 5, 6}.
    EXPECT_EQ(5.0f, pAsKit[1].y);
    const RwV3d kit = {7, 8, 9};
    TVector3 v(kit);
    ExpectVector(7, 8, 9, v);
    // Assign returns the vector and AsRwV3d a reference into it, so the write to z reaches v
    // itself.
    v.Assign(RwV3d{1, 1, 1}).AsRwV3d().z = 4;
    ExpectVector(1, 1, 4, v);
}

TEST(Vector, ArithmeticFollowsTheKit)
{
    const TVector3 a(1, 2, 3);
    const TVector3 b(4, -1, 0.5f);
    ExpectVector(5, 1, 3.5f, a + b);
    ExpectVector(-3, 3, 2.5f, a - b);
    ExpectVector(2, 4, 6, a * 2.0f);
    ExpectVector(2, 4, 6, 2.0f * a);

    TVector3 v = a;
    // These steps build on each other: v goes from a to a + b, back to a, then to -a.
    ExpectVector(5, 1, 3.5f, v += b);
    ExpectVector(1, 2, 3, v -= b);
    ExpectVector(-1, -2, -3, v *= -1.0f);
    v.SetDifference(b, a);
    ExpectVector(3, -3, -2.5f, v);
    // Adds twice a to b - a, which gives b + a: for x, 3 + 2 * 1 = 5.
    v.AddScaled(a, 2.0f);
    ExpectVector(5, 1, 3.5f, v);

    TVector3 w(3, 0, 4);
    EXPECT_FLOAT_EQ(5.0f, w.Length());
    // Normalize returns the length from before the scaling.
    EXPECT_FLOAT_EQ(5.0f, w.Normalize());
    ExpectVector(0.6f, 0, 0.8f, w);
    TVector3 zero = TVector3::Zero;
    // A zero vector has no direction: it stays zero instead of becoming NaN through a division by
    // 0.
    EXPECT_EQ(0.0f, zero.Normalize());
    ExpectVector(0, 0, 0, zero);
}

TEST(Vector, CrossProductTakesItsOperandsInOrder)
{
    ExpectVector(0, 0, 1, TVector3::UnitX.Cross(TVector3::UnitY));
    ExpectVector(0, 0, -1, TVector3::UnitY.Cross(TVector3::UnitX));
    const TVector3 v(1.5f, -2, 7);
    ExpectVector(0, 0, 0, v.Cross(v));
}

TEST(Vector, TwoComponentNormalizeTakesItsSource)
{
    TVector2 v(0, 0);
    // The result comes from the argument, not from the vector's old contents: (-3, 4) has length
    // 5.
    EXPECT_FLOAT_EQ(5.0f, v.Normalize(TVector2(-3, 4)));
    EXPECT_FLOAT_EQ(-0.6f, v.x);
    EXPECT_FLOAT_EQ(0.8f, v.y);
    TVector2 self(0, 2);
    // Source and target may be the same object.
    EXPECT_FLOAT_EQ(2.0f, self.Normalize(self));
    EXPECT_EQ(1.0f, self.AsRwV2d().y);
    // A zero source overwrites the earlier 1 in y with 0.
    EXPECT_EQ(0.0f, self.Normalize(TVector2::Zero));
    EXPECT_EQ(0.0f, self.y);
}

} // namespace
