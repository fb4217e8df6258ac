#pragma once
// The list accessor of a list-valued property: walks the list of an instance item by item. A
// position is made by Begin and freed by Release, or by Next when it steps past the last item.
//
//     for (TContainerPosition* pPos = pContainer->Begin(pInstance); pPos != NULL;
//          pContainer->Next(pPos))
//         pContainer->ItemToText(pPos, buffer);
#include "TAV/Design/Variant.h"

#include <span>

class TInstance;

// The base of each list accessor's own position.
struct TContainerPosition {};

class IPropertyContainer {
public:
    virtual ~IPropertyContainer() = default;

    virtual int GetCount(TInstance* pInstance) const = 0;
    // A new position on the first item, or NULL when the list is empty.
    virtual TContainerPosition* Begin(TInstance* pInstance) const = 0;
    // Frees the position and sets it to NULL.
    virtual void Release(TContainerPosition*& rPos) const = 0;
    // Moves to the following item; past the last one the position is released.
    virtual void Next(TContainerPosition*& rPos) const = 0;
    virtual void GetItem(const TContainerPosition* pPos, TVariant& rValue) const = 0;
    // Instance pointers in the id form that GetNumericIdMode chooses.
    virtual void ItemToText(const TContainerPosition* pPos, std::span<char> buffer) const = 0;
};
