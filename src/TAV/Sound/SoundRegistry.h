#pragma once
// One of the sound manager's registries: the sound objects of one kind that exist, in the order
// they registered. The registry does not own them; each object adds itself when it is initialised
// and removes itself when it is destroyed.
#include <algorithm>
#include <span>
#include <vector>

template <class T>
class TSoundRegistry {
public:
    // An object initialised again (read back over itself) stays at its one place.
    void Add(T* pEntry)
    {
        if (std::find(m_aEntries.begin(), m_aEntries.end(), pEntry) == m_aEntries.end())
            m_aEntries.push_back(pEntry);
    }

    // Erases the entry and keeps the order of the rest; an unknown entry changes nothing.
    void Remove(T* pEntry)
    {
        auto it = std::find(m_aEntries.begin(), m_aEntries.end(), pEntry);
        if (it != m_aEntries.end())
            m_aEntries.erase(it);
    }

    std::span<T* const> GetEntries() const { return m_aEntries; }

private:
    std::vector<T*> m_aEntries;
};
