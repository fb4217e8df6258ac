#pragma once
// Boolean property texts: written "true" or "false"; read as true, yes, 1, false, no or 0 in any
// letter case (the word must be the whole text).
#include <span>

char* FormatBoolean(bool bValue, std::span<char> buffer);
bool ParseBoolean(const char* pText, bool& rValue, const char** ppEnd);
