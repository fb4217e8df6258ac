#pragma once
// Field texts, as event handlers name the event fields they subscribe to: the owning instance's
// pointer text, ';', and "Class.Field" with the most basic class whose instance holds the field
// (e.g. "REF:Path;TFlowSplineTrigger.Trigger"); "NULL" for no field.
#include "TAV/Core/FactoryTables.h"

#include <span>

char* FormatFieldRef(const void* pField, std::span<char> buffer);
// The keyword "NULL" (any letter case) gives no field; otherwise a pointer text naming a live
// instance, a separator, a class of that instance (its own or a base class) and a field of that
// class's own table. The field is the instance's address plus the field's offset.
bool ParseFieldRef(const char* pText, void*& rField, const char** ppEnd);
// The same, answering also the field's table entry (NULL for "NULL").
bool ParseFieldRef(const char* pText, void*& rField, const TFieldEntry*& rpEntry, const char** ppEnd);
