#pragma once
// Enumeration property texts: the name of the first table entry with the value (an empty text
// when no entry has it); read as an item that names an entry in any letter case. And the
// declaration of an enumeration property, which steps from entry to entry of its table.
#include "TAV/Design/EnumTable.h"
#include "TAV/Design/Property.h"

#include <cstdint>
#include <span>

char* FormatEnum(int32_t nValue, const TEnumTable& table, std::span<char> buffer);
bool ParseEnum(const char* pText, int32_t& rValue, const char** ppEnd, const TEnumTable& table);

class TEnumProperty final : public TProperty {
public:
    TEnumProperty(TMemberList* pList, const char* pName, const TEnumTable& table,
                  std::unique_ptr<TPropertyGetter> pGetter, std::unique_ptr<TPropertySetter> pSetter)
        : TProperty(pList, pName, PROPERTY_ENUM, std::move(pGetter), std::move(pSetter)), m_pTable(&table)
    {
    }

protected:
    // The entry nDelta places after the value's entry, within the table; a value without an
    // entry stands after the last one. An empty table leaves the value.
    void Step(TVariant& rValue, int nDelta, int nComponent) const override;

private:
    const TEnumTable* m_pTable;
};
