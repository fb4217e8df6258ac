#pragma once
// Class texts: the class name, or "NULL" for no class. Read: the keyword "NULL" in any letter
// case, or an identifier that names a class exactly.
#include <span>

class TFactory;

char* FormatFactory(const TFactory* pFactory, std::span<char> buffer);
bool ParseFactory(const char* pText, TFactory*& rFactory, const char** ppEnd);
