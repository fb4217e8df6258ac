#pragma once
// Enumeration property texts: the name of the first table entry with the value (an empty text
// when no entry has it); read as an item that names an entry in any letter case.
#include "TAV/Design/EnumTable.h"

#include <cstdint>
#include <span>

char* FormatEnum(int32_t nValue, const TEnumTable& table, std::span<char> buffer);
bool ParseEnum(const char* pText, int32_t& rValue, const char** ppEnd, const TEnumTable& table);
