/*
 * Tests a number against a range and puts the range into words for the message about a refused
 * value. FormatOutOfRange asks Describe for the wording, and Describe writes each bound through
 * FormatNumber, which uses the text format of the property's own type. Holds and Describe read the
 * same bounds and held flags, so the wording matches the test.
 */
#include "TAV/Design/ValueRange.h"

#include "TAV/Core/Text.h"
#include "TAV/Design/AngleProperty.h"
#include "TAV/Design/IntegerProperty.h"
#include "TAV/Design/LengthProperty.h"
#include "TAV/Design/RealProperty.h"
#include "TAV/Design/UnsignedProperty.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Whether the integer type holds the value: an open bound (infinity) it never does, and
// converting a value that it does not hold is undefined.
template <class TInteger>
bool IntegerHolds(double fValue)
{
    // A double represents both limits of a 32-bit integer exactly, so no rounding lets a value
    // just outside through; NaN fails too.
    return fValue >= static_cast<double>(std::numeric_limits<TInteger>::min()) &&
           fValue <= static_cast<double>(std::numeric_limits<TInteger>::max());
}

} // namespace

void FormatNumber(EPropertyType eType, double fValue, std::span<char> buffer)
{
    // Nothing needs no unit ("0um" is what a length would say).
    if (fValue == 0.0) {
        PrintInto(buffer, "0");
        return;
    }
    switch (eType) {
    case PROPERTY_INTEGER:
        // A bound that the type cannot hold, such as 4294967295 for a signed integer, leaves the
        // switch and is written as a real.
        if (IntegerHolds<int32_t>(fValue)) {
            FormatInteger(static_cast<int32_t>(fValue), buffer);
            return;
        }
        break;
    case PROPERTY_UNSIGNED:
        if (IntegerHolds<uint32_t>(fValue)) {
            FormatUnsigned(static_cast<uint32_t>(fValue), buffer);
            return;
        }
        break;
    case PROPERTY_ANGLE:
        FormatAngle(static_cast<float>(fValue), buffer);
        return;
    case PROPERTY_LENGTH:
        FormatLength(static_cast<float>(fValue), buffer);
        return;
    default:
        break;
    }
    FormatReal(static_cast<float>(fValue), buffer);
}

bool TValueRange::Holds(double fValue) const
{
    // A bound that is not held is itself refused: above 0 and at most 1, 0 fails while 1 passes.
    // NaN fails every comparison.
    const bool bAboveLeast = m_bLeastHeld ? fValue >= m_fLeast : fValue > m_fLeast;
    const bool bBelowMost = m_bMostHeld ? fValue <= m_fMost : fValue < m_fMost;
    return bAboveLeast && bBelowMost;
}

void TValueRange::Describe(EPropertyType eType, std::span<char> buffer) const
{
    char sLeast[64];
    char sMost[64];
    FormatNumber(eType, m_fLeast, sLeast);
    FormatNumber(eType, m_fMost, sMost);
    const char* pLeastWord = m_bLeastHeld ? "at least" : "above";
    // An infinite upper bound is left out, giving "at least 1" rather than a range up to infinity.
    if (std::isinf(m_fMost))
        PrintInto(buffer, "%s %s", pLeastWord, sLeast);
    else if (m_bLeastHeld && m_bMostHeld)
        PrintInto(buffer, "from %s to %s", sLeast, sMost);
    else
        PrintInto(buffer, "%s %s and %s %s", pLeastWord, sLeast, m_bMostHeld ? "at most" : "below", sMost);
}

void FormatOutOfRange(const TValueRange& range, EPropertyType eType, const char* pText, const char* pKept,
                      std::span<char> buffer)
{
    // Large enough for the longest description: two bounds of 63 characters with their words come
    // to 146.
    char sRange[160];
    range.Describe(eType, sRange);
    PrintInto(buffer, "%s is out of range: it must be %s; it stays %s", pText, sRange, pKept);
}
