/*
 * Writes integers in decimal and hands reading to ScanInteger, whose base 0 detects the notation.
 */
#include "TAV/Design/IntegerProperty.h"

#include "TAV/Core/Text.h"

char* FormatInteger(int32_t nValue, std::span<char> buffer) { return PrintInto(buffer, "%d", nValue); }

bool ParseInteger(const char* pText, int32_t& rValue, const char** ppEnd) { return ScanInteger(pText, rValue, ppEnd, 0); }
