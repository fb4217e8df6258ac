/*
 * Writes a string property's text and reads one without copying: the value read is pText itself,
 * valid only as long as the caller's buffer.
 */
#include "TAV/Design/StringProperty.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/Text.h"

#include <cstring>

char* FormatString(const char* pValue, std::span<char> buffer) { return PrintInto(buffer, "%s", pValue != nullptr ? pValue : "(null)"); }

bool ParseString(const char* pText, const char*& rValue, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL) || !TAV_ASSERT(pText != NULL))
        return false;
    rValue = pText;
    *ppEnd = pText + std::strlen(pText);
    return true;
}
