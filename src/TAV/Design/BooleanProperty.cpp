/*
 * Converts booleans to and from property text, leaving the formatting and scanning to the Core
 * text helpers.
 */
#include "TAV/Design/BooleanProperty.h"

#include "TAV/Core/Text.h"

char* FormatBoolean(bool bValue, std::span<char> buffer) { return PrintInto(buffer, "%s", bValue ? "true" : "false"); }

bool ParseBoolean(const char* pText, bool& rValue, const char** ppEnd) { return ScanBoolean(pText, rValue, ppEnd); }
