#pragma once
// Real property texts: written "%g"; read as a decimal number within the range of a float.
#include <span>

char* FormatReal(float fValue, std::span<char> buffer);
bool ParseReal(const char* pText, float& rValue, const char** ppEnd);
