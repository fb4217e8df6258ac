#pragma once
// Casts between reflected classes and interfaces by class id, through QueryInterface: they
// follow what an object says it is, across every base it has.
#include "TAV/Core/Assert.h"
#include "TAV/Core/Generic.h"
#include "TAV/Core/Instance.h"

#include <type_traits>

// The object as a T, or NULL when it is none (or NULL itself).
template <class T, class TSource>
T* Cast(TSource* pSource)
{
    if (pSource == nullptr)
        return nullptr;
    IGeneric* pGeneric = pSource->QueryInterface(T::GetClassId());
    if (pGeneric == nullptr)
        return nullptr;
    // Classes answer with their TInstance part, interfaces with their own.
    if constexpr (std::is_base_of_v<TInstance, T>)
        return static_cast<T*>(static_cast<TInstance*>(pGeneric));
    else
        return static_cast<T*>(pGeneric);
}

// For casts that must succeed: asserts on a NULL source and on a failed cast.
template <class T, class TSource>
T* TypeCast(TSource* pSource)
{
    TAV_ASSERT(pSource != NULL);
    T* pTarget = Cast<T>(pSource);
    TAV_ASSERT(pTarget != NULL);
    return pTarget;
}
