#pragma once
// One table of value texts per value type: each text is read, compared with the value it should
// give, written again, and the written text must read back to a value that writes the same text.
#include "Kits/RenderWare/RwColor.h"
#include "Kits/RenderWare/RwVector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>

namespace ValueTexts {

template <typename T>
struct TCase {
    const char* pText;
    bool bRead;
    T value;
    const char* pWritten; // the text the value is written as
};

// Floats compare bit for bit, so that -0 and 0 differ.
inline bool Same(float fA, float fB) { return std::memcmp(&fA, &fB, sizeof(float)) == 0; }

inline bool Same(const RwV3d& a, const RwV3d& b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }

inline bool Same(const RwRGBAReal& a, const RwRGBAReal& b)
{
    return Same(a.red, b.red) && Same(a.green, b.green) && Same(a.blue, b.blue) && Same(a.alpha, b.alpha);
}

template <typename T>
bool Same(const T& a, const T& b)
{
    return a == b;
}

template <typename T, typename TParse, typename TFormat>
void ExpectTexts(std::span<const TCase<T>> cases, TParse parse, TFormat format)
{
    for (const TCase<T>& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.pText + "'");
        T value{};
        const char* pEnd = nullptr;
        ASSERT_EQ(c.bRead, parse(c.pText, value, &pEnd));
        if (!c.bRead)
            continue;
        EXPECT_NE(nullptr, pEnd);
        EXPECT_TRUE(Same(c.value, value)) << "read a different value";

        char sWritten[256];
        format(value, std::span<char>(sWritten));
        EXPECT_STREQ(c.pWritten, sWritten);

        T reread{};
        ASSERT_TRUE(parse(sWritten, reread, &pEnd)) << "the written text '" << sWritten << "' does not read";
        char sRewritten[256];
        format(reread, std::span<char>(sRewritten));
        EXPECT_STREQ(sWritten, sRewritten);
    }
}

} // namespace ValueTexts
