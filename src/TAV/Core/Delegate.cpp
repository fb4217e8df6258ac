/*
 * Binds an instance to a method and checks the pair before Invoke calls it.
 */
#include "TAV/Core/Delegate.h"

#include "TAV/Core/Assert.h"

TDelegate::TDelegate(TInstance* pObject, TMethod pMethod) { Bind(pObject, pMethod); }

void TDelegate::Bind(TInstance* pObject, TMethod pMethod)
{
    // Both asserts run before the test, so two missing arguments give two reports; an earlier
    // binding then stays.
    const bool bObject = TAV_ASSERT(pObject != NULL);
    const bool bMethod = TAV_ASSERT(pMethod != NULL);
    if (!bObject || !bMethod)
        return;
    m_pObject.Assign(pObject);
    m_pMethod = pMethod;
}

void TDelegate::Reset()
{
    m_pObject.Reset();
    m_pMethod = nullptr;
}

// Asks without asserting. IsBound alone still counts a dead object, whose pointer is
// TAV_INVALID_PTR, as set.
bool TDelegate::IsCallable() const { return m_pObject.GetPtr() != TAV_INVALID_PTR && IsBound(); }

bool TDelegate::CheckBound() const
{
    const bool bObject = TAV_ASSERT(m_pObject != NULL);
    const bool bMethod = TAV_ASSERT(m_pMethod != NULL);
    return bObject && bMethod;
}

TInstance* TDelegate::GetCallableObject() const
{
    if (!CheckBound())
        return nullptr;
    // A dead object asserts here and answers NULL.
    return m_pObject.Get();
}
