#pragma once
// Objects of the device by 32-bit handle. Handles are odd, never INVALID_HANDLE, and not handed
// out again while the table holds them, so a vertex format word (bit 0 clear) never collides.
#include "Platform/Device/DeviceTypes.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace Platform {

template <typename T>
class HandleTable {
public:
    uint32_t Add(T value)
    {
        while (m_nNext == INVALID_HANDLE || m_Entries.contains(m_nNext))
            m_nNext += 2;
        uint32_t hHandle = m_nNext;
        m_nNext += 2;
        m_Entries.emplace(hHandle, std::move(value));
        return hHandle;
    }

    T* Find(uint32_t hHandle)
    {
        auto it = m_Entries.find(hHandle);
        return it != m_Entries.end() ? &it->second : nullptr;
    }

    bool Remove(uint32_t hHandle) { return m_Entries.erase(hHandle) != 0; }

    template <typename F>
    void ForEach(F&& visit)
    {
        for (auto& entry : m_Entries)
            visit(entry.second);
    }

    size_t Size() const { return m_Entries.size(); }

private:
    std::unordered_map<uint32_t, T> m_Entries;
    uint32_t m_nNext = 1;
};

} // namespace Platform
