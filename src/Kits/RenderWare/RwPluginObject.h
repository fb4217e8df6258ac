#pragma once
// Memory of the kit's extensible objects: the object's own fields followed by the plug-in data
// of its kind's registry, constructed and destructed with the plug-ins' callbacks.
#include "Kits/RenderWare/RwPlugin.h"

#include <cstring>
#include <new>

constexpr std::align_val_t RW_OBJECT_ALIGNMENT{16};

// A new object with zeroed plug-in data that the plug-ins' constructors have set up; NULL when
// out of memory or a constructor failed.
template <class T>
T* _rwPluginObjectCreate(const RwPluginRegistry& registry)
{
    const size_t nSize = static_cast<size_t>(registry.nSizeOfStruct);
    void* pMemory = ::operator new(nSize, RW_OBJECT_ALIGNMENT, std::nothrow);
    if (pMemory == nullptr)
        return nullptr;
    std::memset(pMemory, 0, nSize);
    T* pObject = new (pMemory) T();
    if (!_rwPluginRegistryInitObject(registry, pObject)) {
        pObject->~T();
        ::operator delete(pMemory, RW_OBJECT_ALIGNMENT);
        return nullptr;
    }
    return pObject;
}

// Runs the plug-ins' destructors, then the object's own, and frees it.
template <class T>
void _rwPluginObjectDestroy(const RwPluginRegistry& registry, T* pObject)
{
    _rwPluginRegistryDeInitObject(registry, pObject);
    pObject->~T();
    ::operator delete(static_cast<void*>(pObject), RW_OBJECT_ALIGNMENT);
}
