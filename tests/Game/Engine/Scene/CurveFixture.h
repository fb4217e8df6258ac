#pragma once
// Curves for the tests, written from the writers' text form and read from memory.
#include "CurveText.h"
#include "Game/Engine/Scene/Bezier.h"
#include "Support/MemoryStreams.h"

#include <gtest/gtest.h>

#include <string>

namespace TestSupport {

inline std::string CurveBytes(const char* pText)
{
    std::string sBytes;
    std::string sError;
    EXPECT_TRUE(CurveTextToBytes(pText, sBytes, sError)) << sError;
    return sBytes;
}

// Reads the curve of the text; the read must succeed without a reported error.
inline void ReadCurve(TBezier& curve, const char* pText)
{
    MemoryInputStream stream(CurveBytes(pText));
    ASSERT_TRUE(curve.Read(&stream));
    ASSERT_TRUE(stream.Errors().empty()) << stream.Errors().front();
}

} // namespace TestSupport
