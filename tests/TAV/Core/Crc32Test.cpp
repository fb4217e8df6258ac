/*
 * Checks the CRC-32 of strings and the name ids built from it against tables of literal values.
 * The static id ignores letter case and has its top bit clear, while the run-time id takes the
 * name exactly as given.
 */
#include "TAV/Core/Crc32.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* pText;
    uint32_t nValue;
};

// Values as zlib's crc32 computes them.
constexpr TextCase s_aCrcCases[] = {
    {"", 0x00000000},
    {"a", 0xE8B7BE43},
    {"123456789", 0xCBF43926},
    {"TInstance", 0x17D30835},
    {"tinstance", 0x6C54E8C0},
    {"The quick brown fox jumps over the lazy dog", 0x414FA339},
};

TEST(Crc32, MatchesTheStandardReflectedCrc)
{
    for (const TextCase& test : s_aCrcCases) {
        SCOPED_TRACE(test.pText);
        EXPECT_EQ(Crc32String(test.pText), test.nValue);
    }
}

TEST(Crc32, HighBytesCountAsUnsigned)
{
    // Starting from all ones, byte 0xFF selects table entry 0, so the register becomes 0x00FFFFFF
    // and the final inversion gives 0xFF000000.
    EXPECT_EQ(Crc32String("\xFF"), 0xFF000000u);
    EXPECT_EQ(Crc32String("\x80\xE9"), Crc32String(std::string_view("\x80\xE9", 2)));
}

// The TInstance value is the CRC listed above for "tinstance", not the one for "TInstance".
constexpr TextCase s_aClassIds[] = {
    {"IGeneric", 0x21A51A54},
    {"IRefable", 0x236387AB},
    {"TInstance", 0x6C54E8C0},
    {"TFactory", 0x2B628184},
    {"TEventBase", 0x66317B72},
    {"IPropertyDesigner", 0x29221C65},
    {"TSphereCollisionObject", 0x2C2222C0},
    {"ICollisionObserver", 0x75CFBE8E},
};

TEST(NameId, StaticIdsHashTheLowerCasedNameWithoutTheTopBit)
{
    for (const TextCase& test : s_aClassIds) {
        SCOPED_TRACE(test.pText);
        EXPECT_EQ(StaticNameId(test.pText), test.nValue);
    }
    EXPECT_EQ(StaticNameId("TINSTANCE"), 0x6C54E8C0u);
    static_assert(StaticNameId("TInstance") == 0x6C54E8C0, "usable in constant expressions");
}

TEST(NameId, RunTimeIdsHashTheNameAsGiven)
{
    // A run-time lookup therefore meets the static id here only with the lower-cased name.
    EXPECT_EQ(NameIdOf("tinstance"), 0x6C54E8C0u);
    EXPECT_EQ(NameIdOf("TInstance"), 0x17D30835u);
    EXPECT_EQ(NameIdOf(""), 0u);
}

} // namespace
