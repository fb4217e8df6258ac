#pragma once
// The framework's hash map with chained buckets. Keys of a 32-bit integer type hash to
// themselves; text keys hash with HashString ignoring case and compare case-insensitively, and
// the map keeps the key text's address, not a copy; pointer keys hash their address. The bucket
// is the hash modulo the bucket count. A map without buckets needs Init before use.
#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/HashString.h"

#include <cstdint>
#include <type_traits>

template <class K>
struct TMapKey {
    static_assert(std::is_integral_v<K> && sizeof(K) == 4, "map keys are 32-bit integers, texts or pointers");
    static uint32_t Hash(K key) { return static_cast<uint32_t>(key); }
    static bool Equal(K a, K b) { return a == b; }
};

template <>
struct TMapKey<const char*> {
    static uint32_t Hash(const char* pKey) { return HashString(pKey, HASH_IGNORE_CASE); }
    static bool Equal(const char* pA, const char* pB) { return rwstricmp(pA, pB) == 0; }
};

template <class T>
struct TMapKey<T*> {
    static uint32_t Hash(T* pKey)
    {
        auto nAddress = reinterpret_cast<uintptr_t>(pKey);
        return static_cast<uint32_t>(nAddress ^ (nAddress >> 32));
    }
    static bool Equal(T* pA, T* pB) { return pA == pB; }
};

template <class K, class V>
class TMap {
public:
    struct TEntry {
        TEntry* Next;
        K Key;
        V Value;
    };

    explicit TMap(int nSize = 0) { Init(nSize); }
    ~TMap() { Clear(); }
    TMap(const TMap&) = delete;
    TMap& operator=(const TMap&) = delete;

    // Drops every entry and the buckets, then makes nSize empty buckets.
    void Init(int nSize)
    {
        Clear();
        if (nSize > 0) {
            m_ppBuckets = new TEntry*[static_cast<size_t>(nSize)]();
            m_nSize = nSize;
        }
    }

    // Deletes every entry and releases the buckets.
    void Clear()
    {
        RemoveAll();
        delete[] m_ppBuckets;
        m_ppBuckets = nullptr;
        m_nSize = 0;
    }

    // Deletes every entry and keeps the buckets.
    void RemoveAll()
    {
        for (int i = 0; i < m_nSize; ++i) {
            while (TEntry* pEntry = m_ppBuckets[i]) {
                m_ppBuckets[i] = pEntry->Next;
                delete pEntry;
            }
        }
    }

    // The key's entry, or NULL. A map without buckets asserts and answers NULL.
    TEntry* Find(K key) const
    {
        if (!TAV_ASSERT(m_nSize > 0))
            return nullptr;
        for (TEntry* pEntry = m_ppBuckets[BucketOf(key)]; pEntry != nullptr; pEntry = pEntry->Next)
            if (TMapKey<K>::Equal(pEntry->Key, key))
                return pEntry;
        return nullptr;
    }

    // Overwrites the key's value or adds a new entry at the head of its bucket's chain. A map
    // without buckets asserts, stores nothing and answers NULL.
    TEntry* Set(K key, const V& value)
    {
        if (TEntry* pEntry = Find(key)) {
            pEntry->Value = value;
            return pEntry;
        }
        return Add(key, value);
    }

    // The key's entry, or a new one with a default value; NULL as Set without buckets.
    TEntry* GetOrAdd(K key)
    {
        if (TEntry* pEntry = Find(key))
            return pEntry;
        return Add(key, V{});
    }

    // Deletes the entry; an entry that is not in this map is ignored.
    void Remove(TEntry* pEntry)
    {
        if (pEntry == nullptr || m_nSize == 0)
            return;
        for (TEntry** ppLink = &m_ppBuckets[BucketOf(pEntry->Key)]; *ppLink != nullptr; ppLink = &(*ppLink)->Next) {
            if (*ppLink == pEntry) {
                *ppLink = pEntry->Next;
                delete pEntry;
                return;
            }
        }
    }

    class TIterator;

private:
    uint32_t BucketOf(K key) const { return TMapKey<K>::Hash(key) % static_cast<uint32_t>(m_nSize); }

    TEntry* Add(K key, const V& value)
    {
        if (m_nSize == 0)
            return nullptr;
        TEntry*& pHead = m_ppBuckets[BucketOf(key)];
        pHead = new TEntry{pHead, key, value};
        return pHead;
    }

    int m_nSize = 0;
    TEntry** m_ppBuckets = nullptr;
};

// Visits the buckets in order and each chain from its head, so the entries of one bucket come
// newest first. The current entry may be removed before the next step:
//     for (TMap<K, V>::TIterator it(&map); it.Next();)
//         it.Get()->...
template <class K, class V>
class TMap<K, V>::TIterator {
public:
    explicit TIterator(const TMap* pMap) : m_pMap(pMap) { TAV_ASSERT(pMap != NULL); }

    bool Next()
    {
        while (m_pNext == nullptr) {
            if (m_pMap == nullptr || m_iBucket + 1 >= m_pMap->m_nSize) {
                m_pCurrent = nullptr;
                return false;
            }
            m_pNext = m_pMap->m_ppBuckets[++m_iBucket];
        }
        m_pCurrent = m_pNext;
        m_pNext = m_pCurrent->Next;
        return true;
    }

    TEntry* Get() const { return m_pCurrent; }

private:
    const TMap* m_pMap;
    int m_iBucket = -1;
    TEntry* m_pCurrent = nullptr;
    TEntry* m_pNext = nullptr;
};
