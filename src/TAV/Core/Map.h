#pragma once
// The framework's hash map with chained buckets. Keys of a 32-bit integer type hash to
// themselves; text keys hash with HashString ignoring case and compare case-insensitively, and
// the map keeps the key text's address, not a copy; pointer keys hash their address. The bucket
// is the hash modulo the bucket count. A map without buckets needs Init before use.
//
// Entries live in blocks that the map keeps until it is cleared, and a removed entry's place is
// taken by the next one added: a map of thousands of entries costs a few allocations, and
// entries added one after another lie side by side, as passes over them in that order like.
#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/HashString.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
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

    // Deletes every entry and releases the buckets and the entries' blocks.
    void Clear()
    {
        RemoveAll();
        delete[] m_ppBuckets;
        m_ppBuckets = nullptr;
        m_nSize = 0;
        while (TBlock* pBlock = m_pBlocks) {
            m_pBlocks = pBlock->pNext;
            ::operator delete(pBlock);
        }
        m_pCurrentBlock = nullptr;
        m_nCurrentUsed = 0;
    }

    // Deletes every entry and keeps the buckets; the entries' blocks are filled again from the first.
    void RemoveAll()
    {
        for (int i = 0; i < m_nSize; ++i) {
            while (TEntry* pEntry = m_ppBuckets[i]) {
                m_ppBuckets[i] = pEntry->Next;
                pEntry->~TEntry();
            }
        }
        m_pFree = nullptr;
        m_pCurrentBlock = m_pBlocks;
        m_nCurrentUsed = 0;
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
                DeleteEntry(pEntry);
                return;
            }
        }
    }

    class TIterator;

private:
    uint32_t BucketOf(K key) const { return TMapKey<K>::Hash(key) % static_cast<uint32_t>(m_nSize); }

    // A block of entry places; each block holds twice the places of the one before, up to a limit.
    struct TBlock {
        TBlock* pNext;
        size_t nPlaces;
    };
    // A free place, chained through its first bytes.
    struct TFreePlace {
        TFreePlace* pNext;
    };
    static constexpr size_t FIRST_BLOCK_PLACES = 8;
    static constexpr size_t MAX_BLOCK_PLACES = 4096;
    static constexpr size_t PLACE_SIZE = sizeof(TEntry) > sizeof(TFreePlace) ? sizeof(TEntry) : sizeof(TFreePlace);
    static constexpr size_t PLACE_ALIGN =
        alignof(TEntry) > alignof(TFreePlace) ? alignof(TEntry) : alignof(TFreePlace);
    static constexpr size_t PLACES_OFFSET = (sizeof(TBlock) + PLACE_ALIGN - 1) / PLACE_ALIGN * PLACE_ALIGN;

    static void* PlaceOf(TBlock* pBlock, size_t nIndex)
    {
        return reinterpret_cast<unsigned char*>(pBlock) + PLACES_OFFSET + nIndex * PLACE_SIZE;
    }

    void* NewPlace()
    {
        if (m_pFree != nullptr) {
            TFreePlace* pPlace = m_pFree;
            m_pFree = pPlace->pNext;
            return pPlace;
        }
        if (m_pCurrentBlock == nullptr || m_nCurrentUsed == m_pCurrentBlock->nPlaces) {
            // The blocks kept from before a RemoveAll are filled again before a new one is made.
            TBlock* pNext = m_pCurrentBlock != nullptr ? m_pCurrentBlock->pNext : m_pBlocks;
            if (pNext == nullptr) {
                const size_t nPlaces = m_pCurrentBlock == nullptr
                                           ? FIRST_BLOCK_PLACES
                                           : std::min(2 * m_pCurrentBlock->nPlaces, MAX_BLOCK_PLACES);
                static_assert(PLACE_ALIGN <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
                pNext = static_cast<TBlock*>(::operator new(PLACES_OFFSET + nPlaces * PLACE_SIZE));
                *pNext = {nullptr, nPlaces};
                if (m_pCurrentBlock != nullptr)
                    m_pCurrentBlock->pNext = pNext;
                else
                    m_pBlocks = pNext;
            }
            m_pCurrentBlock = pNext;
            m_nCurrentUsed = 0;
        }
        return PlaceOf(m_pCurrentBlock, m_nCurrentUsed++);
    }

    void DeleteEntry(TEntry* pEntry)
    {
        pEntry->~TEntry();
        m_pFree = new (static_cast<void*>(pEntry)) TFreePlace{m_pFree};
    }

    TEntry* Add(K key, const V& value)
    {
        if (m_nSize == 0)
            return nullptr;
        TEntry*& pHead = m_ppBuckets[BucketOf(key)];
        pHead = new (NewPlace()) TEntry{pHead, key, value};
        return pHead;
    }

    int m_nSize = 0;
    TEntry** m_ppBuckets = nullptr;
    TBlock* m_pBlocks = nullptr;
    TBlock* m_pCurrentBlock = nullptr;
    size_t m_nCurrentUsed = 0;
    TFreePlace* m_pFree = nullptr;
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
