/*
 * Reads and writes numbers with metric unit symbols, driven by one constant table per family of
 * quantity. Parsing scans the number, looks up the letters after it by symbol and scales the value
 * to the base unit. Formatting goes the other way: the value's decimal magnitude, clamped to the
 * table's range, selects the unit, and the value is scaled out of the base unit. The public
 * functions just bind a table to these shared routines, and the tables are constant, so calls
 * share no changing state.
 */
#include "TAV/Core/Metric.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/Text.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// A value whose decimal magnitude is m_nMagnitude is written in the unit 10^m_nExponent of the
// base unit, under m_pSymbol.
struct TMetricUnit {
    // The floor of log10 of the absolute value: 2 stands for 100 up to just under 1000.
    int32_t m_nMagnitude;
    int32_t m_nExponent;
    const char* m_pSymbol;
};

// The units end with an entry whose symbol is NULL; the base unit's entries come first.
struct TMetricTable {
    // Also gives the finest step, to which the formatter rounds before it picks a unit: -6 means
    // 0.000001 of the base unit.
    int32_t m_nMinMagnitude;
    int32_t m_nMaxMagnitude;
    const TMetricUnit* m_pUnits;
};

constexpr TMetricUnit s_LengthUnits[] = {
    {0, 0, "m"},    {1, 0, "m"},    {2, 0, "m"},   {-6, -6, "um"}, {-5, -6, "um"}, {-4, -6, "um"},
    {-3, -3, "mm"}, {-2, -2, "cm"}, {-1, -1, "dm"}, {3, 3, "km"},   {4, 3, "km"},   {5, 3, "km"},
    {6, 6, "Mm"},   {0, 0, nullptr},
};
constexpr TMetricTable s_Length = {-6, 6, s_LengthUnits};

// The base unit already carries a kilo, so m/h has exponent -3: 0.5 km/h has magnitude -1 and is
// written as 500 m/h.
constexpr TMetricUnit s_SpeedUnits[] = {
    {0, 0, "km/h"},   {1, 0, "km/h"},   {2, 0, "km/h"},   {-9, -9, "um/h"}, {-8, -9, "um/h"},
    {-7, -9, "um/h"}, {-6, -6, "mm/h"}, {-5, -6, "mm/h"}, {-4, -6, "mm/h"}, {-3, -3, "m/h"},
    {-2, -3, "m/h"},  {-1, -3, "m/h"},  {3, 3, "Mm/h"},   {0, 0, nullptr},
};
constexpr TMetricTable s_Speed = {-9, 3, s_SpeedUnits};

// Tons serve up to the top magnitude, so 2000000 kg, magnitude 6, becomes 2000 ton.
constexpr TMetricUnit s_MassUnits[] = {
    {0, 0, "kg"},   {1, 0, "kg"},  {2, 0, "kg"},  {-6, -6, "mg"}, {-5, -6, "mg"},
    {-4, -6, "mg"}, {-3, -3, "g"}, {-2, -3, "g"}, {-1, -3, "g"},  {3, 3, "ton"},
    {4, 3, "ton"},  {5, 3, "ton"}, {6, 3, "ton"}, {0, 0, nullptr},
};
constexpr TMetricTable s_Mass = {-6, 6, s_MassUnits};

constexpr const TMetricUnit* FindUnitByMagnitude(const TMetricTable& table, int32_t nMagnitude)
{
    for (const TMetricUnit* pUnit = table.m_pUnits; pUnit->m_pSymbol != nullptr; ++pUnit)
        if (pUnit->m_nMagnitude == nMagnitude)
            return pUnit;
    return nullptr;
}

// The formatter clamps every magnitude into the family's range and relies on a unit for each.
constexpr bool CoversItsRange(const TMetricTable& table)
{
    for (int32_t nMagnitude = table.m_nMinMagnitude; nMagnitude <= table.m_nMaxMagnitude; ++nMagnitude)
        if (FindUnitByMagnitude(table, nMagnitude) == nullptr)
            return false;
    return true;
}
// A gap in a table stops the build here; at run time it would be a NULL unit that FormatMetric
// dereferences.
static_assert(CoversItsRange(s_Length) && CoversItsRange(s_Speed) && CoversItsRange(s_Mass));

// The first match is enough, as entries that share a symbol also share its exponent.
const TMetricUnit* FindUnitBySymbol(const TMetricTable& table, const char* pSymbol)
{
    for (const TMetricUnit* pUnit = table.m_pUnits; pUnit->m_pSymbol != nullptr; ++pUnit)
        if (std::strcmp(pUnit->m_pSymbol, pSymbol) == 0)
            return pUnit;
    return nullptr;
}

// Divides for negative powers: 10^-n is not exact in binary, 10^n is (up to 10^22).
double ScaleByPowerOf10(double fValue, int32_t nPower)
{
    double fPower = 1.0;
    for (int32_t i = 0; i < (nPower < 0 ? -nPower : nPower); ++i)
        fPower *= 10.0;
    return nPower < 0 ? fValue / fPower : fValue * fPower;
}

bool ParseMetric(const TMetricTable& table, const char* pString, double& rValue, const char** ppEnd)
{
    if (!TAV_ASSERT(pString != NULL))
        return false;
    rValue = 0.0;
    const char* pChar = nullptr;
    if (!ScanDouble(SkipBlanks(pString), rValue, &pChar))
        return false;
    pChar = SkipBlanks(pChar);

    // Zero-filled and one char longer than the loop can write, so the symbol is always terminated.
    char sSymbol[3] = {};
    size_t nLetters = 0;
    while (nLetters < 2 && IsLetter(pChar[nLetters])) {
        sSymbol[nLetters] = pChar[nLetters];
        ++nLetters;
    }
    // Letters that match no symbol are left unread: "5 apples" gives 5, with the end at the "a".
    if (const TMetricUnit* pUnit = FindUnitBySymbol(table, sSymbol)) {
        const double fScaled = ScaleByPowerOf10(rValue, pUnit->m_nExponent);
        // Scaling up can overflow a double; the infinity is refused and the output set back to 0.
        if (!std::isfinite(fScaled)) {
            rValue = 0.0;
            return false;
        }
        rValue = fScaled;
        pChar += nLetters;
    }
    if (ppEnd != nullptr)
        *ppEnd = pChar;
    return true;
}

// Reads as a double first, so that the range check sees the scaled value. The caller's end is
// written only when the value also fits a float.
bool ParseMetric(const TMetricTable& table, const char* pString, float& rValue, const char** ppEnd)
{
    double fValue = 0.0;
    const char* pEnd = nullptr;
    const bool bRead = ParseMetric(table, pString, fValue, &pEnd) && FitsFloat(fValue);
    rValue = bRead ? static_cast<float>(fValue) : 0.0f;
    if (bRead && ppEnd != nullptr)
        *ppEnd = pEnd;
    return bRead;
}

// The format must take a double and then a string. 0.25 m has a log10 of about -0.6, so magnitude
// -1, the unit dm and the printed value 2.5. 0.9999999 m rounds to 1 and so is written in m, not
// dm.
char* FormatMetric(const TMetricTable& table, double fValue, std::span<char> buffer, const char* pFormat)
{
    // The unit follows the size of the value rounded to the family's finest step; the text
    // itself shows the value unrounded.
    const double fRounded =
        ScaleByPowerOf10(std::floor(ScaleByPowerOf10(fValue, -table.m_nMinMagnitude) + 0.5), table.m_nMinMagnitude);
    // Zero gives minus infinity here. The negated comparison sends that, and a NaN, to the
    // smallest magnitude, and an infinite value goes to the largest, so the cast sees only numbers
    // within the range.
    const double fMagnitude = std::floor(std::log10(std::fabs(fRounded)));
    const int32_t nMagnitude = !(fMagnitude >= table.m_nMinMagnitude) ? table.m_nMinMagnitude
                               : fMagnitude > table.m_nMaxMagnitude   ? table.m_nMaxMagnitude
                                                                      : static_cast<int32_t>(fMagnitude);
    const TMetricUnit* pUnit = FindUnitByMagnitude(table, nMagnitude);
    return PrintInto(buffer, pFormat, ScaleByPowerOf10(fValue, -pUnit->m_nExponent), pUnit->m_pSymbol);
}

} // namespace

bool ParseMetricLength(const char* pString, double& rValue, const char** ppEnd) { return ParseMetric(s_Length, pString, rValue, ppEnd); }
bool ParseMetricLength(const char* pString, float& rValue, const char** ppEnd) { return ParseMetric(s_Length, pString, rValue, ppEnd); }
char* FormatMetricLength(double fValue, std::span<char> buffer, const char* pFormat) { return FormatMetric(s_Length, fValue, buffer, pFormat); }
// Widening a float to double is exact, so the double formatter serves both.
char* FormatMetricLength(float fValue, std::span<char> buffer, const char* pFormat) { return FormatMetric(s_Length, fValue, buffer, pFormat); }

bool ParseMetricSpeed(const char* pString, double& rValue, const char** ppEnd) { return ParseMetric(s_Speed, pString, rValue, ppEnd); }
bool ParseMetricSpeed(const char* pString, float& rValue, const char** ppEnd) { return ParseMetric(s_Speed, pString, rValue, ppEnd); }
char* FormatMetricSpeed(double fValue, std::span<char> buffer, const char* pFormat) { return FormatMetric(s_Speed, fValue, buffer, pFormat); }
char* FormatMetricSpeed(float fValue, std::span<char> buffer, const char* pFormat) { return FormatMetric(s_Speed, fValue, buffer, pFormat); }

bool ParseMetricMass(const char* pString, double& rValue, const char** ppEnd) { return ParseMetric(s_Mass, pString, rValue, ppEnd); }
bool ParseMetricMass(const char* pString, float& rValue, const char** ppEnd) { return ParseMetric(s_Mass, pString, rValue, ppEnd); }
char* FormatMetricMass(double fValue, std::span<char> buffer, const char* pFormat) { return FormatMetric(s_Mass, fValue, buffer, pFormat); }
char* FormatMetricMass(float fValue, std::span<char> buffer, const char* pFormat) { return FormatMetric(s_Mass, fValue, buffer, pFormat); }
