#pragma once
// A registered pointer that owns its instance: the target is Owned while the pointer holds it,
// and letting it go (Reset, another target, the pointer's death) marks it as garbage. So an
// instance dies with its owner, within the same TerminateGarbage.
#include "TAV/Core/SmartPtr.h"

template <class T>
class TOwnedPtr final : public TSmartPtr<T> {
public:
    explicit TOwnedPtr(T* p = nullptr) { this->LinkOwned(p, this->ToInstance(p)); }
    ~TOwnedPtr() { Reset(); }

    OWNERSHIP GetOwnership() const override { return OWNERSHIP_Owned; }

    // Assigning the current target again changes nothing; another target releases the old one
    // first.
    void Assign(T* p)
    {
        if (p == this->GetPtr())
            return;
        Reset();
        this->LinkOwned(p, this->ToInstance(p));
    }
    void Reset() { this->ReleaseOwned(this->GetInstance()); }
    TOwnedPtr& operator=(int zero)
    {
        TAV_ASSERT(zero==0);
        Reset();
        return *this;
    }
};
