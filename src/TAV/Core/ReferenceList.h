#pragma once
// TReferenceList: a list of references to instances, the form of every list of references that a
// package gives a class. Each entry is a registered pointer (RawPtr.h): when its instance dies,
// whatever context reload or garbage run kills it, the entry reads as NULL from then on, in its
// place, so the list keeps its length and order and never hands out a dead instance.
#include "TAV/Core/RawPtr.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <vector>

template <class T>
class TReferenceList {
    using TEntries = std::vector<TRawPtr<T>>;

public:
    // The entry that the package and snapshot readers read an item into before they append it.
    using value_type = TRawPtr<T>;

    // Walks the entries as instance pointers: NULL for an empty entry or one whose instance died.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = T*;

        const_iterator() = default;
        explicit const_iterator(typename TEntries::const_iterator it) : m_it(it) {}

        T* operator*() const { return m_it->GetLivePtr(); }
        const_iterator& operator++()
        {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_it;
            return before;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        typename TEntries::const_iterator m_it;
    };
    using iterator = const_iterator;

    TReferenceList() = default;
    TReferenceList(std::initializer_list<T*> items) { assign(items.begin(), items.end()); }
    // Moving keeps each entry where it is in memory, and so registered.
    TReferenceList(TReferenceList&&) noexcept = default;
    TReferenceList& operator=(TReferenceList&&) noexcept = default;
    TReferenceList(const TReferenceList&) = delete;
    TReferenceList& operator=(const TReferenceList&) = delete;

    const_iterator begin() const { return const_iterator(m_Entries.begin()); }
    const_iterator end() const { return const_iterator(m_Entries.end()); }
    size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }

    // The instance of an entry; NULL for an empty one or one whose instance died.
    T* operator[](size_t nIndex) const { return m_Entries[nIndex].GetLivePtr(); }
    T* front() const { return m_Entries.front().GetLivePtr(); }

    void Set(size_t nIndex, T* pItem) { m_Entries[nIndex].Assign(pItem); }
    void push_back(T* pItem) { m_Entries.emplace_back(pItem); }
    void push_back(TRawPtr<T>&& pItem) { m_Entries.push_back(std::move(pItem)); }
    void pop_back() { m_Entries.pop_back(); }
    // New entries are empty.
    void resize(size_t nSize) { m_Entries.resize(nSize); }
    void clear() { m_Entries.clear(); }
    // Takes out every entry that reads as the item (for NULL: the empty entries and those whose
    // instance died); the others keep their order.
    void Remove(T* pItem)
    {
        std::erase_if(m_Entries, [pItem](const TRawPtr<T>& pEntry) { return pEntry.GetLivePtr() == pItem; });
    }

    template <class TIterator>
    void assign(TIterator first, TIterator last)
    {
        m_Entries.clear();
        for (; first != last; ++first)
            push_back(*first);
    }

private:
    TEntries m_Entries;
};
