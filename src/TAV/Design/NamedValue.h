#pragma once
// Named values: how each class writes and reads its properties in its WriteProperties and
// ReadProperties, one line per property, with the names of the data files:
//
//     WriteNamedValue(pWriter, "TimeScale", m_fTimeScale);
//     WriteNamedValue(pWriter, "Heading", AsAngle(m_fHeading));
//     WriteNamedValue(pWriter, "Intervals", "Interval", m_aIntervals);
//     ReadNamedValue(pReader, "TimeScale", m_fTimeScale);
//
// The member's type chooses the value type: bool, int32_t (integer), uint32_t (unsigned), float
// (real; a time is written and read alike), RwV3d or TVector3 (vector), RwRGBAReal or TColor
// (colour), RwMatrix or TMatrix, TFixedString (string), TRawPtr (instance pointer), and a standard sequence of any
// of these or of plain instance pointers (a list of items of one name). Ids, angles, lengths,
// positions and enumerations wrap the member: AsId, AsAngle, AsLength, AsPosition, AsEnum.
//
// Reading answers whether the value was read. A name that the file does not hold leaves the
// member as it is; a text that does not read is reported through the reader, with the text,
// and leaves the member too (an enumeration's text as not a valid enumeration value). White space
// around a value is no part of it. A text that reads only in part ("0,5" for a real) gives the
// value of the part, and a warning names what is left unread. A number of the instance's own
// property outside the range its class declares for it (ValueRange.h) is refused as a text that
// does not read is, and the member kept. Strings are taken as they are,
// except file paths, AsFilePath, which lose the white space around them.
//
// A class that reads what it writes lists its properties once, for both directions, with
// ExchangeNamedValue in a member template that WriteProperties calls with the writer and
// ReadProperties with the reader:
//
//     template <class TArchive>
//     void TClock::ExchangeProperties(TArchive* pArchive)
//     {
//         ExchangeNamedValue(pArchive, "TimeScale", m_fTimeScale);
//         ExchangeNamedValue(pArchive, "Heading", AsAngle(m_fHeading));
//     }
#include "TAV/Core/ArchiveReader.h"
#include "TAV/Core/ArchiveWriter.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Color.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Matrix.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/Text.h"
#include "TAV/Core/Vector3.h"
#include "TAV/Design/ValueConversion.h"
#include "TAV/Design/ValueRange.h"
#include "TAV/Design/ValueType.h"

#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

class TFactoryNode;

// A member seen as a value of the type TType; T is const for writing.
template <class TType, class T>
struct TTypedValue {
    T& m_rValue;
    TType m_Type = {};
};

template <class T>
TTypedValue<TValueType<PROPERTY_ID>, T> AsId(T& rValue) { return {rValue}; }
template <class T>
TTypedValue<TValueType<PROPERTY_ANGLE>, T> AsAngle(T& rValue) { return {rValue}; }
template <class T>
TTypedValue<TValueType<PROPERTY_LENGTH>, T> AsLength(T& rValue) { return {rValue}; }
template <class T>
TTypedValue<TValueType<PROPERTY_POSITION>, T> AsPosition(T& rValue) { return {rValue}; }
template <class T>
TTypedValue<TValueType<PROPERTY_ENUM>, T> AsEnum(T& rValue, const TEnumTable& table) { return {rValue, {&table}}; }

// A value text without the white space around it, ended for the parsers: the text itself when
// nothing trails it, else a copy.
class TValueText {
public:
    explicit TValueText(const char* pText);
    TValueText(const TValueText&) = delete;
    TValueText& operator=(const TValueText&) = delete;

    const char* Get() const { return m_pText; }

private:
    std::string m_sCopy;
    const char* m_pText;
};

// Tells through the reader of the text after pEnd, where the parser of pText stopped, when more
// than white space stands there: the value stands as read, and the rest is left unread.
void WarnOfUnreadText(IArchiveReader* pReader, const char* pText, const char* pEnd);
// The declaration of the named property of the instance being read when it declares a range that
// does not hold the value; NULL otherwise.
const TFactoryNode* FindRangeRefusing(IArchiveReader* pReader, const char* pName, double fValue);
// Reports the text as out of the declaration's range, the member staying at the kept text;
// answers false.
bool ReportOutOfRange(IArchiveReader* pReader, const TFactoryNode* pDeclaration, const char* pText, const char* pKept);
// Reports the text as not a valid property value; answers false.
bool ReportInvalidValue(IArchiveReader* pReader, const char* pText);
// Reports the text as not a valid enumeration value; answers false.
bool ReportInvalidEnumValue(IArchiveReader* pReader, const char* pText);
// The instance that the named value refers to. A text that names no live instance fails and is
// reported, except in a partial load: there the instance counts as gone and reads as NULL,
// announced on the debugger output when bWarnIfGone. An instance that does not answer the
// accepted class id (its class and the classes derived from it, or an interface) fails and is
// reported with what it is and what is accepted.
bool ReadPointerValue(IArchiveReader* pReader, const char* pName, uint32_t nAcceptedClassId, TInstance*& rInstance,
                      bool bWarnIfGone);
// ReadPointerValue's reading of a value text the reader handed out.
bool ParsePointerValue(IArchiveReader* pReader, const char* pRead, uint32_t nAcceptedClassId, TInstance*& rInstance,
                       bool bWarnIfGone);
// Copies the named text into the buffer; a longer text is cut to fit, with a warning at the
// value's line.
bool ReadTextValue(IArchiveReader* pReader, const char* pName, std::span<char> buffer);
// The named file path without the white space around it; nothing when the file holds no such
// value, an empty path for one that the data drive refuses or that names a file of another kind
// than eTaken (reported at its line; *pRefused, when given, tells which). The text stays valid
// for the load.
std::optional<std::string_view> ReadFilePath(IArchiveReader* pReader, const char* pName, EDataFileKind eTaken,
                                             bool* pRefused = nullptr);
// Copies the named file path into the buffer as ReadTextValue copies a text.
bool ReadFilePathValue(IArchiveReader* pReader, const char* pName, EDataFileKind eTaken, std::span<char> buffer);

// A text member that names a file of the kind its property takes.
template <class TString>
struct TFilePathValue {
    TString& m_rPath;
    EDataFileKind m_eTaken;
};

template <class TString>
TFilePathValue<TString> AsFilePath(TString& rPath, EDataFileKind eTaken) { return {rPath, eTaken}; }

template <class TType, class T>
void WriteNamedValue(IArchiveWriter* pWriter, const char* pName, TTypedValue<TType, T> value)
{
    TFixedString<256> sText;
    value.m_Type.Format(ToPropertyValue<typename TType::TValue>(value.m_rValue),
                        std::span<char>(sText.GetString(), decltype(sText)::MAX_LENGTH));
    pWriter->WriteValue(pName, sText);
}

template <class TType, class T>
bool ReadNamedValue(IArchiveReader* pReader, const char* pName, TTypedValue<TType, T> value)
{
    const char* pRead = pReader->ReadValue(pName);
    if (pRead == nullptr)
        return false;
    const TValueText text(pRead);
    typename TType::TValue read{};
    const char* pEnd = nullptr;
    if (!value.m_Type.Parse(text.Get(), read, &pEnd)) {
        if constexpr (TType::TYPE == PROPERTY_ENUM)
            return ReportInvalidEnumValue(pReader, text.Get());
        return ReportInvalidValue(pReader, text.Get());
    }
    WarnOfUnreadText(pReader, text.Get(), pEnd);
    if constexpr (IsRangedType(TType::TYPE)) {
        if (const TFactoryNode* pDeclaration = FindRangeRefusing(pReader, pName, static_cast<double>(read))) {
            char sKept[64];
            value.m_Type.Format(ToPropertyValue<typename TType::TValue>(value.m_rValue), sKept);
            return ReportOutOfRange(pReader, pDeclaration, text.Get(), sKept);
        }
    }
    value.m_rValue = FromPropertyValue<T>(read);
    return true;
}

// The value type that a member of type T has by itself.
template <class T>
struct TNaturalValueType {};
template <>
struct TNaturalValueType<bool> { using Type = TValueType<PROPERTY_BOOLEAN>; };
template <>
struct TNaturalValueType<int32_t> { using Type = TValueType<PROPERTY_INTEGER>; };
template <>
struct TNaturalValueType<uint32_t> { using Type = TValueType<PROPERTY_UNSIGNED>; };
template <>
struct TNaturalValueType<float> { using Type = TValueType<PROPERTY_REAL>; };
template <>
struct TNaturalValueType<RwV3d> { using Type = TValueType<PROPERTY_VECTOR>; };
template <>
struct TNaturalValueType<TVector3> { using Type = TValueType<PROPERTY_VECTOR>; };
template <>
struct TNaturalValueType<RwRGBAReal> { using Type = TValueType<PROPERTY_COLOR>; };
template <>
struct TNaturalValueType<TColor> { using Type = TValueType<PROPERTY_COLOR>; };
template <>
struct TNaturalValueType<RwMatrix> { using Type = TValueType<PROPERTY_MATRIX>; };
template <>
struct TNaturalValueType<TMatrix> { using Type = TValueType<PROPERTY_MATRIX>; };

template <class T>
concept CNaturalValue = requires { typename TNaturalValueType<T>::Type; };

template <CNaturalValue T>
void WriteNamedValue(IArchiveWriter* pWriter, const char* pName, const T& value)
{
    WriteNamedValue(pWriter, pName, TTypedValue<typename TNaturalValueType<T>::Type, const T>{value});
}

template <CNaturalValue T>
bool ReadNamedValue(IArchiveReader* pReader, const char* pName, T& rValue)
{
    return ReadNamedValue(pReader, pName, TTypedValue<typename TNaturalValueType<T>::Type, T>{rValue});
}

template <size_t N>
void WriteNamedValue(IArchiveWriter* pWriter, const char* pName, const TFixedString<N>& sText)
{
    pWriter->WriteValue(pName, sText);
}

// The text as it is, without parsing; nothing is reported.
template <size_t N>
bool ReadNamedValue(IArchiveReader* pReader, const char* pName, TFixedString<N>& sText)
{
    return ReadTextValue(pReader, pName, std::span<char>(sText.GetString(), N));
}

template <class TString>
void WriteNamedValue(IArchiveWriter* pWriter, const char* pName, TFilePathValue<TString> path)
{
    pWriter->WriteValue(pName, path.m_rPath);
}

template <size_t N>
bool ReadNamedValue(IArchiveReader* pReader, const char* pName, TFilePathValue<TFixedString<N>> path)
{
    return ReadFilePathValue(pReader, pName, path.m_eTaken, std::span<char>(path.m_rPath.GetString(), N));
}

// An instance pointer; a pointer whose target died is written as "NULL".
template <class T>
    requires std::derived_from<T, TInstance>
void WriteNamedValue(IArchiveWriter* pWriter, const char* pName, T* pValue)
{
    TInstance* pInstance = pValue;
    WriteNamedValue(pWriter, pName, TTypedValue<TValueType<PROPERTY_POINTER>, TInstance*>{pInstance});
}

template <class T>
void WriteNamedValue(IArchiveWriter* pWriter, const char* pName, const TRawPtr<T>& pPointer)
{
    const bool bDead = static_cast<void*>(pPointer.GetPtr()) == TAV_INVALID_PTR;
    WriteNamedValue(pWriter, pName, bDead ? nullptr : pPointer.GetInstance());
}

// A reference to an instance of another class than T is reported and leaves the pointer as it
// is. In a partial load a reference to an instance that is gone reads as NULL, with a warning.
template <class T>
bool ReadNamedValue(IArchiveReader* pReader, const char* pName, TRawPtr<T>& rPointer)
{
    TInstance* pInstance = nullptr;
    if (!ReadPointerValue(pReader, pName, T::GetClassId(), pInstance, true))
        return false;
    rPointer.Assign(Cast<T>(pInstance));
    return true;
}

template <class TList>
concept CNamedValueList = requires(TList& list, typename TList::value_type item) {
    list.clear();
    list.push_back(std::move(item));
};

// A list: the items in order, each a value of the item name.
template <CNamedValueList TList>
void WriteNamedValue(IArchiveWriter* pWriter, const char* pListName, const char* pItemName, const TList& list)
{
    pWriter->BeginList(pListName);
    for (const auto& item : list)
        WriteNamedValue(pWriter, pItemName, item);
    pWriter->EndList();
}

template <class T>
bool ReadListItem(IArchiveReader* pReader, const char* pName, T& rItem)
{
    return ReadNamedValue(pReader, pName, rItem);
}

// A plain pointer item; in a partial load a reference to an instance that is gone reads as
// NULL, without a warning. An item that is there but refused (empty, naming no instance, or one
// of another class than T) is reported and reads as NULL: the items after it are still read.
template <class T>
bool ReadListItem(IArchiveReader* pReader, const char* pName, T*& rItem)
{
    const char* pRead = pReader->ReadValue(pName);
    if (pRead == nullptr)
        return false;
    TInstance* pInstance = nullptr;
    if (TrimBlanks(pRead).empty())
        ArchiveError(pReader, "the item is empty: it names no instance");
    else
        ParsePointerValue(pReader, pRead, T::GetClassId(), pInstance, false);
    rItem = Cast<T>(pInstance);
    return true;
}

// A registered pointer item reads as a plain pointer item does.
template <class T>
bool ReadListItem(IArchiveReader* pReader, const char* pName, TRawPtr<T>& rItem)
{
    T* pItem = nullptr;
    if (!ReadListItem(pReader, pName, pItem))
        return false;
    rItem.Assign(pItem);
    return true;
}

// A list that the file does not hold is left as it is and answers false. Otherwise the list
// is emptied and takes the items in order up to the first that is absent or does not read (a
// pointer item that does not read stands as NULL). Each item read is first offered to
// fnAccept(pReader, item), which refuses one it cannot take by answering false, having said why
// through the reader (which names the item's line): a refused item is left out, and the items
// after it are read.
template <CNamedValueList TList, class FAccept>
bool ReadNamedValue(IArchiveReader* pReader, const char* pListName, const char* pItemName, TList& list,
                    FAccept&& fnAccept)
{
    if (!pReader->BeginList(pListName))
        return false;
    list.clear();
    for (;;) {
        typename TList::value_type item{};
        if (!ReadListItem(pReader, pItemName, item))
            break;
        if (fnAccept(pReader, std::as_const(item)))
            list.push_back(std::move(item));
    }
    pReader->EndList();
    return true;
}

template <CNamedValueList TList>
bool ReadNamedValue(IArchiveReader* pReader, const char* pListName, const char* pItemName, TList& list)
{
    return ReadNamedValue(pReader, pListName, pItemName, list, [](IArchiveReader*, const auto&) { return true; });
}

template <class... TArgs>
void ExchangeNamedValue(IArchiveWriter* pWriter, TArgs&&... args)
{
    WriteNamedValue(pWriter, std::forward<TArgs>(args)...);
}

template <class... TArgs>
bool ExchangeNamedValue(IArchiveReader* pReader, TArgs&&... args)
{
    return ReadNamedValue(pReader, std::forward<TArgs>(args)...);
}
