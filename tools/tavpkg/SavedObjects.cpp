#include "SavedObjects.h"

#include "ElementScanner.h"
#include "TextEncoding.h"
#include "ValueComparison.h"

#include "Kits/RenderWare/RwString.h"
#include "Platform/Files/WholeFileWriter.h"
#include "TAV/Core/Instance.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {

// Values shown in the list of changes are cut to this many characters.
constexpr size_t SHOWN_VALUE_LENGTH = 60;

// The root element of the documents that Save Object writes.
constexpr const char* SAVED_OBJECT_ROOT = "tavDocument";

// The encodings of a declaration that the tool writes as it reads them.
constexpr const char* WRITTEN_ENCODINGS[] = {"UTF-8", "UTF-16", "US-ASCII"};

struct TFile {
    std::string sPath;
    TFileText text;
    TScannedText scanned;
};

struct TEdit {
    size_t nBegin;
    size_t nEnd;
    std::string sText;
    // The order in the document, which orders the values added at one place.
    size_t nOrder;
    // What the edit changes, as listed once the package is written: "<ID>: <property>: ...".
    std::string sChange;
    // Where the value's line starts within sText: past the line end an added value begins with.
    size_t nValueLineOffset = 0;
};

bool ReadHostFile(const std::string& sPath, std::string& sBytes)
{
    std::ifstream file(sPath, std::ios::binary);
    if (!file)
        return false;
    sBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// "<file> (<line>): <text>"
std::string At(const std::string& sFile, uint32_t nLine, const std::string& sText)
{
    return sFile + " (" + std::to_string(nLine) + "): " + sText;
}

bool IsWrittenEncoding(const std::string& sEncoding)
{
    return sEncoding.empty() || std::any_of(std::begin(WRITTEN_ENCODINGS), std::end(WRITTEN_ENCODINGS),
                                            [&sEncoding](const char* p) { return rwstricmp(sEncoding.c_str(), p) == 0; });
}

bool ReadFile(const std::string& sPath, TFile& file, std::vector<std::string>& faults)
{
    file.sPath = sPath;
    std::string sBytes;
    if (!ReadHostFile(sPath, sBytes)) {
        faults.push_back(sPath + ": cannot be read (" + std::strerror(errno) + ")");
        return false;
    }
    std::string sError;
    if (!DecodeFileText(sBytes, file.text, sError)) {
        faults.push_back(sPath + ": " + sError + "; it cannot be written as it is, and nothing is written");
        return false;
    }
    uint32_t nLine = 0;
    if (!ScanElements(file.text.sText, file.scanned, sError, nLine)) {
        faults.push_back(At(sPath, nLine, sError));
        return false;
    }
    if (!IsWrittenEncoding(file.scanned.sDeclaredEncoding)) {
        faults.push_back(sPath + ": declared in " + file.scanned.sDeclaredEncoding +
                         ", which apply does not write (UTF-8 or UTF-16 only); nothing is written");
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

std::string_view RawInner(const std::string& sText, const TSpan& span)
{
    return std::string_view(sText).substr(span.nInnerBegin, span.nInnerEnd - span.nInnerBegin);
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
    const size_t nLineStart = nPosition == 0 ? std::string::npos : sText.rfind('\n', nPosition - 1);
    const size_t nFrom = nLineStart == std::string::npos ? 0 : nLineStart + 1;
    size_t nTo = nFrom;
    while (nTo < nPosition && (sText[nTo] == ' ' || sText[nTo] == '\t'))
        ++nTo;
    return sText.substr(nFrom, nTo - nFrom);
}

bool SameName(const std::string& sName, const std::string& sOther) { return rwstricmp(sName.c_str(), sOther.c_str()) == 0; }

const TSpan* FindProperty(const TSpan& instance, const std::string& sName)
{
    // The reader takes the first of a name, in any letter case.
    for (const TSpan& property : instance.properties)
        if (SameName(property.sName, sName))
            return &property;
    return nullptr;
}

// The id text that the file binds to the ID ("$1ACA3BBB"), or the ID itself.
std::string IdText(const TScannedText& scanned, const std::string& sId)
{
    std::string sLower = sId;
    for (char& c : sLower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto found = scanned.names.find(sLower);
    return found != scanned.names.end() ? found->second : sId;
}

// One instance by its ID in any letter case, or by the id text a name stands for.
bool SameInstance(const TScannedText& scanned, const std::string& sId, const TScannedText& otherScanned,
                  const std::string& sOtherId)
{
    return !sId.empty() && (SameName(sId, sOtherId) || SameName(IdText(scanned, sId), IdText(otherScanned, sOtherId)));
}

// The document's value in the package's layout: the lines after its first indented as the
// package's property, ended as the package's lines end.
std::string InPackageLayout(const TFile& document, const TSpan& saved, const TFile& package, const std::string& sIndent)
{
    const std::string_view sRaw = RawInner(document.text.sText, saved);
    const std::string sSavedIndent = IndentOf(document.text.sText, saved.nBegin);
    std::string sOut;
    size_t nFrom = 0;
    for (bool bFirst = true; nFrom <= sRaw.size(); bFirst = false) {
        const size_t nEnd = std::min(sRaw.find('\n', nFrom), sRaw.size());
        std::string_view sLine = sRaw.substr(nFrom, nEnd - nFrom);
        if (sLine.ends_with('\r'))
            sLine.remove_suffix(1);
        if (!bFirst) {
            sOut += package.text.sLineEnd;
            if (sLine.starts_with(sSavedIndent)) {
                sLine.remove_prefix(sSavedIndent.size());
                sOut += sIndent;
            }
        }
        sOut += sLine;
        nFrom = nEnd + 1;
    }
    return sOut;
}

// What a value names that the package cannot give it at load; empty when nothing.
std::string FindRunTimeReference(const std::string& sValue, const std::vector<TFile>& files, size_t iPackage,
                                 const TSpan& held)
{
    for (size_t nAt = sValue.find("REF:"); nAt != std::string::npos; nAt = sValue.find("REF:", nAt + 1)) {
        const size_t nFrom = nAt + 4;
        const size_t nEnd = std::min(sValue.find_first_of(" ;<", nFrom), sValue.size());
        const std::string sName = sValue.substr(nFrom, nEnd - nFrom);
        const unsigned long nId = sName.starts_with('$') ? std::strtoul(sName.c_str() + 1, nullptr, 16) : 0;
        if (TInstance::IsUnnamedId(static_cast<uint32_t>(nId)))
            return "REF:" + sName + " names an instance that the game made at run time";
        for (size_t i = 0; i < files.size(); ++i) {
            if (i == iPackage)
                continue;
            for (const TSpan& instance : files[i].scanned.instances)
                if (SameInstance(files[i].scanned, instance.sId, files[iPackage].scanned, sName) &&
                    instance.nContext > held.nContext)
                    return "REF:" + sName + " names an instance of " + files[i].sPath + " (context " +
                           std::to_string(instance.nContext) + "), which loads after this one";
        }
    }
    return {};
}

bool IsNamedIn(const std::vector<std::string>& names, const std::string& sName)
{
    return std::any_of(names.begin(), names.end(), [&sName](const std::string& s) { return SameName(s, sName); });
}

// The edits that give the package's instance the values that the designer changed on the
// document's instance, their lines, and the notes of what is not written.
void CompareInstance(const TFile& document, const TSpan& saved, const std::vector<TFile>& files, size_t iPackage,
                     const TSpan& held, std::vector<TEdit>& edits, TSavedObjectsResult& result)
{
    const TFile& package = files[iPackage];
    const std::string& sText = package.text.sText;
    const std::string sLabel = held.sId + ": ";
    const std::string sPropertyIndent = held.properties.empty() ? IndentOf(sText, held.nBegin) + "\t"
                                                                : IndentOf(sText, held.properties.back().nBegin);
    int nLeftOut = 0;
    const TSpan* pPlace = nullptr; // the last stated property before the one compared
    for (size_t iProperty = 0; iProperty < saved.properties.size(); ++iProperty) {
        const TSpan& property = saved.properties[iProperty];
        const TSpan* pHeld = FindProperty(held, property.sName);
        const bool bChanged = saved.changed ? IsNamedIn(*saved.changed, property.sName) : pHeld != nullptr;
        if (pHeld != nullptr)
            pPlace = pHeld;
        if (!saved.changed && pHeld == nullptr)
            ++nLeftOut;
        if (!bChanged)
            continue;
        const std::string sNew = Normalised(RawInner(document.text.sText, property));
        const std::string sOld = pHeld != nullptr ? Normalised(RawInner(sText, *pHeld)) : std::string();
        if (pHeld != nullptr && SameValue(sOld, sNew))
            continue;
        if (const std::string sWhy = FindRunTimeReference(sNew, files, iPackage, held); !sWhy.empty()) {
            result.notes.push_back(At(document.sPath, property.nLine, sLabel + property.sName + ": " + sWhy +
                                                                          "; it is not written"));
            continue;
        }
        const std::string sValue = InPackageLayout(document, property, package, sPropertyIndent);
        if (pHeld != nullptr) {
            const std::string sChange = sLabel + property.sName + ": " + Shown(sOld) + " -> " + Shown(sNew);
            if (pHeld->bEmptyTag)
                edits.push_back({pHeld->nBegin, pHeld->nEnd, "<" + pHeld->sName + ">" + sValue + "</" + pHeld->sName + ">",
                                 iProperty, sChange});
            else
                edits.push_back({pHeld->nInnerBegin, pHeld->nInnerEnd, sValue, iProperty, sChange});
            continue;
        }
        if (held.bEmptyTag) {
            result.faults.push_back(At(package.sPath, held.nLine,
                                       held.sId + ": written as an empty element; give it an end tag to take " + property.sName));
            continue;
        }
        const std::string sElement = "<" + property.sName + ">" + sValue + "</" + property.sName + ">";
        const std::string& sEnd = package.text.sLineEnd;
        const std::string sChange = sLabel + property.sName + ": added " + Shown(sNew);
        if (pPlace != nullptr)
            edits.push_back({pPlace->nEnd, pPlace->nEnd, sEnd + sPropertyIndent + sElement, iProperty, sChange, sEnd.size()});
        else if (!held.properties.empty())
            edits.push_back({held.nInnerBegin, held.nInnerBegin, sEnd + sPropertyIndent + sElement, iProperty, sChange,
                             sEnd.size()});
        else
            // An element with no property yet: the end tag goes on a line of its own after it.
            edits.push_back({held.nInnerBegin, held.nInnerEnd,
                             sEnd + sPropertyIndent + sElement + sEnd + IndentOf(sText, held.nBegin), iProperty, sChange,
                             sEnd.size()});
    }
    if (saved.changed) {
        for (const std::string& sName : *saved.changed)
            if (FindProperty(saved, sName) == nullptr)
                result.notes.push_back(At(document.sPath, saved.nLine, sLabel + "Changed names " + sName +
                                                                       ", which the document holds no value of; it is not written"));
    } else if (nLeftOut > 0) {
        result.notes.push_back(At(document.sPath, saved.nLine,
                                  sLabel + "no Changed attribute says which values the debug menu changed: only the values "
                                           "that the package states are compared, and the " +
                                      std::to_string(nLeftOut) + " it does not state are not written"));
    }
}

// The edits in the order they stand in the text; values added at one place in the document's order.
void SortByPlace(std::vector<TEdit>& edits)
{
    std::sort(edits.begin(), edits.end(), [](const TEdit& a, const TEdit& b) {
        return a.nBegin != b.nBegin ? a.nBegin < b.nBegin : a.nOrder < b.nOrder;
    });
}

// The text with the edits (sorted by place) made, from the end backwards so that each edit's
// positions still hold.
std::string Edited(std::string sText, const std::vector<TEdit>& edits)
{
    for (auto it = edits.rbegin(); it != edits.rend(); ++it)
        sText.replace(it->nBegin, it->nEnd - it->nBegin, it->sText);
    return sText;
}

// Each edit's change at the line its value stands on in the edited text, in line order.
std::vector<std::string> ListedChanges(const std::string& sPackage, const std::string& sEdited,
                                       const std::vector<TEdit>& edits)
{
    std::vector<std::string> listed;
    ptrdiff_t nShift = 0; // how far the edits before this one moved the text
    for (const TEdit& edit : edits) {
        const size_t nAt = static_cast<size_t>(static_cast<ptrdiff_t>(edit.nBegin) + nShift) + edit.nValueLineOffset;
        const auto nLine = static_cast<uint32_t>(1 + std::count(sEdited.begin(), sEdited.begin() + nAt, '\n'));
        listed.push_back(At(sPackage, nLine, edit.sChange));
        nShift += static_cast<ptrdiff_t>(edit.sText.size()) - static_cast<ptrdiff_t>(edit.nEnd - edit.nBegin);
    }
    return listed;
}

// Writes the package whole or leaves it as it was.
bool ReplaceFile(const std::string& sPath, const std::string& sBytes, std::string& sError)
{
    Platform::WholeFileWriter writer(sPath);
    if (writer.Write(sBytes.data(), sBytes.size()) && writer.Commit())
        return true;
    sError = writer.GetFailure();
    return false;
}

} // namespace

TSavedObjectsResult ApplySavedObjects(const std::string& sDocument, const std::vector<std::string>& packages)
{
    TSavedObjectsResult result;
    TFile document;
    std::vector<TFile> files(packages.size());
    bool bRead = ReadFile(sDocument, document, result.faults);
    for (size_t i = 0; i < packages.size(); ++i)
        bRead = ReadFile(packages[i], files[i], result.faults) && bRead;
    if (!bRead)
        return result;
    // Several saved objects given at once would have all but the first taken for packages.
    for (const TFile& file : files)
        if (rwstricmp(file.scanned.sRoot.c_str(), SAVED_OBJECT_ROOT) == 0)
            result.faults.push_back(file.sPath + ": a saved object, not a package: apply takes one saved object, "
                                                 "then the packages; nothing is written");
    if (!result.faults.empty())
        return result;

    std::vector<std::vector<TEdit>> edits(files.size());
    for (const TSpan& saved : document.scanned.instances) {
        bool bFound = false;
        for (size_t i = 0; i < files.size() && !bFound; ++i) {
            for (const TSpan& held : files[i].scanned.instances) {
                if (!SameInstance(document.scanned, saved.sId, files[i].scanned, held.sId))
                    continue;
                CompareInstance(document, saved, files, i, held, edits[i], result);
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
        SortByPlace(edits[i]);
        const std::string sEdited = Edited(files[i].text.sText, edits[i]);
        TPackageChanges& package = result.packages.emplace_back();
        package.sPackage = files[i].sPath;
        package.changes = ListedChanges(files[i].sPath, sEdited, edits[i]);
        const std::string sBytes = EncodeFileText(files[i].text, sEdited);
        if (!ReplaceFile(files[i].sPath, sBytes, package.sFailure) && package.sFailure.empty())
            package.sFailure = "it cannot be written";
    }
    return result;
}
