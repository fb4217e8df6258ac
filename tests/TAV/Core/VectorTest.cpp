#include "TAV/Core/Vector2.h"
#include "TAV/Core/Vector3.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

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
    for (float f : {TVector3::Min.x, TVector3::Min.y, TVector3::Min.z, TVector2::Min.x, TVector2::Min.y})
        EXPECT_EQ(0xFF7FFFFFu, Bits(f));

    const TVector2* vectors2[] = {&TVector2::Zero,     &TVector2::UnitX,    &TVector2::UnitY,
                                  &TVector2::One,      &TVector2::NegUnitX, &TVector2::NegUnitY};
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
