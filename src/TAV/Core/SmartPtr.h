#pragma once
// Registered pointers. A registered pointer links itself into the referrer list of the instance
// it points at, so that the instance, when it dies, reports every pointer still pointing at it
// and leaves it holding TAV_INVALID_PTR. TRawPtr refers without owning; TOwnedPtr owns its
// target (RawPtr.h, OwnedPtr.h).
#include "TAV/Core/Assert.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/Node.h"

#include <cstdint>
#include <type_traits>

// The value of a registered pointer whose target died while it pointed there.
#define TAV_INVALID_PTR (reinterpret_cast<void*>(uintptr_t{0xDEADBEEF}))

// The untyped base: the target is held as the pointer's class, erased, beside its TInstance part.
class TSmartPtrBase {
public:
    TSmartPtrBase(const TSmartPtrBase&) = delete;
    TSmartPtrBase& operator=(const TSmartPtrBase&) = delete;

    // The ownership that this kind of pointer gives its target.
    virtual OWNERSHIP GetOwnership() const = 0;

protected:
    TSmartPtrBase() = default;
    ~TSmartPtrBase() = default;

    // Each takes the new target as the pointer's class and as its TInstance part. Only a live
    // target is linked: NULL and TAV_INVALID_PTR are stored as they are.
    void LinkRaw(void* pNew, TInstance* pNewInstance);
    void RelinkRaw(void* pNew, TInstance* pNewInstance);
    void UnlinkRaw();
    // Takes the other pointer's target and its place in the target's referrers, or among the
    // dangling pointers that wait for the end of a garbage run; the other is left empty.
    void TakeOverRaw(TSmartPtrBase& other);
    // An instance that is already owned or shared is refused: the pointer stays empty.
    void LinkOwned(void* pNew, TInstance* pNewInstance);
    void UnlinkOwned(TInstance* pCurrentInstance);
    // Lets go of the target and marks it as garbage. A target that died by other means
    // (TAV_INVALID_PTR) counts as none: the pointer only empties.
    void ReleaseOwned(TInstance* pCurrentInstance);

    static bool IsLive(const void* p) { return p != NULL && p != TAV_INVALID_PTR; }

    TNode m_Node;
    void* m_pSubject = nullptr;

private:
    friend class TStillReferenced;

    static TSmartPtrBase* FromNode(TNode* pNode);
};

template <class T>
class TSmartPtr : public TSmartPtrBase {
public:
    // The target; an empty or dangling pointer asserts and answers NULL.
    T* Get() const
    {
        if (!TAV_ASSERT(m_pSubject != NULL && m_pSubject != TAV_INVALID_PTR))
            return nullptr;
        return GetPtr();
    }
    // NULL, the target or TAV_INVALID_PTR, unchecked.
    T* GetPtr() const { return static_cast<T*>(m_pSubject); }
    TInstance* GetInstance() const { return ToInstance(GetPtr()); }

    // Callers compare with 0 to test for a target.
    bool operator!=(const void* p) const { return m_pSubject != p; }
    bool operator==(int zero) const
    {
        TAV_ASSERT(zero==0);
        return m_pSubject == nullptr;
    }

    // The target, or NULL when there is none or it died: for holders that outlive their targets.
    T* GetLivePtr() const { return IsLive(m_pSubject) ? GetPtr() : nullptr; }
    // The target of a link its holder cannot work without. A holder read from a package had an
    // unset link named at its line as it loaded, and answers NULL quietly; one made in code
    // asserts, its only report. A dead target was reported as it died.
    T* GetUnlessNamedAtLoad(bool bHolderReadFromPackage) const
    {
        return !bHolderReadFromPackage && m_pSubject == nullptr ? Get() : GetLivePtr();
    }

    // The TInstance part of a T, or of the instance behind an interface T; NULL and
    // TAV_INVALID_PTR pass unchanged.
    static TInstance* ToInstance(T* p)
    {
        if (!IsLive(p))
            return static_cast<TInstance*>(static_cast<void*>(p));
        if constexpr (std::is_base_of_v<TInstance, T>)
            return static_cast<TInstance*>(p);
        else
            return p->GetInstance();
    }

protected:
    TSmartPtr() = default;
    ~TSmartPtr() = default;
};
