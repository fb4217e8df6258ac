#pragma once
// Id texts: "$%08X", or the id's name from the id map. Read after optional "REF:", "DEF:" and
// "ID:" prefixes (each at most once, in that order): '$' and hexadecimal digits, or a name that
// the id map knows (in any letter case).
#include "TAV/Core/InstanceMap.h"
#include "TAV/Core/ScopedValue.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The most characters that the name of an id may have: what a reference is read into.
constexpr size_t MAX_ID_NAME_LENGTH = 255;

// Whether ids and references are written as numbers rather than names; a save sets it for its
// duration.
extern bool g_bWriteIdsAsNumbers;
bool GetNumericIdMode();

// The instances of the running load or save, NULL outside them. While a load sets it, references
// find their instances in it alone; while a save sets it, every id written by name is recorded
// in it, so that the writer can list the names it used.
extern TInstanceMap* g_pInstanceMap;

// Set the id form and the instance map for the life of a load or a save.
class TScopedIdFormat : public TScopedValue<bool> {
public:
    explicit TScopedIdFormat(bool bNumeric) : TScopedValue(g_bWriteIdsAsNumbers, bNumeric) {}
};

class TScopedInstanceMap : public TScopedValue<TInstanceMap*> {
public:
    explicit TScopedInstanceMap(TInstanceMap* pMap) : TScopedValue(g_pInstanceMap, pMap) {}
};

char* FormatId(uint32_t nId, std::span<char> buffer, bool bNumeric);
bool ParseId(const char* pText, uint32_t& rId, const char** ppEnd);
// The name that an id text gives, when it has more characters than a name may have; empty
// otherwise (a number, or a name that fits).
std::string_view FindOverlongName(const char* pText);
// The name that an id text gives when the id map does not know it, as a file must bind it before
// the text reads; empty for a number, a known name and a text that holds more than a name.
std::string_view FindUnboundName(const char* pText);
// What is wrong with such a name, with its start: "the name "..." has N characters; ...".
std::string DescribeOverlongName(std::string_view sName);
