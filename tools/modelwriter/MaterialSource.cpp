/*
 * Turns one statement of an MTL material into values in a MaterialSource, or into a message saying
 * what is wrong with it. ReadMaterialStatement picks a reader by the first word: colours and
 * single values come from the split words, while maps go back to the raw line, because a file name
 * may hold spaces. The readers return an empty string for success, and values are stored after
 * that test, so a faulty statement leaves the material as it was.
 */
#include "MaterialSource.h"

#include "SourceNumber.h"

#include <set>

namespace {

// Ka, Ke and Tf are checked like the other two, but ReadMaterialStatement stores just Kd and Ks.
const std::set<std::string>& ColourKeywords()
{
    static const std::set<std::string> keywords = {"Ka", "Kd", "Ks", "Ke", "Tf"};
    return keywords;
}

const std::set<std::string>& ValueKeywords()
{
    static const std::set<std::string> keywords = {"Ns", "Ni", "d", "Tr", "illum"};
    return keywords;
}

// The prefix also takes in map statements that have no field in MaterialSource, such as "map_d",
// so their options and file name are still checked. Case counts: "Map_Kd" does not match.
bool IsMapKeyword(const std::string& sKeyword)
{
    return sKeyword.starts_with("map_") || sKeyword == "bump" || sKeyword == "norm";
}

// "r g b", or one value for all three.
std::string ReadColour(const std::vector<std::string>& tokens, SourceColour& colour)
{
    const size_t nCount = tokens.size() - 1;
    if (nCount != 1 && nCount != 3)
        return "\"" + tokens[0] + "\" needs 1 or 3 numbers, not " + std::to_string(nCount);
    for (size_t i = 1; i < tokens.size(); ++i)
        if (std::string sFault = SourceNumberFault(tokens[0], tokens[i]); !sFault.empty())
            return sFault;
    // With one number the index stays at 1, so "Kd 0.5" gives 0.5 in all three channels; with
    // three, channel 0 takes word 1, as word 0 is the keyword.
    for (size_t i = 0; i < 3; ++i)
        colour[i] = SourceNumber(tokens[nCount == 1 ? 1 : i + 1]);
    return {};
}

std::string ReadValue(const std::vector<std::string>& tokens, float& fValue)
{
    if (tokens.size() != 2)
        return "\"" + tokens[0] + "\" needs 1 number, not " + std::to_string(tokens.size() - 1);
    if (std::string sFault = SourceNumberFault(tokens[0], tokens[1]); !sFault.empty())
        return sFault;
    fValue = SourceNumber(tokens[1]);
    return {};
}

// A map option and how many values it takes: the first nLeast always, then numbers up to nMost.
struct MapOption {
    const char* pName;
    size_t nLeast;
    size_t nMost;
    // Whether the first nLeast values must be numbers too; false for "-clamp on", where any word
    // will do.
    bool bNumbers;
};

constexpr MapOption MAP_OPTIONS[] = {
    {"-blendu", 1, 1, false}, {"-blendv", 1, 1, false}, {"-cc", 1, 1, false},   {"-clamp", 1, 1, false},
    {"-imfchan", 1, 1, false}, {"-type", 1, 1, false},  {"-boost", 1, 1, true}, {"-bm", 1, 1, true},
    {"-texres", 1, 1, true},  {"-mm", 1, 2, true},     {"-o", 1, 3, true},     {"-s", 1, 3, true},
    {"-t", 1, 3, true},
};

// The map statement's file name: the rest of the line after the keyword and the options.
std::string ReadMapFile(const std::string& sLine, const std::string& sKeyword, std::string& sFile)
{
    size_t nAt = sLine.find(sKeyword) + sKeyword.size();
    // Returns the word at or after nAt and leaves nAt on its first character; the caller adds the
    // word's length once it accepts the word. At the end of the line the result is empty and nAt
    // is the line's length.
    const auto NextWord = [&sLine, &nAt]() {
        nAt = sLine.find_first_not_of(" \t", nAt);
        if (nAt == std::string::npos) {
            nAt = sLine.size();
            return std::string();
        }
        return sLine.substr(nAt, sLine.find_first_of(" \t", nAt) - nAt);
    };
    for (std::string sWord = NextWord(); sWord.starts_with('-'); sWord = NextWord()) {
        const MapOption* pOption = nullptr;
        for (const MapOption& option : MAP_OPTIONS)
            if (sWord == option.pName)
                pOption = &option;
        if (pOption == nullptr)
            return "\"" + sKeyword + "\": unknown option \"" + sWord + "\"";
        nAt += sWord.size();
        for (size_t nValue = 0; nValue < pOption->nMost; ++nValue) {
            const std::string sValue = NextWord();
            const bool bNumber = IsSourceNumber(sValue);
            // An optional value that is not a number ends the option with nAt still on that word.
            // In "-s 2 2 wood.png" the third value is wood.png, so the outer loop reads it again
            // and stops at the file name. In "-o -1 wood.png" the -1 is taken here as a value, so
            // it is not mistaken for an option.
            if (nValue >= pOption->nLeast && !bNumber)
                break;
            if (sValue.empty() || (pOption->bNumbers && !bNumber))
                return "\"" + sKeyword + "\": \"" + sWord + "\" needs a number" +
                       (sValue.empty() ? std::string() : ", not \"" + sValue + "\"");
            nAt += sValue.size();
        }
    }
    sFile = nAt < sLine.size() ? sLine.substr(nAt, sLine.find_last_not_of(" \t") + 1 - nAt) : std::string();
    if (sFile.empty())
        return "\"" + sKeyword + "\" needs a file name";
    return {};
}

} // namespace

bool IsMaterialStatement(const std::string& sKeyword)
{
    return ColourKeywords().contains(sKeyword) || ValueKeywords().contains(sKeyword) || IsMapKeyword(sKeyword);
}

std::string ReadMaterialStatement(const std::string& sLine, const std::vector<std::string>& tokens,
                                  const SourceLine& where, MaterialSource& material)
{
    const std::string& sKeyword = tokens[0];
    if (ColourKeywords().contains(sKeyword)) {
        SourceColour colour{};
        if (std::string sMessage = ReadColour(tokens, colour); !sMessage.empty())
            return sMessage;
        if (sKeyword == "Kd") {
            material.diffuse = colour;
            material.diffuseWhere = where;
        } else if (sKeyword == "Ks") {
            material.specular = colour;
        }
        return {};
    }
    if (ValueKeywords().contains(sKeyword)) {
        float fValue = 0.0f;
        if (std::string sMessage = ReadValue(tokens, fValue); !sMessage.empty())
            return sMessage;
        if (sKeyword == "Ns") {
            material.fShininess = fValue;
        } else if (sKeyword == "d") {
            material.dissolve = fValue;
        } else if (sKeyword == "Tr") {
            material.transparency = fValue;
            material.transparencyWhere = where;
        }
        return {};
    }
    if (!IsMapKeyword(sKeyword))
        return {};
    std::string sFile;
    if (std::string sMessage = ReadMapFile(sLine, sKeyword, sFile); !sMessage.empty())
        return sMessage;
    // The bump spellings share one field, so the last of them in a material wins. A map without a
    // field has been checked by now and is dropped.
    MapSource* pMap = sKeyword == "map_Kd"                                               ? &material.diffuseMap
                      : sKeyword == "norm"                                               ? &material.normalMap
                      : sKeyword == "map_Bump" || sKeyword == "map_bump" || sKeyword == "bump" ? &material.bumpMap
                      : sKeyword == "map_Ks"                                             ? &material.glossMap
                                                                                         : nullptr;
    if (pMap != nullptr)
        *pMap = {sFile, where};
    return {};
}
