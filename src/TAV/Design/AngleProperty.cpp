/*
 * Converts angles between radians in memory and degrees in text: FormatAngle goes through
 * RoundedDegrees, ParseAngle through RadiansFromDegrees.
 */
#include "TAV/Design/AngleProperty.h"

#include "TAV/Core/Text.h"

#include <cmath>

namespace {
constexpr float PI = 3.1415927f;
}

float RoundedDegrees(float fRadians)
{
    const float fDegrees = fRadians * 180.0f / PI;
    // Adding a half before the floor rounds to the nearest thousandth, ties upward: 12.3456
    // becomes 12346 thousandths, then 12.346.
    return std::floor(fDegrees * 1000.0f + 0.5f) * 0.001f;
}

char* FormatAngle(float fRadians, std::span<char> buffer)
{
    return PrintInto(buffer, "%g", static_cast<double>(RoundedDegrees(fRadians)));
}

float RadiansFromDegrees(float fDegrees) { return fDegrees * PI / 180.0f; }

bool ParseAngle(const char* pText, float& rRadians, const char** ppEnd)
{
    float fDegrees = 0.0f;
    if (!ScanReal(pText, fDegrees, ppEnd))
        return false;
    rRadians = RadiansFromDegrees(fDegrees);
    return true;
}
