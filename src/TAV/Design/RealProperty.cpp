/*
 * Turns reals into text and back; "%g" keeps six significant digits, so 1234567 is written
 * 1.23457e+06.
 */
#include "TAV/Design/RealProperty.h"

#include "TAV/Core/Text.h"

char* FormatReal(float fValue, std::span<char> buffer) { return PrintInto(buffer, "%g", static_cast<double>(fValue)); }

bool ParseReal(const char* pText, float& rValue, const char** ppEnd) { return ScanReal(pText, rValue, ppEnd); }
