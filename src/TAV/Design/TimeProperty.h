#pragma once
// Time property texts: seconds, written and read as reals.
#include "TAV/Design/RealProperty.h"

inline char* FormatTime(float fSeconds, std::span<char> buffer) { return FormatReal(fSeconds, buffer); }
inline bool ParseTime(const char* pText, float& rSeconds, const char** ppEnd) { return ParseReal(pText, rSeconds, ppEnd); }
