#include "TAV/Core/Text.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/Assert.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsIdentifierChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Skips white space and the leading zeros of a decimal number, but keeps the last zero when no
// decimal digit follows the run, so that "0", "00" and "0x1F" still read from their zero.
const char* SkipLeadingZeros(const char* pText)
{
    const char* pChar = SkipBlanks(pText);
    if (*pChar != '0')
        return pChar;
    while (*pChar == '0')
        ++pChar;
    if (!IsDigit(*pChar))
        --pChar;
    return pChar;
}

// The standard conversion, refusing a text without a number, a range error and the infinities
// and NaNs that the conversion also accepts: none of them is a value a data file can mean.
bool ConvertDouble(const char* pText, double& rValue, const char*& rpStop)
{
    char* pStop = nullptr;
    errno = 0;
    const double fValue = std::strtod(pText, &pStop);
    if (pStop == pText || errno == ERANGE || !std::isfinite(fValue))
        return false;
    rValue = fValue;
    rpStop = pStop;
    return true;
}

// Copies nLength characters and a NUL, cutting the copy to fit; false when it was cut.
bool CopyToBuffer(const char* pText, size_t nLength, std::span<char> buffer)
{
    if (buffer.empty())
        return false;
    const size_t nCopied = nLength < buffer.size() ? nLength : buffer.size() - 1;
    std::memcpy(buffer.data(), pText, nCopied);
    buffer[nCopied] = '\0';
    return nCopied == nLength;
}

} // namespace

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool FitsFloat(double fValue)
{
    const double fMagnitude = std::fabs(fValue);
    return fValue == 0.0 || (fMagnitude >= FLT_MIN && fMagnitude <= FLT_MAX);
}

char* PrintInto(std::span<char> buffer, const char* pFormat, ...)
{
    if (buffer.empty())
        return buffer.data();
    va_list args;
    va_start(args, pFormat);
    const int nLength = rwvsprintf(buffer.data(), buffer.size(), pFormat, args);
    va_end(args);
    // A cut text ends at the last character of the buffer; a failed format leaves it empty.
    if (nLength < 0) {
        buffer[0] = '\0';
        return buffer.data();
    }
    return buffer.data() + std::min(static_cast<size_t>(nLength), buffer.size() - 1);
}

std::span<char> RemainingAfter(std::span<char> buffer, const char* pEnd)
{
    return buffer.subspan(static_cast<size_t>(pEnd - buffer.data()));
}

const char* SkipBlanks(const char* pText)
{
    while (IsBlank(*pText))
        ++pText;
    return pText;
}

std::string_view TrimBlanks(std::string_view sText)
{
    while (!sText.empty() && IsBlank(sText.front()))
        sText.remove_prefix(1);
    while (!sText.empty() && IsBlank(sText.back()))
        sText.remove_suffix(1);
    return sText;
}

bool ScanInteger(const char* pText, int32_t& rValue, const char** ppEnd, int nBase)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    const char* pNumber = SkipLeadingZeros(pText);
    char* pStop = nullptr;
    errno = 0;
    const long nValue = std::strtol(pNumber, &pStop, nBase);
    // The conversion is 64 bits wide here; the value must fit 32 and is stored clamped, as a
    // 32-bit conversion would have stored it.
    const bool bInRange = errno != ERANGE && nValue >= INT32_MIN && nValue <= INT32_MAX;
    rValue = static_cast<int32_t>(nValue < INT32_MIN ? INT32_MIN : nValue > INT32_MAX ? INT32_MAX : nValue);
    if (pStop == pNumber || !bInRange)
        return false;
    *ppEnd = pStop;
    return true;
}

bool ScanUnsigned(const char* pText, uint32_t& rValue, const char** ppEnd, int nBase)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    const char* pNumber = SkipLeadingZeros(pText);
    const bool bNegative = *pNumber == '-';
    char* pStop = nullptr;
    errno = 0;
    const unsigned long long nValue = std::strtoull(pNumber, &pStop, nBase);
    // The conversion negates a negative text's magnitude; it must fit 32 bits either way.
    const unsigned long long nMagnitude = bNegative ? 0ull - nValue : nValue;
    const bool bInRange = errno != ERANGE && nMagnitude <= UINT32_MAX;
    rValue = bInRange ? static_cast<uint32_t>(nValue) : UINT32_MAX;
    if (pStop == pNumber || !bInRange)
        return false;
    // Every negative number is refused, not only those that wrap above 0x7FFFFFFF; "-0" is 0.
    if (bNegative && nMagnitude != 0) {
        *ppEnd = pText;
        return false;
    }
    *ppEnd = pStop;
    return true;
}

bool ScanReal(const char* pText, float& rValue, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    double fValue = 0.0;
    const char* pStop = nullptr;
    if (!ConvertDouble(pText, fValue, pStop))
        return false;
    if (!FitsFloat(fValue)) {
        *ppEnd = pText;
        return false;
    }
    rValue = static_cast<float>(fValue);
    *ppEnd = pStop;
    return true;
}

bool ScanDouble(const char* pText, double& rValue, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    const char* pStop = nullptr;
    if (!ConvertDouble(pText, rValue, pStop))
        return false;
    *ppEnd = pStop;
    return true;
}

bool ScanBoolean(const char* pText, bool& rValue, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    static constexpr struct {
        const char* pWord;
        bool bValue;
    } s_Words[] = {{"true", true}, {"yes", true}, {"1", true}, {"false", false}, {"no", false}, {"0", false}};

    const char* pWord = SkipBlanks(pText);
    for (const auto& word : s_Words) {
        // The word must be the whole rest of the text: nothing may follow it, not even a blank.
        if (EqualsIgnoringCase(pWord, word.pWord)) {
            rValue = word.bValue;
            *ppEnd = pWord + std::strlen(pWord);
            return true;
        }
    }
    *ppEnd = pWord;
    return false;
}

bool ScanIdentifier(const char* pText, std::span<char> buffer, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    if (!IsLetter(*pText) && *pText != '_')
        return false;
    size_t nLength = 1;
    while (IsIdentifierChar(pText[nLength]))
        ++nLength;
    if (!CopyToBuffer(pText, nLength, buffer))
        return false;
    *ppEnd = pText + nLength;
    return true;
}

bool ScanItem(const char* pText, std::span<char> buffer, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    const char* pItem = SkipBlanks(pText);
    const char* pStop = std::strchr(pItem, ';');
    if (pStop == nullptr)
        pStop = pItem + std::strlen(pItem);
    const char* pLast = pStop;
    while (pLast > pItem && IsBlank(pLast[-1]))
        --pLast;
    if (!CopyToBuffer(pItem, static_cast<size_t>(pLast - pItem), buffer))
        return false;
    *ppEnd = pStop;
    return true;
}

bool EqualsIgnoringCase(const char* pText, const char* pOther) { return rwstricmp(pText, pOther) == 0; }

std::string LowerCaseAscii(std::string_view sText)
{
    std::string sLower(sText);
    for (char& c : sLower)
        c = ToLowerAscii(c);
    return sLower;
}

bool MatchPrefix(const char* pText, const char* pWord, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    size_t nLength = 0;
    for (; pWord[nLength] != '\0'; ++nLength)
        if (ToLowerAscii(pText[nLength]) != ToLowerAscii(pWord[nLength]))
            return false;
    *ppEnd = pText + nLength;
    return true;
}

bool MatchKeyword(const char* pText, const char* pWord, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    const char* pStop = nullptr;
    if (!MatchPrefix(pText, pWord, &pStop) || IsIdentifierChar(*pStop))
        return false;
    *ppEnd = pStop;
    return true;
}

bool MatchNull(const char* pText, const char** ppEnd) { return MatchKeyword(pText, "NULL", ppEnd); }

bool MatchSeparator(const char* pText, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    const char* pSeparator = SkipBlanks(pText);
    if (*pSeparator != ';')
        return false;
    *ppEnd = SkipBlanks(pSeparator + 1);
    return true;
}
