#pragma once
// Conversions between a pointer to an object and a pointer to one of its members or bases that
// sits at a fixed byte offset: the framework's way from a list node to the object that holds it.
#include "TAV/Core/Assert.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

// Adds nOffset bytes to p. NULL stays NULL only across an offset of 0; across any other offset
// it asserts and answers NULL.
template <class TTarget, class TSource>
TTarget* fast_cast(TSource* p, ptrdiff_t nOffset)
{
    if (p == nullptr) {
        TAV_ASSERT_MSG(nOffset == 0 || p != NULL, "fast_cast only works on non-zero pointers");
        return nullptr;
    }
    using TByte = std::conditional_t<std::is_const_v<TSource>, const char, char>;
    return reinterpret_cast<TTarget*>(reinterpret_cast<TByte*>(p) + nOffset);
}

// The byte offset of a data member within its class. The C++ ABI of our compilers represents a
// pointer to a data member as exactly that offset (converted to the class that is named, so a
// member of a base class gives its offset within the derived class).
template <class TClass, class TMember>
ptrdiff_t OffsetOfMember(TMember TClass::*pMember)
{
    static_assert(sizeof(pMember) == sizeof(ptrdiff_t), "data member pointers are offsets");
    ptrdiff_t nOffset = 0;
    std::memcpy(&nOffset, &pMember, sizeof(nOffset));
    return nOffset;
}
