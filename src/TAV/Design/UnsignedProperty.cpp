/*
 * Writes unsigned numbers in decimal; base 0 lets a prefix choose, so "0x10" reads as 16.
 */
#include "TAV/Design/UnsignedProperty.h"

#include "TAV/Core/Text.h"

char* FormatUnsigned(uint32_t nValue, std::span<char> buffer) { return PrintInto(buffer, "%u", nValue); }

bool ParseUnsigned(const char* pText, uint32_t& rValue, const char** ppEnd) { return ScanUnsigned(pText, rValue, ppEnd, 0); }
