#include "SourceCheck.h"

#include "SourceNumber.h"
#include "SourceText.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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

// "" when the statement has at least nMinimum numbers and no more than nMaximum, each one the
// model can hold.
std::string CheckNumbers(const std::vector<std::string>& tokens, size_t nMinimum, size_t nMaximum)
{
    const size_t nCount = tokens.size() - 1;
    if (nCount < nMinimum || nCount > nMaximum) {
        const std::string sRange = nMinimum == nMaximum ? std::to_string(nMinimum)
                                                        : std::to_string(nMinimum) + " to " + std::to_string(nMaximum);
        return "\"" + tokens[0] + "\" needs " + sRange + " numbers, not " + std::to_string(nCount);
    }
    for (size_t i = 1; i < tokens.size(); ++i)
        if (std::string sFault = SourceNumberFault(tokens[0], tokens[i]); !sFault.empty())
            return sFault;
    return {};
}

bool CheckMtlFile(const std::string& sPath, SourceLines& lines, std::string& sError)
{
    // The material the statements belong to: one of the first definition of its name, or a
    // definition read only to check it.
    MaterialSource* pMaterial = nullptr;
    MaterialSource redefined;
    const auto check = [&](const std::string& sLine, const std::vector<std::string>& tokens,
                           const SourceLine& where) -> std::string {
        const std::string& sKeyword = tokens[0];
        if (sKeyword == "newmtl") {
            if (tokens.size() < 2)
                return "\"newmtl\" needs a name";
            const auto [it, bNew] = lines.materials.try_emplace(Rest(sLine, sKeyword));
            redefined = MaterialSource{};
            pMaterial = bNew ? &it->second : &redefined;
            pMaterial->where = where;
            return {};
        }
        if (!IsMaterialStatement(sKeyword))
            return {};
        if (pMaterial == nullptr)
            return "\"" + sKeyword + "\" before any \"newmtl\"";
        return ReadMaterialStatement(sLine, tokens, where, *pMaterial);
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
        // "v//vn" leaves the texture coordinate out; any other empty index ("v/" or "v/vt/") is
        // not one: the OBJ reader would take the next vertex's index for it.
        if (sIndex.empty() && nPart == 1 && nSlash != std::string::npos)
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

// The elements other than faces: the model has no place for them.
struct DroppedElement {
    const char* pKeyword;
    const char* pWhat;
};

constexpr DroppedElement DROPPED_ELEMENTS[] = {
    {"p", "points"}, {"l", "lines"}, {"curv", "curves"}, {"curv2", "curves on surfaces"}, {"surf", "surfaces"},
};

// Where a kind of dropped element first stands, and how many the file holds.
struct DroppedKind {
    const DroppedElement* pElement;
    SourceLine first;
    size_t nCount;
};

std::string DroppedWarning(const DroppedKind& kind)
{
    const size_t nMore = kind.nCount - 1;
    const std::string sMore = nMore == 0   ? std::string()
                              : nMore == 1 ? " here and on 1 more line"
                                           : " here and on " + std::to_string(nMore) + " more lines";
    return kind.first.Where() + ": \"" + kind.pElement->pKeyword + "\" (" + kind.pElement->pWhat + ") dropped" +
           sMore + ": a model holds faces alone";
}

} // namespace

bool CheckObjSource(const std::string& sObjPath, SourceLines& lines, std::vector<std::string>& warnings,
                    std::string& sError)
{
    const std::filesystem::path folder = std::filesystem::path(sObjPath).parent_path();
    size_t counts[3] = {0, 0, 0}; // positions, texture coordinates, normals
    std::map<std::string, SourceLine> firstUse;
    std::string sMtlError; // a material file's own fault, told as it stands
    std::vector<DroppedKind> dropped; // in the order of their first lines
    const auto check = [&](const std::string& sLine, const std::vector<std::string>& tokens,
                           const SourceLine& where) -> std::string {
        const std::string& sKeyword = tokens[0];
        if (sKeyword == "v") {
            ++counts[0];
            // "v x y z r g b": a colour beside the position.
            lines.bVertexColours = lines.bVertexColours || tokens.size() >= 7;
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
        for (const DroppedElement& element : DROPPED_ELEMENTS) {
            if (sKeyword != element.pKeyword)
                continue;
            const auto it = std::find_if(dropped.begin(), dropped.end(),
                                         [&element](const DroppedKind& kind) { return kind.pElement == &element; });
            if (it == dropped.end())
                dropped.push_back({&element, where, 1});
            else
                ++it->nCount;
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
            // The statement names several files, or one whose name has spaces (as Blender names
            // the material file after a model "enemy ship"): the whole rest of the line when a
            // file of that name exists.
            std::vector<std::string> names(tokens.begin() + 1, tokens.end());
            if (const std::string sWhole = Rest(sLine, sKeyword); names.size() > 1 && !FindSourceFile(folder, sWhole).empty())
                names = {sWhole};
            for (const std::string& sName : names) {
                const std::filesystem::path mtlPath = FindSourceFile(folder, sName);
                if (mtlPath.empty())
                    return "cannot read the material file \"" + sName + "\"";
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
    for (const DroppedKind& kind : dropped)
        warnings.push_back(DroppedWarning(kind));
    return true;
}
