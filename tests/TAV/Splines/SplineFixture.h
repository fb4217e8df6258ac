#pragma once
// Spline files for the tests, written from the writers' text form or laid out value by value.
#include "CurveText.h"
#include "Support/MemoryStreams.h"
#include "TAV/Splines/HermiteCurve.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace TestSupport {

inline std::string SplineBytes(const char* pText)
{
    std::string sBytes;
    std::string sError;
    EXPECT_TRUE(CurveTextToBytes(pText, sBytes, sError)) << sError;
    return sBytes;
}

// Reads the spline; the read must succeed without a reported error.
inline void ReadSpline(THermiteCurve& curve, const std::string& sBytes)
{
    MemoryInputStream stream(sBytes);
    ASSERT_TRUE(curve.Read(&stream));
    ASSERT_TRUE(stream.Errors().empty()) << stream.Errors().front();
}

// Four-byte values as a spline file lays them out: integers and floats.
struct TSplineValue {
    TSplineValue(int32_t n) { std::memcpy(bytes, &n, 4); }
    TSplineValue(float f) { std::memcpy(bytes, &f, 4); }
    char bytes[4];
};

inline std::string SplineValues(std::initializer_list<TSplineValue> values)
{
    std::string sBytes;
    for (const TSplineValue& value : values)
        sBytes.append(value.bytes, 4);
    return sBytes;
}

} // namespace TestSupport
