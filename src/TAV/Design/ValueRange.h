#pragma once
// The values that a class can use for a number property (a count, a pool size, a size, a time,
// a field of view), declared once beside the property in the class's table:
//
//     TAV_RANGED_PROPERTY(ANGLE, "FOV", AboveBelow(0, DegreesAsRadians(180)), GetFOV, SetFOV);
//
// A value outside it is refused where a package gives it and where the debug menu sets it, with
// one line that names the instance, the property and the range; the property keeps the value it
// has (at load, its default). The bounds are in the units the member holds (radians for an
// angle) and are written as the property's type writes its values (degrees).
#include "TAV/Design/PropertyType.h"

#include <limits>
#include <span>

struct TValueRange {
    double m_fLeast = -std::numeric_limits<double>::infinity();
    double m_fMost = std::numeric_limits<double>::infinity();
    // Whether a bound is itself a value of the range.
    bool m_bLeastHeld = true;
    bool m_bMostHeld = true;

    // Never for a value that is not a number.
    bool Holds(double fValue) const;
    // "at least 1", "above 0", "from 1 to 262144", "above 0 and below 180".
    void Describe(EPropertyType eType, std::span<char> buffer) const;
};

constexpr TValueRange AtLeast(double fLeast) { return {fLeast, std::numeric_limits<double>::infinity(), true, true}; }
constexpr TValueRange Above(double fLeast) { return {fLeast, std::numeric_limits<double>::infinity(), false, true}; }
constexpr TValueRange FromTo(double fLeast, double fMost) { return {fLeast, fMost, true, true}; }
constexpr TValueRange AboveUpTo(double fLeast, double fMost) { return {fLeast, fMost, false, true}; }
constexpr TValueRange AboveBelow(double fLeast, double fMost) { return {fLeast, fMost, false, false}; }

constexpr double DegreesAsRadians(double fDegrees) { return fDegrees * 3.14159265358979323846 / 180.0; }

// Whether a property of the type can declare a range: the numbers.
constexpr bool IsRangedType(EPropertyType eType)
{
    return eType == PROPERTY_INTEGER || eType == PROPERTY_UNSIGNED || eType == PROPERTY_REAL || eType == PROPERTY_TIME ||
           eType == PROPERTY_ANGLE || eType == PROPERTY_LENGTH;
}

// A number of a ranged type as the type writes its values (an angle held in radians in degrees).
void FormatNumber(EPropertyType eType, double fValue, std::span<char> buffer);

// The refusal of the text of a value outside the range of a property of the type, "<text> is out
// of range: it must be <range>; it stays <kept>", into the buffer.
void FormatOutOfRange(const TValueRange& range, EPropertyType eType, const char* pText, const char* pKept,
                      std::span<char> buffer);
