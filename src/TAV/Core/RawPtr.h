#pragma once
// A registered pointer that refers to an instance without owning it; any number of them may
// point at one instance. After its target died it holds TAV_INVALID_PTR (Get asserts) and can
// be assigned or reset as usual.
#include "TAV/Core/SmartPtr.h"

template <class T>
class TRawPtr final : public TSmartPtr<T> {
public:
    explicit TRawPtr(T* p = nullptr) { this->LinkRaw(p, this->ToInstance(p)); }
    ~TRawPtr() { this->m_Node.UnlinkIfLinked(); }
    // Moving hands the target over: the new pointer takes the old one's link, the old one is left
    // empty. So raw pointers can live in growable arrays, and a dangling one is still reported.
    TRawPtr(TRawPtr&& other) noexcept { this->TakeOverRaw(other); }
    TRawPtr& operator=(TRawPtr&& other) noexcept
    {
        if (&other != this)
            this->TakeOverRaw(other);
        return *this;
    }

    OWNERSHIP GetOwnership() const override { return OWNERSHIP_None; }

    // Assigning the current target again changes nothing.
    void Assign(T* p) { this->RelinkRaw(p, this->ToInstance(p)); }
    void Reset() { this->UnlinkRaw(); }
    TRawPtr& operator=(int zero)
    {
        TAV_ASSERT(zero==0);
        Reset();
        return *this;
    }
};
