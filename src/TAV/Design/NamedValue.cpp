#include "TAV/Design/NamedValue.h"

#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/Text.h"
#include "TAV/Design/FactoryNode.h"
#include "TAV/Design/IdProperty.h"
#include "TAV/Design/PointerProperty.h"

#include <algorithm>

namespace {

// Copies the text of the named value into the buffer, cut to fit with a warning at its line.
void CopyText(IArchiveReader* pReader, std::string_view sText, std::span<char> buffer)
{
    if (sText.size() >= buffer.size())
        ArchiveWarning(pReader, "the text of %zu characters \"%.*s...\" is cut to its first %zu", sText.size(),
                       static_cast<int>(std::min<size_t>(sText.size(), 40)), sText.data(), buffer.size() - 1);
    const size_t nKept = std::min(sText.size(), buffer.size() - 1);
    sText.copy(buffer.data(), nKept);
    buffer[nKept] = '\0';
}

// A non-breaking space (U+00A0, as word processors type it) looks like a space in a message:
// where the text holds one, the message says so.
const char* NameHiddenSpace(std::string_view sText)
{
    return sText.find("\xC2\xA0") != std::string_view::npos ? " (it holds a non-breaking space, U+00A0)" : "";
}

} // namespace

TValueText::TValueText(const char* pText)
{
    const std::string_view sText = TrimBlanks(pText);
    // The document's text ends where the value does unless white space trails it.
    if (sText.data()[sText.size()] == '\0') {
        m_pText = sText.data();
    } else {
        m_sCopy = sText;
        m_pText = m_sCopy.c_str();
    }
}

void WarnOfUnreadText(IArchiveReader* pReader, const char* pText, const char* pEnd)
{
    if (pEnd == nullptr)
        return;
    const char* pRest = SkipBlanks(pEnd);
    if (*pRest == '\0')
        return;
    const std::string_view sRead = TrimBlanks(std::string_view(pText, static_cast<size_t>(pEnd - pText)));
    ArchiveWarning(pReader, "\"%s\" reads as %.*s; \"%s\" is left unread%s", pText, static_cast<int>(sRead.size()),
                   sRead.data(), pRest, NameHiddenSpace(pRest));
}

const TFactoryNode* FindRangeRefusing(IArchiveReader* pReader, const char* pName, double fValue)
{
    const TInstance* pInstance = pReader->GetReadInstance();
    if (pInstance == nullptr)
        return nullptr;
    const TFactoryNode* pDeclaration = FindMember(&pInstance->GetInstanceFactory()->GetMemberList(), pName);
    const TValueRange* pRange = pDeclaration != nullptr ? pDeclaration->GetRange() : nullptr;
    return pRange != nullptr && !pRange->Holds(fValue) ? pDeclaration : nullptr;
}

bool ReportOutOfRange(IArchiveReader* pReader, const TFactoryNode* pDeclaration, const char* pText, const char* pKept)
{
    char sMessage[256];
    FormatOutOfRange(*pDeclaration->GetRange(), pDeclaration->GetType(), pText, pKept, sMessage);
    return ArchiveError(pReader, "%s", sMessage);
}

bool ReportInvalidValue(IArchiveReader* pReader, const char* pText)
{
    return ArchiveError(pReader, "\"%s\" is not a valid property value%s", pText, NameHiddenSpace(pText));
}

bool ReportInvalidEnumValue(IArchiveReader* pReader, const char* pText)
{
    return ArchiveError(pReader, "\"%s\" is not a valid enumeration value%s", pText, NameHiddenSpace(pText));
}

namespace {

// A text that reads as an id, or that says it is a reference to a name: what is wrong with it
// is that no instance answers to it.
bool IsReference(const char* pText)
{
    uint32_t nId = 0;
    const char* pEnd = nullptr;
    return ParseId(pText, nId, &pEnd) || MatchPrefix(pText, "REF:", &pEnd);
}

// The name (or id) that a reference to no instance gives, kept by the reader for a package read
// later that makes the instance.
void KeepUnreachedName(IArchiveReader* pReader, const char* pText)
{
    const char* pName = pText;
    MatchPrefix(pText, "REF:", &pName);
    pReader->NoteUnreachedReference(TrimBlanks(pName));
}

// The reference stays unread: the member keeps what it holds.
bool ReportWrongClass(IArchiveReader* pReader, const char* pText, const TInstance* pInstance, uint32_t nAcceptedClassId)
{
    const char* pAccepted = GetNameOfId(nAcceptedClassId);
    char sAcceptedId[16];
    if (pAccepted == nullptr) {
        FormatId(nAcceptedClassId, sAcceptedId, true);
        pAccepted = sAcceptedId;
    }
    return ArchiveError(pReader, "%s names a %s; it takes a %s: the reference is refused", pText,
                        pInstance->GetInstanceFactory()->GetName(), pAccepted);
}

} // namespace

bool ReadPointerValue(IArchiveReader* pReader, const char* pName, uint32_t nAcceptedClassId, TInstance*& rInstance,
                      bool bWarnIfGone)
{
    const char* pRead = pReader->ReadValue(pName);
    return pRead != nullptr && ParsePointerValue(pReader, pRead, nAcceptedClassId, rInstance, bWarnIfGone);
}

bool ParsePointerValue(IArchiveReader* pReader, const char* pRead, uint32_t nAcceptedClassId, TInstance*& rInstance,
                       bool bWarnIfGone)
{
    const TValueText text(pRead);
    const char* pText = text.Get();
    TInstance* pInstance = nullptr;
    const char* pEnd = nullptr;
    if (ParsePointer(pText, pInstance, &pEnd)) {
        if (pInstance != nullptr && pInstance->QueryInterface(nAcceptedClassId) == nullptr)
            return ReportWrongClass(pReader, pText, pInstance, nAcceptedClassId);
        WarnOfUnreadText(pReader, pText, pEnd);
    } else {
        // No name that long reads: the line says so rather than quote it whole.
        if (const std::string_view sLong = FindOverlongName(pText); !sLong.empty())
            return ArchiveError(pReader, "%s", DescribeOverlongName(sLong).c_str());
        if (!pReader->IsPartial()) {
            if (!IsReference(pText))
                return ReportInvalidValue(pReader, pText);
            KeepUnreachedName(pReader, pText);
            return ArchiveError(pReader, "%s names no instance%s", pText, NameHiddenSpace(pText));
        }
        if (bWarnIfGone)
            DebugPrint("WARNING: \"%s\" does not exist anymore\n", pText);
    }
    rInstance = pInstance;
    return true;
}

bool ReadTextValue(IArchiveReader* pReader, const char* pName, std::span<char> buffer)
{
    const char* pText = pReader->ReadValue(pName);
    if (pText == nullptr)
        return false;
    CopyText(pReader, pText, buffer);
    return true;
}

std::optional<std::string_view> ReadFilePath(IArchiveReader* pReader, const char* pName, EDataFileKind eTaken,
                                             bool* pRefused)
{
    const char* pText = pReader->ReadValue(pName);
    if (pText == nullptr)
        return std::nullopt;
    const std::string_view sPath = TrimBlanks(pText);
    // A path refused at its line names no file: the property reads as empty rather than keep
    // a file that the package did not name, or one its class cannot read.
    const bool bRefused = !pReader->NoteFilePath(sPath, eTaken);
    if (pRefused != nullptr)
        *pRefused = bRefused;
    return bRefused ? std::string_view() : sPath;
}

bool ReadFilePathValue(IArchiveReader* pReader, const char* pName, EDataFileKind eTaken, std::span<char> buffer)
{
    const std::optional<std::string_view> sPath = ReadFilePath(pReader, pName, eTaken);
    if (!sPath)
        return false;
    CopyText(pReader, *sPath, buffer);
    return true;
}
