#pragma once
// The factory of one class T: one static object per class, made by the class's accessor on its
// first call. It allocates T's instances on the heap or, for a pooled class, in blocks of its
// free list's entry size, and constructs them with the creation argument when T takes one.
#include "TAV/Core/Assert.h"
#include "TAV/Core/Factory.h"

#include <type_traits>

template <class T>
class TFactoryOf final : public TFactory {
public:
    TFactoryOf(const char* pName, int32_t nPriority, int32_t nCount, TFactory* pParent,
               const TMethodEntry* pMethods = nullptr, const TFieldEntry* pFields = nullptr)
        : TFactory(pName, nPriority, sizeof(T), nCount, pParent, pMethods, pFields)
    {
        if (GetMode() == FACTORY_MODE_REFUSED)
            TAV_ASSERT(0);
        if constexpr (!std::is_abstract_v<T>)
            if (GetMode() == FACTORY_MODE_HEAP || GetMode() == FACTORY_MODE_POOLED)
                SetInstanceFunctions(&Create, &RevokeBlock);
    }

private:
    static TInstance* Create(TFactory* pFactory, uint32_t nCreationArg)
    {
        void* pMemory =
            TInstance::operator new(static_cast<TFactoryOf*>(pFactory)->GetAllocationSize(), __FILE__, __LINE__);
        if (pMemory == nullptr)
            return nullptr;
        if constexpr (requires { ::new (pMemory) T(nCreationArg); })
            return ::new (pMemory) T(nCreationArg);
        else
            return ::new (pMemory) T;
    }
};

// The factory of a class, through its static accessor (TInstance's has a name of its own).
template <class T>
TFactory* GetFactoryOf()
{
    if constexpr (std::is_same_v<T, TInstance>)
        return TInstance::GetClassFactory();
    else
        return T::GetFactory();
}
