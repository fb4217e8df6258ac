#pragma once
// What a property's value type is made of: its code, the value as a variant holds it, and the
// pair of functions that write and read its text. Accessors, list walkers and the named-value
// functions are built on these, one per type code:
//
//     TValueType<PROPERTY_LENGTH>::Format(fMetres, buffer)
//
// An enumeration's type is an object that knows its table; the others are empty.
#include "TAV/Design/AngleProperty.h"
#include "TAV/Design/BooleanProperty.h"
#include "TAV/Design/ColorProperty.h"
#include "TAV/Design/EnumProperty.h"
#include "TAV/Design/EnumTable.h"
#include "TAV/Design/IdProperty.h"
#include "TAV/Design/IntegerProperty.h"
#include "TAV/Design/LengthProperty.h"
#include "TAV/Design/MatrixProperty.h"
#include "TAV/Design/PointerProperty.h"
#include "TAV/Design/PositionProperty.h"
#include "TAV/Design/PropertyType.h"
#include "TAV/Design/RealProperty.h"
#include "TAV/Design/StringProperty.h"
#include "TAV/Design/TimeProperty.h"
#include "TAV/Design/UnsignedProperty.h"
#include "TAV/Design/VectorProperty.h"

#include <cstdint>
#include <span>

template <EPropertyType eType, class T, auto fnFormat, auto fnParse>
struct TTextValueType {
    static constexpr EPropertyType TYPE = eType;
    using TValue = T;

    static char* Format(const T& value, std::span<char> buffer) { return fnFormat(value, buffer); }
    static bool Parse(const char* pText, T& rValue, const char** ppEnd) { return fnParse(pText, rValue, ppEnd); }
};

template <EPropertyType eType>
struct TValueType;

template <>
struct TValueType<PROPERTY_INTEGER> : TTextValueType<PROPERTY_INTEGER, int32_t, &FormatInteger, &ParseInteger> {};
template <>
struct TValueType<PROPERTY_UNSIGNED> : TTextValueType<PROPERTY_UNSIGNED, uint32_t, &FormatUnsigned, &ParseUnsigned> {};
// Ids and instance pointers are written in the form that GetNumericIdMode chooses.
template <>
struct TValueType<PROPERTY_ID> {
    static constexpr EPropertyType TYPE = PROPERTY_ID;
    using TValue = uint32_t;

    static char* Format(uint32_t nId, std::span<char> buffer) { return FormatId(nId, buffer, GetNumericIdMode()); }
    static bool Parse(const char* pText, uint32_t& rId, const char** ppEnd) { return ParseId(pText, rId, ppEnd); }
};
template <>
struct TValueType<PROPERTY_BOOLEAN> : TTextValueType<PROPERTY_BOOLEAN, bool, &FormatBoolean, &ParseBoolean> {};
template <>
struct TValueType<PROPERTY_REAL> : TTextValueType<PROPERTY_REAL, float, &FormatReal, &ParseReal> {};
template <>
struct TValueType<PROPERTY_STRING> : TTextValueType<PROPERTY_STRING, const char*, &FormatString, &ParseString> {};
template <>
struct TValueType<PROPERTY_TIME> : TTextValueType<PROPERTY_TIME, float, &FormatTime, &ParseTime> {};
template <>
struct TValueType<PROPERTY_ANGLE> : TTextValueType<PROPERTY_ANGLE, float, &FormatAngle, &ParseAngle> {};
template <>
struct TValueType<PROPERTY_LENGTH> : TTextValueType<PROPERTY_LENGTH, float, &FormatLength, &ParseLength> {};
template <>
struct TValueType<PROPERTY_VECTOR> : TTextValueType<PROPERTY_VECTOR, RwV3d, &FormatVector, &ParseVector> {};
template <>
struct TValueType<PROPERTY_POSITION> : TTextValueType<PROPERTY_POSITION, RwV3d, &FormatPosition, &ParsePosition> {};
template <>
struct TValueType<PROPERTY_POINTER> : TTextValueType<PROPERTY_POINTER, TInstance*, &FormatPointer, &ParsePointer> {};
template <>
struct TValueType<PROPERTY_MATRIX> : TTextValueType<PROPERTY_MATRIX, RwMatrix, &FormatMatrix, &ParseMatrix> {};
template <>
struct TValueType<PROPERTY_COLOR> : TTextValueType<PROPERTY_COLOR, RwRGBAReal, &FormatColor, &ParseColor> {};

template <>
struct TValueType<PROPERTY_ENUM> {
    static constexpr EPropertyType TYPE = PROPERTY_ENUM;
    using TValue = int32_t;

    char* Format(int32_t nValue, std::span<char> buffer) const { return FormatEnum(nValue, *m_pTable, buffer); }
    bool Parse(const char* pText, int32_t& rValue, const char** ppEnd) const { return ParseEnum(pText, rValue, ppEnd, *m_pTable); }

    const TEnumTable* m_pTable;
};
