#include "SavedObjects.h"

#include "Kits/RenderWare/RwString.h"
#include "Platform/Files/WholeFileWriter.h"
#include "TAV/Xml/ExpatImpl.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {

// Values shown in the list of changes are cut to this many characters.
constexpr size_t SHOWN_VALUE_LENGTH = 60;

// An element of a file and where it stands: from its start tag to the end of its end tag, and
// between the two tags.
struct TSpan {
    std::string sName;
    uint32_t nLine = 0;
    size_t nBegin = 0;
    size_t nInnerBegin = 0;
    size_t nInnerEnd = 0;
    size_t nEnd = 0;
    bool bEmptyTag = false;
    // An instance's ID attribute and its properties, the elements right inside it.
    std::string sId;
    std::vector<TSpan> properties;
};

struct TScannedFile {
    std::string sPath;
    std::string sText;
    std::vector<TSpan> instances;
};

bool IsFileLevelName(const char* pName)
{
    return rwstricmp(pName, "tavIdName") == 0 || rwstricmp(pName, "SearchPaths") == 0 || rwstricmp(pName, "tavID") == 0;
}

// The instance elements of a package or document, each with its properties.
class TElementScanner final : public ExpatImpl {
public:
    explicit TElementScanner(std::vector<TSpan>& instances) : m_Instances(instances) {}

    // False with the parser's message and line for a text that is no well-formed XML.
    bool Scan(const std::string& sText, std::string& sError, uint32_t& nErrorLine)
    {
        const int nLength = static_cast<int>(sText.size());
        void* pBuffer = Create(nullptr, nullptr) ? GetBuffer(nLength) : nullptr;
        if (pBuffer == nullptr) {
            sError = "the file cannot be read";
            return false;
        }
        std::memcpy(pBuffer, sText.data(), sText.size());
        if (ParseBuffer(nLength, true))
            return true;
        const char* pText = GetErrorString(GetErrorCode());
        sError = pText != nullptr ? pText : "not well-formed XML";
        nErrorLine = GetCurrentLineNumber();
        return false;
    }

protected:
    void OnStartElement(const XML_Char* pszName, const XML_Char** ppAttributes) override
    {
        ++m_nDepth;
        // The root is depth 1, its instances 2, their properties 3.
        if (m_nDepth == 2) {
            m_bInInstance = !IsFileLevelName(pszName);
            if (!m_bInInstance)
                return;
            m_Instances.push_back(StartSpan(pszName));
            for (const XML_Char** ppAttribute = ppAttributes; *ppAttribute != nullptr; ppAttribute += 2)
                if (rwstricmp(ppAttribute[0], "ID") == 0)
                    m_Instances.back().sId = ppAttribute[1];
        } else if (m_nDepth == 3 && m_bInInstance) {
            m_Instances.back().properties.push_back(StartSpan(pszName));
        }
    }

    void OnEndElement(const XML_Char*) override
    {
        if (m_nDepth == 2 && m_bInInstance)
            EndSpan(m_Instances.back());
        else if (m_nDepth == 3 && m_bInInstance)
            EndSpan(m_Instances.back().properties.back());
        --m_nDepth;
    }

    void OnCharacterData(const XML_Char*, int) override {}

private:
    TSpan StartSpan(const char* pName) const
    {
        TSpan span;
        span.sName = pName;
        span.nLine = GetCurrentLineNumber();
        span.nBegin = static_cast<size_t>(XML_GetCurrentByteIndex(m_pParser));
        span.nInnerBegin = span.nBegin + static_cast<size_t>(XML_GetCurrentByteCount(m_pParser));
        return span;
    }

    void EndSpan(TSpan& span) const
    {
        const int nCount = XML_GetCurrentByteCount(m_pParser);
        // An empty-element tag ("<A/>") ends where it starts, with no end tag of its own.
        span.bEmptyTag = nCount == 0;
        span.nInnerEnd = span.bEmptyTag ? span.nInnerBegin : static_cast<size_t>(XML_GetCurrentByteIndex(m_pParser));
        span.nEnd = span.nInnerEnd + static_cast<size_t>(nCount);
    }

    std::vector<TSpan>& m_Instances;
    int m_nDepth = 0;
    bool m_bInInstance = false;
};

bool ReadHostFile(const std::string& sPath, std::string& sText)
{
    std::ifstream file(sPath, std::ios::binary);
    if (!file)
        return false;
    sText.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// "<file> (<line>): <text>"
std::string At(const std::string& sFile, uint32_t nLine, const std::string& sText)
{
    return sFile + " (" + std::to_string(nLine) + "): " + sText;
}

bool ScanFile(const std::string& sPath, TScannedFile& file, std::vector<std::string>& faults)
{
    file.sPath = sPath;
    if (!ReadHostFile(sPath, file.sText)) {
        faults.push_back(sPath + ": cannot be read (" + std::strerror(errno) + ")");
        return false;
    }
    std::string sError;
    uint32_t nLine = 0;
    TElementScanner scanner(file.instances);
    if (!scanner.Scan(file.sText, sError, nLine)) {
        faults.push_back(At(sPath, nLine, sError));
        return false;
    }
    return true;
}

// A value as the reader sees it: its white space runs as one blank, none around it.
std::string Normalised(std::string_view sText)
{
    std::string sOut;
    bool bBlank = false;
    for (char c : sText) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            bBlank = !sOut.empty();
            continue;
        }
        if (bBlank)
            sOut += ' ';
        bBlank = false;
        sOut += c;
    }
    return sOut;
}

std::string InnerText(const std::string& sText, const TSpan& span)
{
    return Normalised(std::string_view(sText).substr(span.nInnerBegin, span.nInnerEnd - span.nInnerBegin));
}

std::string Shown(const std::string& sValue)
{
    if (sValue.empty())
        return "(empty)";
    return sValue.size() <= SHOWN_VALUE_LENGTH ? sValue : sValue.substr(0, SHOWN_VALUE_LENGTH) + "...";
}

// The white space that leads the line on which the text's position stands.
std::string IndentOf(const std::string& sText, size_t nPosition)
{
    const size_t nLineStart = sText.rfind('\n', nPosition == 0 ? 0 : nPosition - 1);
    const size_t nFrom = nLineStart == std::string::npos ? 0 : nLineStart + 1;
    size_t nTo = nFrom;
    while (nTo < nPosition && (sText[nTo] == ' ' || sText[nTo] == '\t'))
        ++nTo;
    return sText.substr(nFrom, nTo - nFrom);
}

const TSpan* FindProperty(const TSpan& instance, const std::string& sName)
{
    // The reader takes the first of a name, in any letter case.
    for (const TSpan& property : instance.properties)
        if (rwstricmp(property.sName.c_str(), sName.c_str()) == 0)
            return &property;
    return nullptr;
}

struct TEdit {
    size_t nBegin;
    size_t nEnd;
    std::string sText;
};

// The edits that give the package's instance the document instance's values, and their lines.
void CompareInstance(const TScannedFile& document, const TSpan& saved, const TScannedFile& package, const TSpan& held,
                     std::vector<TEdit>& edits, TSavedObjectsResult& result)
{
    const std::string sInstanceIndent = IndentOf(package.sText, held.nBegin);
    for (const TSpan& property : saved.properties) {
        const std::string sSavedText = document.sText.substr(property.nBegin, property.nEnd - property.nBegin);
        const std::string sNew = InnerText(document.sText, property);
        const std::string sLabel = held.sId + ": " + property.sName + ": ";
        if (const TSpan* pHeld = FindProperty(held, property.sName)) {
            const std::string sOld = InnerText(package.sText, *pHeld);
            if (sOld == sNew)
                continue;
            edits.push_back({pHeld->nBegin, pHeld->nEnd, sSavedText});
            result.changes.push_back(At(package.sPath, pHeld->nLine, sLabel + Shown(sOld) + " -> " + Shown(sNew)));
            continue;
        }
        if (held.bEmptyTag) {
            result.faults.push_back(At(package.sPath, held.nLine,
                                       held.sId + ": written as an empty element; give it an end tag to take " +
                                           property.sName));
            continue;
        }
        // After the last property the element states, on a line of its own, indented as it.
        const size_t nAt = held.properties.empty() ? held.nInnerBegin : held.properties.back().nEnd;
        const std::string sIndent =
            held.properties.empty() ? sInstanceIndent + "\t" : IndentOf(package.sText, held.properties.back().nBegin);
        edits.push_back({nAt, nAt, "\n" + sIndent + sSavedText});
        result.changes.push_back(At(package.sPath, held.nLine, sLabel + "added " + Shown(sNew)));
    }
}

// Writes the package whole or leaves it as it was.
bool ReplaceFile(const std::string& sPath, const std::string& sText, std::string& sError)
{
    Platform::WholeFileWriter writer(sPath);
    if (writer.Write(sText.data(), sText.size()) && writer.Commit())
        return true;
    sError = writer.GetFailure();
    return false;
}

} // namespace

TSavedObjectsResult ApplySavedObjects(const std::string& sDocument, const std::vector<std::string>& packages)
{
    TSavedObjectsResult result;
    TScannedFile document;
    std::vector<TScannedFile> files(packages.size());
    bool bRead = ScanFile(sDocument, document, result.faults);
    for (size_t i = 0; i < packages.size(); ++i)
        bRead = ScanFile(packages[i], files[i], result.faults) && bRead;
    if (!bRead)
        return result;

    std::vector<std::vector<TEdit>> edits(files.size());
    for (const TSpan& saved : document.instances) {
        bool bFound = false;
        for (size_t i = 0; i < files.size() && !bFound; ++i) {
            for (const TSpan& held : files[i].instances) {
                if (saved.sId.empty() || rwstricmp(held.sId.c_str(), saved.sId.c_str()) != 0)
                    continue;
                CompareInstance(document, saved, files[i], held, edits[i], result);
                bFound = true;
                break;
            }
        }
        if (!bFound)
            result.faults.push_back(At(document.sPath, saved.nLine,
                                       (saved.sId.empty() ? saved.sName : saved.sId) +
                                           ": no package given holds an instance of this ID; it is not applied"));
    }
    if (!result.faults.empty())
        return result;

    for (size_t i = 0; i < files.size(); ++i) {
        if (edits[i].empty())
            continue;
        // From the end backwards, so that each edit's positions still hold.
        std::sort(edits[i].begin(), edits[i].end(), [](const TEdit& a, const TEdit& b) { return a.nBegin > b.nBegin; });
        std::string sText = files[i].sText;
        for (const TEdit& edit : edits[i])
            sText.replace(edit.nBegin, edit.nEnd - edit.nBegin, edit.sText);
        std::string sError;
        if (ReplaceFile(files[i].sPath, sText, sError))
            result.written.push_back(files[i].sPath);
        else
            result.faults.push_back(files[i].sPath + ": cannot be written (" + sError + ")");
    }
    return result;
}
