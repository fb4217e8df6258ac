#pragma once
// The values that classes write into snapshots and read back, one SnapshotWrite and one
// SnapshotRead per value type: words, reals and vectors as raw copies, booleans as one byte,
// colours as their four reals, matrices as a raw copy, fixed strings as strings, registered
// pointers as cookies, and event handlers as their delegate and subscriptions.
#include "Kits/RenderWare/RwColor.h"
#include "Kits/RenderWare/RwMatrix.h"
#include "Kits/RenderWare/RwVector.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/Snapshot.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <type_traits>

class TEventHandler;

void SnapshotWrite(TSnapshot* pSnapshot, uint32_t nValue);
void SnapshotWrite(TSnapshot* pSnapshot, int32_t nValue);
void SnapshotWrite(TSnapshot* pSnapshot, float fValue);
void SnapshotWrite(TSnapshot* pSnapshot, bool bValue);
void SnapshotWrite(TSnapshot* pSnapshot, const RwV3d& vValue);
void SnapshotWrite(TSnapshot* pSnapshot, const RwRGBAReal& color);
// A copy of the whole matrix, flags and padding words included.
void SnapshotWrite(TSnapshot* pSnapshot, const RwMatrix& mValue);
// The delegate's object and method, then the subscribed events, the oldest first.
void SnapshotWrite(TSnapshot* pSnapshot, TEventHandler& handler);

// On a snapshot that holds no more, each leaves zeros (false, NULL).
void SnapshotRead(TSnapshot* pSnapshot, uint32_t& rValue);
void SnapshotRead(TSnapshot* pSnapshot, int32_t& rValue);
void SnapshotRead(TSnapshot* pSnapshot, float& rValue);
void SnapshotRead(TSnapshot* pSnapshot, bool& rValue);
void SnapshotRead(TSnapshot* pSnapshot, RwV3d& rValue);
void SnapshotRead(TSnapshot* pSnapshot, RwRGBAReal& rColor);
void SnapshotRead(TSnapshot* pSnapshot, RwMatrix& rValue);
// Ends the handler's subscriptions, binds its delegate as read and subscribes it to each event
// read. Events that lie outside a partial snapshot, and any event once the delegate did not bind,
// are passed over.
void SnapshotRead(TSnapshot* pSnapshot, TEventHandler& handler);

// A text as a counted string (TSnapshot::WriteString).
template <size_t N>
void SnapshotWrite(TSnapshot* pSnapshot, const TFixedString<N>& sText)
{
    pSnapshot->WriteString(sText);
}

// A stored text longer than the string's room fails the snapshot and leaves the string empty.
template <size_t N>
void SnapshotRead(TSnapshot* pSnapshot, TFixedString<N>& rText)
{
    pSnapshot->ReadString(std::span<char>(rText.GetString(), N));
}

// The cookie of the target's instance; an empty pointer, or one whose target died, writes 0.
void SnapshotWriteInstance(TSnapshot* pSnapshot, const TInstance* pInstance);

template <class T>
void SnapshotWrite(TSnapshot* pSnapshot, const TRawPtr<T>& pPointer)
{
    SnapshotWriteInstance(pSnapshot, pPointer.GetInstance());
}

// The object read, as a T: an object of another class reads as NULL.
template <class T>
void SnapshotRead(TSnapshot* pSnapshot, TRawPtr<T>& rPointer)
{
    rPointer.Assign(Cast<T>(pSnapshot->ReadObject()));
}

// An enumeration as its underlying word.
template <class E>
    requires std::is_enum_v<E>
void SnapshotWrite(TSnapshot* pSnapshot, E eValue)
{
    SnapshotWrite(pSnapshot, static_cast<std::underlying_type_t<E>>(eValue));
}

template <class E>
    requires std::is_enum_v<E>
void SnapshotRead(TSnapshot* pSnapshot, E& rValue)
{
    std::underlying_type_t<E> nValue{};
    SnapshotRead(pSnapshot, nValue);
    rValue = static_cast<E>(nValue);
}

// A plain instance pointer: an object of another class reads as NULL.
template <class T>
    requires std::derived_from<T, TInstance>
void SnapshotRead(TSnapshot* pSnapshot, T*& rPointer)
{
    rPointer = Cast<T>(pSnapshot->ReadObject());
}

// A list of references: its length (u32), then each item's cookie. Items are instance pointers
// or registered pointers.
template <class TRange>
void SnapshotWriteInstances(TSnapshot* pSnapshot, const TRange& items)
{
    SnapshotWrite(pSnapshot, static_cast<uint32_t>(std::size(items)));
    for (const auto& item : items) {
        if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(item)>>)
            SnapshotWriteInstance(pSnapshot, item);
        else
            SnapshotWrite(pSnapshot, item);
    }
}

// Reads such a list, handing each item to fnAdd as a T (NULL for an object of another class). A
// length beyond what the snapshot holds ends at the snapshot's failure.
template <class T, class FAdd>
void SnapshotReadInstances(TSnapshot* pSnapshot, FAdd fnAdd)
{
    uint32_t nCount = 0;
    SnapshotRead(pSnapshot, nCount);
    for (uint32_t i = 0; i < nCount && !pSnapshot->HasFailed(); ++i)
        fnAdd(Cast<T>(pSnapshot->ReadObject()));
}
