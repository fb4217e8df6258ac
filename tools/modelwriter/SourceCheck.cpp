#include "SourceCheck.h"

#include "SourceText.h"

#include <tiny_obj_loader.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> Tokens(const std::string& sLine)
{
    std::istringstream stream(sLine);
    std::vector<std::string> tokens;
    for (std::string sToken; stream >> sToken;)
        tokens.push_back(sToken);
    return tokens;
}

bool IsNumber(const std::string& sToken)
{
    char* pEnd = nullptr;
    std::strtod(sToken.c_str(), &pEnd);
    return !sToken.empty() && *pEnd == '\0';
}

// The text after the statement's keyword, trimmed.
std::string Rest(const std::string& sLine, const std::string& sKeyword)
{
    const size_t nStart = sLine.find(sKeyword) + sKeyword.size();
    const size_t nFirst = sLine.find_first_not_of(" \t", nStart);
    if (nFirst == std::string::npos)
        return {};
    return sLine.substr(nFirst, sLine.find_last_not_of(" \t\r") + 1 - nFirst);
}

// Reads a source file line by line; the callback answers an error message or "" to go on.
template <class Check>
bool ForEachLine(const std::string& sPath, Check check, std::string& sError)
{
    std::string sText;
    if (!ReadSourceText(sPath, sText, sError))
        return false;
    int nLine = 0;
    for (const std::string& sLine : SourceTextLines(sText)) {
        ++nLine;
        const std::vector<std::string> tokens = Tokens(sLine);
        if (tokens.empty() || tokens[0][0] == '#')
            continue;
        const std::string sMessage = check(sLine, tokens, SourceLine{sPath, nLine});
        if (!sMessage.empty()) {
            sError = sPath + ":" + std::to_string(nLine) + ": " + sMessage;
            return false;
        }
    }
    return true;
}

// "" when the statement has at least nMinimum numbers and no more than nMaximum, all numbers.
std::string CheckNumbers(const std::vector<std::string>& tokens, size_t nMinimum, size_t nMaximum)
{
    const size_t nCount = tokens.size() - 1;
    if (nCount < nMinimum || nCount > nMaximum) {
        const std::string sRange = nMinimum == nMaximum ? std::to_string(nMinimum)
                                                        : std::to_string(nMinimum) + " to " + std::to_string(nMaximum);
        return "\"" + tokens[0] + "\" needs " + sRange + " numbers, not " + std::to_string(nCount);
    }
    for (size_t i = 1; i < tokens.size(); ++i)
        if (!IsNumber(tokens[i]))
            return "\"" + tokens[0] + "\": \"" + tokens[i] + "\" is not a number";
    return {};
}

// The file name of a map statement as the OBJ reader takes it: the text after the options.
std::string MapFileName(const std::string& sLine, const std::string& sKeyword)
{
    std::string sName;
    tinyobj::texture_option_t options;
    tinyobj::ParseTextureNameAndOption(&sName, &options, Rest(sLine, sKeyword).c_str());
    return sName;
}

bool CheckMtlFile(const std::string& sPath, SourceLines& lines, std::string& sError)
{
    bool bInMaterial = false;
    const auto check = [&](const std::string& sLine, const std::vector<std::string>& tokens,
                           const SourceLine& where) -> std::string {
        const std::string& sKeyword = tokens[0];
        if (sKeyword == "newmtl") {
            if (tokens.size() < 2)
                return "\"newmtl\" needs a name";
            bInMaterial = true;
            lines.materials.emplace(Rest(sLine, sKeyword), where);
            return {};
        }
        static const std::set<std::string> colours = {"Ka", "Kd", "Ks", "Ke", "Tf"};
        static const std::set<std::string> values = {"Ns", "Ni", "d", "Tr", "illum"};
        const bool bMap = sKeyword.rfind("map_", 0) == 0 || sKeyword == "bump" || sKeyword == "norm";
        if (!colours.contains(sKeyword) && !values.contains(sKeyword) && !bMap)
            return {};
        if (!bInMaterial)
            return "\"" + sKeyword + "\" before any \"newmtl\"";
        if (colours.contains(sKeyword))
            return CheckNumbers(tokens, 3, 3);
        if (values.contains(sKeyword))
            return CheckNumbers(tokens, 1, 1);
        if (tokens.size() < 2)
            return "\"" + sKeyword + "\" needs a file name";
        static const std::set<std::string> usedMaps = {"map_Kd", "map_Ks", "map_Bump", "map_bump", "bump", "norm"};
        if (usedMaps.contains(sKeyword))
            lines.textures.emplace(MapFileName(sLine, sKeyword), where);
        return {};
    };
    return ForEachLine(sPath, check, sError);
}

// One vertex of a face: "v", "v/vt", "v//vn" or "v/vt/vn", each index counted from 1, or from the
// end when negative.
std::string CheckFaceVertex(const std::string& sVertex, const size_t counts[3])
{
    static const char* const NAMES[3] = {"vertex", "texture coordinate", "normal"};
    size_t nStart = 0;
    for (int nPart = 0; nPart < 3 && nStart <= sVertex.size(); ++nPart) {
        const size_t nSlash = sVertex.find('/', nStart);
        const std::string sIndex =
            sVertex.substr(nStart, nSlash == std::string::npos ? std::string::npos : nSlash - nStart);
        nStart = nSlash == std::string::npos ? sVertex.size() + 1 : nSlash + 1;
        if (sIndex.empty() && nPart > 0)
            continue;
        char* pEnd = nullptr;
        const long nIndex = std::strtol(sIndex.c_str(), &pEnd, 10);
        if (sIndex.empty() || *pEnd != '\0')
            return "face vertex \"" + sVertex + "\" is not an index";
        const auto nCount = static_cast<long>(counts[nPart]);
        if (nIndex == 0 || nIndex > nCount || nIndex < -nCount)
            return std::string(NAMES[nPart]) + " " + std::to_string(nIndex) + " does not exist (" +
                   std::to_string(nCount) + " so far)";
    }
    if (nStart <= sVertex.size())
        return "face vertex \"" + sVertex + "\" has more than three indices";
    return {};
}

} // namespace

bool CheckObjSource(const std::string& sObjPath, SourceLines& lines, std::string& sError)
{
    const std::filesystem::path folder = std::filesystem::path(sObjPath).parent_path();
    size_t counts[3] = {0, 0, 0}; // positions, texture coordinates, normals
    std::map<std::string, SourceLine> firstUse;
    std::string sMtlError; // a material file's own fault, told as it stands
    const auto check = [&](const std::string& sLine, const std::vector<std::string>& tokens,
                           const SourceLine& where) -> std::string {
        const std::string& sKeyword = tokens[0];
        if (sKeyword == "v") {
            ++counts[0];
            return CheckNumbers(tokens, 3, 7);
        }
        if (sKeyword == "vt") {
            ++counts[1];
            return CheckNumbers(tokens, 1, 3);
        }
        if (sKeyword == "vn") {
            ++counts[2];
            return CheckNumbers(tokens, 3, 3);
        }
        if (sKeyword == "f") {
            if (tokens.size() < 4)
                return "a face needs 3 vertices or more, not " + std::to_string(tokens.size() - 1);
            for (size_t i = 1; i < tokens.size(); ++i)
                if (std::string sMessage = CheckFaceVertex(tokens[i], counts); !sMessage.empty())
                    return sMessage;
            return {};
        }
        if (sKeyword == "o" || sKeyword == "g") {
            std::string sName;
            for (size_t i = 1; i < tokens.size(); ++i)
                sName += (i > 1 ? " " : "") + tokens[i];
            lines.objects.emplace(sName, where);
            return {};
        }
        if (sKeyword == "usemtl") {
            if (tokens.size() < 2)
                return "\"usemtl\" needs a material name";
            firstUse.emplace(Rest(sLine, sKeyword), where);
            return {};
        }
        if (sKeyword == "mtllib") {
            if (tokens.size() < 2)
                return "\"mtllib\" needs a file name";
            std::vector<std::string>& files = lines.materialFiles.emplace_back();
            for (size_t i = 1; i < tokens.size(); ++i) {
                const std::filesystem::path mtlPath = FindSourceFile(folder, tokens[i]);
                if (mtlPath.empty())
                    return "cannot read the material file \"" + tokens[i] + "\"";
                if (!CheckMtlFile(mtlPath.string(), lines, sMtlError))
                    return sMtlError;
                files.push_back(mtlPath.string());
            }
        }
        return {};
    };
    if (!ForEachLine(sObjPath, check, sError)) {
        if (!sMtlError.empty())
            sError = sMtlError;
        return false;
    }
    // Materials may be defined by a material file named after their first use.
    for (const auto& [sName, where] : firstUse)
        if (!lines.materials.contains(sName)) {
            sError = where.Where() + ": material \"" + sName + "\" is not defined";
            return false;
        }
    return true;
}
