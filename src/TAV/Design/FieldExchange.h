#pragma once
// The media that a class's field list (TAV_DECLARE_FIELDS in ClassMacros.h) exchanges its fields
// with: a package's writer and reader (IArchiveWriter, IArchiveReader, see NamedValue.h) and a
// snapshot being written or read (TSnapshotWriting, TSnapshotReading). The list is one member
// template over the medium, one line per field:
//
//     ExchangeNamedValue(pArchive, "Interval", m_fInterval);
//     ExchangeNamedValue(pArchive, "SubStateList", "Item", m_SubStateList);
//     ExchangeReferences<TActivity>(pArchive, "SubActivities", "Item", GetSubActivityList(), fnTake);
//
// A snapshot holds the values without their names, in the order of the list: a value as
// SnapshotWrite writes it (an AsId, AsAngle ... or AsFilePath wrapper as its member), a list as
// its length and then its items.
#include "TAV/Core/OwnedPtr.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/NamedValue.h"

#include <concepts>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

// A snapshot seen as the medium of a field list: being written, or being read.
struct TSnapshotWriting {
    TSnapshot* pSnapshot;
};
struct TSnapshotReading {
    TSnapshot* pSnapshot;
};

template <class T>
void ExchangeNamedValue(TSnapshotWriting* pWriting, const char*, T& value)
{
    SnapshotWrite(pWriting->pSnapshot, value);
}

template <class T>
bool ExchangeNamedValue(TSnapshotReading* pReading, const char*, T& rValue)
{
    SnapshotRead(pReading->pSnapshot, rValue);
    return !pReading->pSnapshot->HasFailed();
}

template <class TType, class T>
void ExchangeNamedValue(TSnapshotWriting* pWriting, const char*, TTypedValue<TType, T> value)
{
    SnapshotWrite(pWriting->pSnapshot, value.m_rValue);
}

template <class TType, class T>
bool ExchangeNamedValue(TSnapshotReading* pReading, const char* pName, TTypedValue<TType, T> value)
{
    return ExchangeNamedValue(pReading, pName, value.m_rValue);
}

template <class TString>
void ExchangeNamedValue(TSnapshotWriting* pWriting, const char*, TFilePathValue<TString> path)
{
    SnapshotWrite(pWriting->pSnapshot, path.m_rPath);
}

template <class TString>
bool ExchangeNamedValue(TSnapshotReading* pReading, const char* pName, TFilePathValue<TString> path)
{
    return ExchangeNamedValue(pReading, pName, path.m_rPath);
}

template <CNamedValueList TList>
void ExchangeNamedValue(TSnapshotWriting* pWriting, const char*, const char*, const TList& list)
{
    SnapshotWriteInstances(pWriting->pSnapshot, list);
}

// The list is emptied and takes the items read; a length beyond what the snapshot holds ends at
// the snapshot's failure.
template <CNamedValueList TList>
bool ExchangeNamedValue(TSnapshotReading* pReading, const char*, const char*, TList& list)
{
    TSnapshot* pSnapshot = pReading->pSnapshot;
    list.clear();
    uint32_t nCount = 0;
    SnapshotRead(pSnapshot, nCount);
    for (uint32_t i = 0; i < nCount && !pSnapshot->HasFailed(); ++i) {
        typename TList::value_type item{};
        SnapshotRead(pSnapshot, item);
        list.push_back(std::move(item));
    }
    return !pSnapshot->HasFailed();
}

// An owned instance travels as a reference, the way the media know registered pointers; what is
// read passes into the owner's hands (the instance it held before is let go).
template <class TMedium, class T>
void ExchangeOwnedPointer(TMedium* pMedium, const char* pName, TOwnedPtr<T>& rpOwned)
{
    TRawPtr<T> pRead(rpOwned.GetPtr());
    ExchangeNamedValue(pMedium, pName, pRead);
    if constexpr (std::is_same_v<TMedium, IArchiveReader> || std::is_same_v<TMedium, TSnapshotReading>)
        rpOwned.Assign(pRead.GetLivePtr());
}

// A list of references that the class takes in its own way (linking, checking each): written
// from items, a range of TItem pointers or registered pointers; read, when the medium holds the
// list, as the TItem pointers in order (NULL for what names no live TItem), handed at once to
// fnTake(pArchive, std::span<TItem* const>). Answers whether the list was read.
template <class TItem, class TRange, class FTake>
bool ExchangeReferences(IArchiveWriter* pWriter, const char* pListName, const char* pItemName, const TRange& items, FTake&&)
{
    WriteNamedValue(pWriter, pListName, pItemName, items);
    return true;
}

template <class TItem, class TRange, class FTake>
bool ExchangeReferences(TSnapshotWriting* pWriting, const char*, const char*, const TRange& items, FTake&&)
{
    SnapshotWriteInstances(pWriting->pSnapshot, items);
    return true;
}

template <class TItem, class TRange, class FTake>
bool ExchangeReferences(IArchiveReader* pReader, const char* pListName, const char* pItemName, const TRange&, FTake&& fnTake)
{
    std::vector<TItem*> aItems;
    if (!ReadNamedValue(pReader, pListName, pItemName, aItems))
        return false;
    fnTake(pReader, std::span<TItem* const>(aItems));
    return true;
}

template <class TItem, class TRange, class FTake>
bool ExchangeReferences(TSnapshotReading* pReading, const char*, const char*, const TRange&, FTake&& fnTake)
{
    std::vector<TItem*> aItems;
    SnapshotReadInstances<TItem>(pReading->pSnapshot, [&aItems](TItem* pItem) { aItems.push_back(pItem); });
    fnTake(pReading, std::span<TItem* const>(aItems));
    return true;
}

// Reports data that a reader refuses, in the reader's way: to the package reader, which names the
// file and line; for a snapshot as a failed assertion. Answers false.
bool RefuseReadData(IArchiveReader* pReader, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
bool RefuseReadData(TSnapshotReading* pReading, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
