#pragma once
// The shader plug-in's data inside a kit object, at the offset that its registration returned.
#include <cstdint>

template <class TData, class TObject>
TData* ShaderPluginData(TObject* pObject, int32_t nOffset)
{
    return reinterpret_cast<TData*>(reinterpret_cast<char*>(pObject) + nOffset);
}

template <class TData, class TObject>
const TData* ShaderPluginData(const TObject* pObject, int32_t nOffset)
{
    return reinterpret_cast<const TData*>(reinterpret_cast<const char*>(pObject) + nOffset);
}
