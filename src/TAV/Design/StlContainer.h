/*
 * Adapts a member function that hands out a container to the position protocol of
 * IPropertyContainer. Begin allocates a position, GetItem and ItemToText read the item under it,
 * and Next advances it and frees it at the end, so a caller that stops earlier must call Release.
 * The position holds a container iterator: a change that invalidates it during the walk, such as a
 * vector growing, makes the next use undefined.
 */
#pragma once
// The list accessor of a list kept in a standard sequence container (a std::vector of instance
// pointers, times, vectors or strings), which a member function of the class hands out.
#include "TAV/Core/Assert.h"
#include "TAV/Design/PropertyAccessor.h"
#include "TAV/Design/PropertyContainer.h"

#include <functional>
#include <type_traits>

template <class TClass, class TType, class FGetList>
class TStlContainer final : public IPropertyContainer {
    using TList = std::remove_cvref_t<std::invoke_result_t<FGetList, TClass*>>;
    using TValue = typename TType::TValue;

    struct TPosition : TContainerPosition {
        TPosition(TClass* pObject, typename TList::const_iterator it) : m_pObject(pObject), m_it(it) {}

        // Kept because Next receives only the position and must fetch the list again to find its
        // end.
        TClass* m_pObject;
        typename TList::const_iterator m_it;
    };

public:
    explicit TStlContainer(FGetList getList) : m_getList(getList) {}

    int GetCount(TInstance* pInstance) const override
    {
        TClass* pObject = OwnerOf<TClass>(pInstance);
        if (pObject == nullptr)
            return 0;
        return static_cast<int>(ListOf(pObject).size());
    }

    TContainerPosition* Begin(TInstance* pInstance) const override
    {
        TClass* pObject = OwnerOf<TClass>(pInstance);
        if (pObject == nullptr || ListOf(pObject).empty())
            return nullptr;
        return new TPosition(pObject, ListOf(pObject).begin());
    }

    void Release(TContainerPosition*& iPos) const override
    {
        delete static_cast<TPosition*>(iPos);
        iPos = nullptr;
    }

    void Next(TContainerPosition*& iPos) const override
    {
        if (!TAV_ASSERT(iPos != NULL))
            return;
        TPosition* pPosition = static_cast<TPosition*>(iPos);
        // The end comes from a fresh call of the list getter, so that must return a reference to
        // the same container each time. With two items, the second call releases the position and
        // the caller's pointer becomes NULL, which ends its loop.
        if (++pPosition->m_it == ListOf(pPosition->m_pObject).end())
            Release(iPos);
    }

    void GetItem(const TContainerPosition* iPos, TVariant& rValue) const override
    {
        if (TAV_ASSERT(iPos != NULL))
            rValue = TVariant(TType::TYPE, ItemAt(iPos));
    }

    void ItemToText(const TContainerPosition* iPos, std::span<char> buffer) const override
    {
        buffer[0] = '\0';
        if (TAV_ASSERT(iPos != NULL))
            TType::Format(ItemAt(iPos), buffer);
    }

private:
    const TList& ListOf(TClass* pObject) const { return std::invoke(m_getList, pObject); }
    static TValue ItemAt(const TContainerPosition* iPos)
    {
        // A std::string item yields its c_str(), so the text is valid only while the stored string
        // stays unchanged.
        return ToPropertyValue<TValue>(*static_cast<const TPosition*>(iPos)->m_it);
    }

    FGetList m_getList;
};
