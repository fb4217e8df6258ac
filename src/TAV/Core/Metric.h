#pragma once
// Quantities written with metric unit symbols ("1.5m", "20cm", "3km"), in three families:
// lengths in metres, speeds in kilometres per hour and masses in kilograms.
//
// Parse: optional white space, a number, optional white space and at most two letters of a unit
// symbol (compared case-sensitively: "Mm" is mega, "mm" milli). The value is in the base unit;
// a symbol that the family does not hold leaves the value unscaled and the end before it. The
// value is 0 when no number reads; the end parameter may be NULL. The float forms also refuse a
// value beyond the range of a float.
//
// Format: writes the format with the value in the unit that suits its size and the unit's
// symbol as arguments ("%g%s" gives "2.5dm"); answers the position after the text.
#include <span>

constexpr float KMH_TO_MS = 0.278f;
constexpr float MS_TO_KMH = 3.6f;

bool ParseMetricLength(const char* pString, double& rValue, const char** ppEnd);
bool ParseMetricLength(const char* pString, float& rValue, const char** ppEnd);
char* FormatMetricLength(double fValue, std::span<char> buffer, const char* pFormat);
char* FormatMetricLength(float fValue, std::span<char> buffer, const char* pFormat);

bool ParseMetricSpeed(const char* pString, double& rValue, const char** ppEnd);
bool ParseMetricSpeed(const char* pString, float& rValue, const char** ppEnd);
char* FormatMetricSpeed(double fValue, std::span<char> buffer, const char* pFormat);
char* FormatMetricSpeed(float fValue, std::span<char> buffer, const char* pFormat);

bool ParseMetricMass(const char* pString, double& rValue, const char** ppEnd);
bool ParseMetricMass(const char* pString, float& rValue, const char** ppEnd);
char* FormatMetricMass(double fValue, std::span<char> buffer, const char* pFormat);
char* FormatMetricMass(float fValue, std::span<char> buffer, const char* pFormat);
