/*
 * Lets property code walk an intrusive node list without knowing the class that owns it. Begin
 * allocates a position on the first node, Next moves it along, and GetItem and ItemToText turn its
 * node back into the item. Positions belong to the caller until Next runs off the end or Release
 * is called.
 */
#pragma once
// The list accessor of a list kept in a framework TNodeList, which a member function of the
// class hands out; its items are instances of TItem, linked into it through their member pNode.
#include "TAV/Core/Assert.h"
#include "TAV/Core/FastCast.h"
#include "TAV/Core/NodeList.h"
#include "TAV/Design/PointerProperty.h"
#include "TAV/Design/PropertyAccessor.h"
#include "TAV/Design/PropertyContainer.h"

#include <functional>

template <class TClass, class TItem, auto pNode, class FGetList>
class TListContainer final : public IPropertyContainer {
    // Keeps the owner beside the node, because Next needs the owner's list to recognise its end.
    struct TPosition : TContainerPosition {
        TPosition(TNode* pCurrent, TClass* pObject) : m_pCurrent(pCurrent), m_pObject(pObject) {}

        TNode* m_pCurrent;
        TClass* m_pObject;
    };

public:
    explicit TListContainer(FGetList getList) : m_getList(getList) {}

    int GetCount(TInstance* pInstance) const override
    {
        TClass* pObject = OwnerOf<TClass>(pInstance);
        if (pObject == nullptr)
            return 0;
        return ListOf(pObject).GetCount();
    }

    TContainerPosition* Begin(TInstance* pInstance) const override
    {
        TClass* pObject = OwnerOf<TClass>(pInstance);
        // An empty list gives no position, so a new position stands on an item.
        if (pObject == nullptr || ListOf(pObject).IsEmpty())
            return nullptr;
        return new TPosition(ListOf(pObject).GetFirst(), pObject);
    }

    void Release(TContainerPosition*& rPos) const override
    {
        if (!TAV_ASSERT(rPos != NULL))
            return;
        delete static_cast<TPosition*>(rPos);
        rPos = nullptr;
    }

    void Next(TContainerPosition*& rPos) const override
    {
        if (!TAV_ASSERT(rPos != NULL))
            return;
        TPosition* pPosition = static_cast<TPosition*>(rPos);
        // The link is read from the current node, so that item must still be alive and linked
        // here.
        pPosition->m_pCurrent = pPosition->m_pCurrent->Next;
        // Passing the last item frees the position and nulls the caller's pointer, which ends the
        // loop; a walk that stops earlier must call Release itself.
        if (pPosition->m_pCurrent == ListOf(pPosition->m_pObject).GetEnd())
            Release(rPos);
    }

    void GetItem(const TContainerPosition* rPos, TVariant& rValue) const override
    {
        if (TAV_ASSERT(rPos != NULL))
            rValue = TVariant(PROPERTY_POINTER, ItemAt(rPos));
    }

    void ItemToText(const TContainerPosition* rPos, std::span<char> buffer) const override
    {
        // Leaves an empty string if the check below fails; the buffer needs room for at least one
        // character.
        buffer[0] = '\0';
        if (TAV_ASSERT(rPos != NULL))
            FormatPointer(ItemAt(rPos), buffer);
    }

private:
    TNodeList& ListOf(TClass* pObject) const { return std::invoke(m_getList, pObject); }
    static TInstance* ItemAt(const TContainerPosition* rPos)
    {
        TNode* pCurrent = static_cast<const TPosition*>(rPos)->m_pCurrent;
        // The node lies inside its item, so stepping back by the member's offset finds the item: a
        // node at 0x1010 with offset 0x10 gives 0x1000.
        return fast_cast<TItem>(pCurrent, -OffsetOfMember(pNode));
    }

    FGetList m_getList;
};
