/*
 * Tests and converts one word at a time with the C library's strtod and strtof.
 */
#include "SourceNumber.h"

#include <cmath>
#include <cstdlib>
#include <limits>

bool IsSourceNumber(const std::string& sWord)
{
    char* pEnd = nullptr;
    std::strtod(sWord.c_str(), &pEnd);
    // For an empty word strtod also stops at the terminator, so emptiness needs its own test.
    return !sWord.empty() && *pEnd == '\0';
}

std::string SourceNumberFault(const std::string& sKeyword, const std::string& sWord)
{
    const std::string sQuoted = "\"" + sKeyword + "\": \"" + sWord + "\"";
    if (!IsSourceNumber(sWord))
        return sQuoted + " is not a number";
    // Read as a double so that "1e39" stays finite and reaches the range test below.
    const double dValue = std::strtod(sWord.c_str(), nullptr);
    if (!std::isfinite(dValue))
        return sQuoted + " is not a finite number";
    if (std::fabs(dValue) > std::numeric_limits<float>::max())
        return sQuoted + " is beyond the largest number a model holds (3.4e38)";
    return {};
}

float SourceNumber(const std::string& sWord) { return std::strtof(sWord.c_str(), nullptr); }
