#pragma once
// A bound method: an instance and one of its methods, called with the arguments of the event it
// handles. The instance is held by a registered pointer, so a delegate whose instance died holds
// TAV_INVALID_PTR instead of a dangling address.
#include "TAV/Core/FactoryTables.h"
#include "TAV/Core/RawPtr.h"

#include <bit>

// A handler method of any signature as the method tables hold it. Member function pointers of
// one class have one representation whatever their signature; Invoke converts it back.
template <class TClass, class... TArgs>
TMethod ToMethod(void (TClass::*pMethod)(TArgs...))
{
    static_assert(std::is_base_of_v<TInstance, TClass>, "handler methods belong to instances");
    return std::bit_cast<TMethod>(static_cast<void (TInstance::*)(TArgs...)>(pMethod));
}

class TDelegate {
public:
    TDelegate() = default;
    // Asserts that both are given.
    TDelegate(TInstance* pObject, TMethod pMethod);
    TDelegate(const TDelegate&) = delete;
    TDelegate& operator=(const TDelegate&) = delete;

    // Asserts that both are given; binds nothing otherwise.
    void Bind(TInstance* pObject, TMethod pMethod);
    void Reset();

    // The object; NULL or TAV_INVALID_PTR when there is none.
    TInstance* GetObject() const { return m_pObject.GetPtr(); }
    TMethod GetMethod() const { return m_pMethod; }
    // Both object and method are set (the object may have died since).
    bool IsBound() const { return m_pObject != NULL && m_pMethod != nullptr; }
    // Bound to an object that still lives: Invoke would call it.
    bool IsCallable() const;

    // Calls the method on the object with the arguments of the event. An unbound delegate, or
    // one whose object died, asserts and calls nothing.
    template <class... TArgs>
    void Invoke(TArgs... args) const
    {
        TInstance* pObject = GetCallableObject();
        if (pObject == nullptr)
            return;
        const auto pMethod = std::bit_cast<void (TInstance::*)(TArgs...)>(m_pMethod);
        (pObject->*pMethod)(args...);
    }

    // Asserts that object and method are set; true when both are.
    bool CheckBound() const;

private:
    TInstance* GetCallableObject() const;

    TRawPtr<TInstance> m_pObject;
    TMethod m_pMethod = nullptr;
};
