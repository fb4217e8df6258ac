#pragma once
// Conversions between the types that classes keep their values in and the value types of
// properties: an actor's pointer is an instance pointer, a TVector3 a vector, an enumeration or
// a narrow number the property's 32-bit number.
#include "TAV/Core/Cast.h"
#include "TAV/Core/Instance.h"

#include <string>
#include <type_traits>

// A registered pointer gives its target, NULL when the target died; an interface pointer gives
// the instance behind the interface.
template <class TValue, class TMember>
TValue ToPropertyValue(const TMember& member)
{
    if constexpr (std::is_same_v<TMember, std::string>)
        return member.c_str();
    else if constexpr (requires { member.GetLivePtr(); })
        return ToPropertyValue<TValue>(member.GetLivePtr());
    else if constexpr (std::is_pointer_v<TMember> && std::is_same_v<TValue, TInstance*> &&
                       !std::is_convertible_v<TMember, TInstance*>)
        return member != nullptr ? member->GetInstance() : nullptr;
    else
        return static_cast<TValue>(member);
}

// An instance of another class than the member accepts becomes NULL.
template <class TMember, class TValue>
TMember FromPropertyValue(const TValue& value)
{
    if constexpr (std::is_pointer_v<TMember> && std::is_same_v<TValue, TInstance*>) {
        return Cast<std::remove_pointer_t<TMember>>(value);
    } else if constexpr (std::is_base_of_v<TValue, TMember> && !std::is_same_v<TValue, TMember>) {
        TMember member;
        static_cast<TValue&>(member) = value;
        return member;
    } else {
        return static_cast<TMember>(value);
    }
}
