#pragma once
// Method texts, as delegates name the handlers they bind: "Class.Method", or "NULL" for none.
// A method is named through the instance it is bound to: a virtual method's erased value is its
// slot in the virtual table, which methods of unrelated classes share, so the value alone does
// not tell whose method it is.
#include "TAV/Core/FactoryTables.h"

#include <span>

class TFactory;

// The entry of the method in the table of the instance's class, or of its nearest base class
// whose own table lists it, and that class; NULL when none does.
const TMethodEntry* FindMethodOf(const TInstance* pObject, TMethod pMethod, const TFactory** ppClass = nullptr);
// "NULL" when FindMethodOf finds no entry.
char* FormatMethod(const TInstance* pObject, TMethod pMethod, std::span<char> buffer);
// The keyword "NULL" (any letter case) gives no method and no class; otherwise a class name, a
// '.' right after it, and a method of that class's own table. Names are case-sensitive.
bool ParseMethod(const char* pText, TMethod& rMethod, TFactory*& rClass, const char** ppEnd);
