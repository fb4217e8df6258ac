#pragma once
// The framework's growable array. Its elements live in one debug-heap block of the framework's
// block type, reallocated as the array grows: an array grown one element at a time holds 8, 16,
// 32, ... elements, doubling until the step reaches 4096, then growing by 4096. Every allocated
// element exists, value-initialised (zero for plain data) when its room was allocated. An index
// out of range asserts and answers a scratch element.
#include "Platform/System/DebugHeap.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/ClientBlock.h"
#include "TAV/Core/ScratchElement.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

template <class T>
class TArray {
public:
    TArray() = default;
    ~TArray() { Clear(); }
    TArray(const TArray&) = delete;
    TArray& operator=(const TArray&) = delete;
    TArray(TArray&& other) noexcept { Take(other); }
    TArray& operator=(TArray&& other) noexcept
    {
        if (&other != this) {
            Clear();
            Take(other);
        }
        return *this;
    }

    int GetLength() const { return m_nObjects; }
    int GetAllocated() const { return m_nAllocated; }

    // Appends the value and answers its index.
    int Add(T value)
    {
        AddNew() = std::move(value);
        return m_nObjects - 1;
    }

    // Appends an element with the default value and answers it.
    T& AddNew()
    {
        MakeRoom(m_nObjects);
        T& element = m_pObjects[m_nObjects++];
        element = T{};
        return element;
    }

    // Sets the number of elements in use, allocating room for them. A negative length asserts
    // and changes nothing.
    void SetLength(int nLength)
    {
        if (!TAV_ASSERT(nLength >= 0))
            return;
        Reserve(nLength);
        m_nObjects = nLength;
    }

    // Allocates exactly nCount elements when that is more than allocated.
    void Reserve(int nCount)
    {
        if (nCount > m_nAllocated)
            Reallocate(nCount);
    }

    T& operator[](int iObject)
    {
        if (!TAV_ASSERT(iObject >= 0 && iObject < m_nObjects))
            return ScratchElement<T>();
        return m_pObjects[iObject];
    }

    const T& operator[](int iObject) const { return const_cast<TArray&>(*this)[iObject]; }

    void Set(int iObject, T value) { (*this)[iObject] = std::move(value); }

    // Destroys the elements and frees their block: back to empty.
    void Clear()
    {
        std::destroy_n(m_pObjects, m_nAllocated);
        Platform::DebugFree(m_pObjects);
        m_pObjects = nullptr;
        m_nObjects = 0;
        m_nAllocated = 0;
    }

private:
    static constexpr int MAX_STEP = 4096;
    static constexpr int FIRST_STEP = 8;
    static_assert(alignof(T) <= 16, "debug-heap blocks are 16-byte aligned");

    void MakeRoom(int iObject)
    {
        if (iObject < m_nAllocated)
            return;
        int nStep = std::min(m_nAllocated > 0 ? m_nAllocated : FIRST_STEP, MAX_STEP);
        int nAllocated = m_nAllocated;
        while (nAllocated <= iObject)
            nAllocated += nStep;
        Reallocate(nAllocated);
    }

    void Reallocate(int nAllocated)
    {
        size_t nBytes = sizeof(T) * static_cast<size_t>(nAllocated);
        auto* pObjects = static_cast<T*>(Platform::DebugAlloc(nBytes, TAV_CLIENT_BLOCK_TYPE, __FILE__, __LINE__));
        std::memset(static_cast<void*>(pObjects), 0, nBytes);
        std::uninitialized_move_n(m_pObjects, m_nAllocated, pObjects);
        std::uninitialized_value_construct_n(pObjects + m_nAllocated, nAllocated - m_nAllocated);
        std::destroy_n(m_pObjects, m_nAllocated);
        Platform::DebugFree(m_pObjects);
        m_pObjects = pObjects;
        m_nAllocated = nAllocated;
    }

    void Take(TArray& other)
    {
        m_pObjects = std::exchange(other.m_pObjects, nullptr);
        m_nObjects = std::exchange(other.m_nObjects, 0);
        m_nAllocated = std::exchange(other.m_nAllocated, 0);
    }

    T* m_pObjects = nullptr;
    int m_nObjects = 0;
    int m_nAllocated = 0;
};
