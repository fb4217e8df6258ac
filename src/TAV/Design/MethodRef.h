#pragma once
// Method texts, as delegates name the handlers they bind: "Class.Method", or "NULL" for none.
// The class is the first in factory order whose own method table holds the method.
#include "TAV/Core/FactoryTables.h"

#include <span>

char* FormatMethod(TMethod pMethod, std::span<char> buffer);
// The keyword "NULL" (any letter case) gives no method; otherwise a class name, a '.' right after
// it, and a method of that class's own table. Names are case-sensitive.
bool ParseMethod(const char* pText, TMethod& rMethod, const char** ppEnd);
