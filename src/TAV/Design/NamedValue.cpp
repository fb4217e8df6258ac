#include "TAV/Design/NamedValue.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/Text.h"
#include "TAV/Design/IdProperty.h"
#include "TAV/Design/PointerProperty.h"

#include <cstring>

bool ReportInvalidValue(IArchiveReader* pReader, const char* pText)
{
    return ArchiveError(pReader, "\"%s\" is not a valid property value", pText);
}

bool ReportInvalidEnumValue(IArchiveReader* pReader, const char* pText)
{
    return ArchiveError(pReader, "\"%s\" is not a valid enumeration value", pText);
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

} // namespace

bool ReadPointerValue(IArchiveReader* pReader, const char* pName, TInstance*& rInstance, bool bWarnIfGone)
{
    const char* pText = pReader->ReadValue(pName);
    if (pText == nullptr)
        return false;
    TInstance* pInstance = nullptr;
    const char* pEnd = nullptr;
    if (!ParsePointer(pText, pInstance, &pEnd)) {
        if (!pReader->IsPartial())
            return IsReference(pText) ? ArchiveError(pReader, "%s names no instance", pText) : ReportInvalidValue(pReader, pText);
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
    const size_t nLength = std::strlen(pText);
    if (nLength >= buffer.size())
        DebugPrint("WARNING: \"%s\" holds %zu characters; only the first %zu are kept\n", pName, nLength,
                   buffer.size() - 1);
    rwstrcpy(buffer.data(), buffer.size(), pText);
    return true;
}
