#pragma once
// An owned pointer in a class's field list (FieldExchange.h). The media know registered raw
// pointers: the owned target is exchanged as one, and what a reader brings back becomes owned,
// releasing what the pointer held before.
//
//     ExchangeOwnedValue(pArchive, "LevelClock", m_pLevelClock);
#include "TAV/Core/OwnedPtr.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Design/FieldExchange.h"

#include <type_traits>

template <class TArchive, class T>
void ExchangeOwnedValue(TArchive* pArchive, const char* pName, TOwnedPtr<T>& rpOwned)
{
    TRawPtr<T> pValue(rpOwned.GetPtr());
    ExchangeNamedValue(pArchive, pName, pValue);
    if constexpr (std::is_same_v<TArchive, IArchiveReader> || std::is_same_v<TArchive, TSnapshotReading>)
        rpOwned.Assign(pValue.GetLivePtr());
}
