#include "ValueComparison.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/Metric.h"
#include "TAV/Core/Text.h"
#include "TAV/Design/MatrixProperty.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Half a unit of the sixth significant digit: what "%g" leaves of a value.
constexpr double SAVED_PRECISION = 5e-6;
// What the rows of a transform keep of a zero through its angles' sines and cosines.
constexpr double TRANSFORM_ZERO = 1e-5;
// The words that a transform's text begins with.
constexpr const char* TRANSFORM_WORDS[] = {"identity", "pos", "rot", "scale", "right", "up", "at", "len"};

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

bool IsTransformText(std::string_view sText)
{
    const std::vector<std::string> words = WordsOf(sText);
    return !words.empty() && std::any_of(std::begin(TRANSFORM_WORDS), std::end(TRANSFORM_WORDS),
                                         [&words](const char* p) { return words[0] == p; });
}

// A transform read as the game reads it, whole.
bool ReadTransform(std::string_view sText, RwMatrix& matrix)
{
    const std::string sCopy(sText);
    const char* pEnd = nullptr;
    return ParseMatrix(sCopy.c_str(), matrix, &pEnd) && *SkipBlanks(pEnd) == '\0';
}

bool SameTransform(const RwMatrix& matrix, const RwMatrix& other)
{
    const RwV3d* aRows[] = {&matrix.right, &matrix.up, &matrix.at, &matrix.pos};
    const RwV3d* aOtherRows[] = {&other.right, &other.up, &other.at, &other.pos};
    for (size_t i = 0; i < std::size(aRows); ++i)
        for (const auto pComponent : {&RwV3d::x, &RwV3d::y, &RwV3d::z}) {
            const double fValue = aRows[i]->*pComponent;
            const double fOther = aOtherRows[i]->*pComponent;
            if (std::fabs(fValue - fOther) > SAVED_PRECISION * std::max(std::fabs(fValue), std::fabs(fOther)) + TRANSFORM_ZERO)
                return false;
        }
    return true;
}

} // namespace

bool SameValue(std::string_view sText, std::string_view sOther)
{
    // A transform in its other forms: "identity", or "rot 0 0 0" written or left out.
    RwMatrix matrix;
    RwMatrix otherMatrix;
    if (IsTransformText(sText) && IsTransformText(sOther) && ReadTransform(sText, matrix) && ReadTransform(sOther, otherMatrix))
        return SameTransform(matrix, otherMatrix);
    const std::vector<std::string> words = WordsOf(sText);
    const std::vector<std::string> otherWords = WordsOf(sOther);
    return std::equal(words.begin(), words.end(), otherWords.begin(), otherWords.end(), SameWord);
}
