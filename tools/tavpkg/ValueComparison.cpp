#include "ValueComparison.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/Metric.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Half a unit of the sixth significant digit: what "%g" leaves of a value.
constexpr double SAVED_PRECISION = 5e-6;

std::vector<std::string> WordsOf(std::string_view sText)
{
    std::vector<std::string> words;
    std::string sWord;
    for (const char c : sText) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!sWord.empty())
                words.push_back(std::move(sWord));
            sWord.clear();
        } else {
            sWord += c;
        }
    }
    if (!sWord.empty())
        words.push_back(std::move(sWord));
    return words;
}

// A number, with a length unit or a per cent sign after it, read whole.
bool ReadNumber(const std::string& sWord, double& fValue)
{
    const char* pEnd = nullptr;
    if (!ParseMetricLength(sWord.c_str(), fValue, &pEnd) || pEnd == sWord.c_str())
        return false;
    return *pEnd == '\0' || (pEnd[0] == '%' && pEnd[1] == '\0');
}

bool SameWord(const std::string& sWord, const std::string& sOther)
{
    double fValue = 0;
    double fOther = 0;
    if (ReadNumber(sWord, fValue) && ReadNumber(sOther, fOther))
        return std::fabs(fValue - fOther) <= SAVED_PRECISION * std::max(std::fabs(fValue), std::fabs(fOther));
    return rwstricmp(sWord.c_str(), sOther.c_str()) == 0;
}

} // namespace

bool SameValue(std::string_view sText, std::string_view sOther)
{
    const std::vector<std::string> words = WordsOf(sText);
    const std::vector<std::string> otherWords = WordsOf(sOther);
    return std::equal(words.begin(), words.end(), otherWords.begin(), otherWords.end(), SameWord);
}
