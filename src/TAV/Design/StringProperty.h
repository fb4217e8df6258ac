#pragma once
// String property texts: the text itself, written "(null)" for a NULL text and read whole,
// without parsing.
#include <span>

char* FormatString(const char* pValue, std::span<char> buffer);
bool ParseString(const char* pText, const char*& rValue, const char** ppEnd);
