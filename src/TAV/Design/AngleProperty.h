#pragma once
// Angle property texts: the value is in radians, the text in degrees, written "%g" rounded to a
// thousandth of a degree.
#include <span>

char* FormatAngle(float fRadians, std::span<char> buffer);
bool ParseAngle(const char* pText, float& rRadians, const char** ppEnd);

// The degrees that an angle's text shows, in single precision as written.
float RoundedDegrees(float fRadians);
// The radians of an angle written in degrees, exactly as its text reads.
float RadiansFromDegrees(float fDegrees);
