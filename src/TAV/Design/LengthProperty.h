#pragma once
// Length property texts: metres, written with the metric unit that suits the value ("2.5dm") and
// read with an optional unit symbol.
#include <span>

char* FormatLength(float fMetres, std::span<char> buffer);
bool ParseLength(const char* pText, float& rMetres, const char** ppEnd);
