#include "ObjReading.h"

#include "SourceText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <sstream>

namespace {

// A material name as one word, and back: the spaces and tabs in it stand in for characters that no
// name holds.
constexpr char SPACE_STAND_IN = '\x1F';
constexpr char TAB_STAND_IN = '\x1E';

std::string OneWord(std::string sName)
{
    std::replace(sName.begin(), sName.end(), ' ', SPACE_STAND_IN);
    std::replace(sName.begin(), sName.end(), '\t', TAB_STAND_IN);
    return sName;
}

std::string WithSpaces(std::string sText)
{
    std::replace(sText.begin(), sText.end(), SPACE_STAND_IN, ' ');
    std::replace(sText.begin(), sText.end(), TAB_STAND_IN, '\t');
    return sText;
}

// The source's text for the reader, one line for each line: the names of "newmtl" and "usemtl"
// made one word, and the file names of each "mtllib" statement replaced by its number (the reader
// would read only the first file of a statement that names several). A carriage return within a
// line, which the checks read as a space and the reader as a line's end, becomes a space.
std::string TextForReader(const std::string& sText)
{
    std::string sOut;
    size_t nStatement = 0;
    for (std::string sLine : SourceTextLines(sText)) {
        std::replace(sLine.begin(), sLine.end(), '\r', ' ');
        std::istringstream words(sLine);
        std::string sKeyword;
        words >> sKeyword;
        if (sKeyword == "newmtl" || sKeyword == "usemtl") {
            std::string sName;
            std::getline(words >> std::ws, sName);
            sName.erase(sName.find_last_not_of(" \t") + 1);
            sOut += sKeyword + " " + OneWord(sName);
        } else if (sKeyword == "mtllib") {
            sOut += sKeyword + " " + std::to_string(nStatement++);
        } else {
            sOut += sLine;
        }
        sOut += '\n';
    }
    return sOut;
}

// The line a warning of the reader names ("(line 4.)", "(line 4 in .mtl.)", "line: 4"), taken out
// of its text with the spaces and full stops before it; 0 when it names none.
int TakeLineRemark(std::string& sText)
{
    size_t nStart = sText.find("(line ");
    size_t nEnd = sText.size();
    if (nStart != std::string::npos) {
        nEnd = sText.find(')', nStart);
        if (nEnd == std::string::npos)
            return 0;
        ++nEnd;
    } else if ((nStart = sText.find("line: ")) == std::string::npos) {
        return 0;
    }
    const int nLine = std::atoi(sText.c_str() + nStart + 6);
    while (nStart > 0 && (sText[nStart - 1] == ' ' || sText[nStart - 1] == '.'))
        --nStart;
    sText.erase(nStart, nEnd - nStart);
    return nLine;
}

// The reader's warnings, one a line, each led by the file and the line the warning names.
void AddWarnings(const std::string& sFile, const std::string& sWarnings, std::vector<std::string>& warnings)
{
    std::istringstream text(WithSpaces(sWarnings));
    for (std::string sLine; std::getline(text, sLine);) {
        if (std::none_of(sLine.begin(), sLine.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
            continue;
        const int nLine = TakeLineRemark(sLine);
        // Appended piece by piece: GCC 12 misreads the concatenation under -Wrestrict.
        std::string sWarning = sFile;
        if (nLine > 0)
            sWarning.append(":").append(std::to_string(nLine));
        warnings.push_back(sWarning.append(": ").append(sLine));
    }
}

// Gives the reader the checked material files of each "mtllib" statement by the number that
// TextForReader wrote.
class CheckedMaterialFiles : public tinyobj::MaterialReader {
public:
    CheckedMaterialFiles(const std::vector<std::vector<std::string>>& statements, std::vector<std::string>& warnings)
        : m_Statements(statements), m_Warnings(warnings)
    {
    }

    bool operator()(const std::string& sNumber, std::vector<tinyobj::material_t>* pMaterials,
                    std::map<std::string, int>* pNames, std::string*, std::string* pError) override
    {
        // Only TextForReader's numbers name statements; any other name is no file of the checks.
        size_t nStatement = 0;
        const auto [pEnd, error] = std::from_chars(sNumber.data(), sNumber.data() + sNumber.size(), nStatement);
        if (error != std::errc() || pEnd != sNumber.data() + sNumber.size() || nStatement >= m_Statements.size())
            return false;
        for (const std::string& sFile : m_Statements[nStatement]) {
            std::string sText;
            if (!ReadSourceText(sFile, sText, *pError))
                return false;
            std::istringstream stream(TextForReader(sText));
            std::string sWarnings;
            tinyobj::LoadMtl(pNames, pMaterials, &stream, &sWarnings, pError);
            AddWarnings(sFile, sWarnings, m_Warnings);
        }
        return true;
    }

private:
    const std::vector<std::vector<std::string>>& m_Statements;
    std::vector<std::string>& m_Warnings;
};

} // namespace

bool ReadObjSources(const std::string& sObjPath, const SourceLines& lines, ObjContents& contents,
                    std::vector<std::string>& warnings, std::string& sError)
{
    std::string sText;
    if (!ReadSourceText(sObjPath, sText, sError))
        return false;
    std::istringstream stream(TextForReader(sText));
    CheckedMaterialFiles materialFiles(lines.materialFiles, warnings);
    std::string sWarnings;
    std::string sReaderError;
    const bool bRead = tinyobj::LoadObj(&contents.attrib, &contents.shapes, &contents.materials, &sWarnings,
                                        &sReaderError, &stream, &materialFiles, true, true);
    AddWarnings(sObjPath, sWarnings, warnings);
    if (!bRead) {
        sError = sObjPath + ": " + WithSpaces(sReaderError);
        while (!sError.empty() && sError.back() == '\n')
            sError.pop_back();
        return false;
    }
    for (tinyobj::material_t& material : contents.materials)
        material.name = WithSpaces(material.name);
    return true;
}
