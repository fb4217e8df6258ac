#pragma once
// Instance pointer texts: "NULL", or "REF:" and the id text of the instance's id, in the form that
// GetNumericIdMode chooses. Read: the keyword "NULL" in any letter case, or an id text naming a
// live instance.
#include <span>

class TInstance;

char* FormatPointer(const TInstance* pInstance, std::span<char> buffer);
// The instance is found in g_pInstanceMap while it is set, else in every factory's instance lists
// in factory order; an id without an instance fails.
bool ParsePointer(const char* pText, TInstance*& rInstance, const char** ppEnd);
