/*
 * Hands out fixed-size slots from one lazily mapped stretch, tracking taken slots in a bitmap.
 * Take and Give both turn the idle window, whose recorded tops tell Give when the highest resident
 * slot has gone unused long enough to lose its pages.
 */
#include "Platform/System/BlockPool.h"

#include <algorithm>
#include <bit>
#include <sys/mman.h>

namespace Platform {

bool BlockPool::Reserve()
{
    // A failed reservation is remembered, so later calls fail at once without trying mmap again.
    if (m_bReserveFailed)
        return false;
    // Untouched pages cost nothing: only the slots in use become resident.
    void* pBase = mmap(nullptr, m_nSlots * m_nSlotSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (pBase == MAP_FAILED) {
        m_bReserveFailed = true;
        return false;
    }
    // Pairs with the acquire load in Owns, which runs without the lock.
    m_pBase.store(static_cast<unsigned char*>(pBase), std::memory_order_release);
    return true;
}

void* BlockPool::Take(uint64_t nNowMs)
{
    if (Base() == nullptr && !Reserve())
        return nullptr;
    for (size_t nWord = 0; nWord * BITS_PER_WORD < m_nSlots; ++nWord) {
        const uint64_t nFree = ~m_aTaken[nWord];
        if (nFree == 0)
            continue;
        const size_t nSlot = nWord * BITS_PER_WORD + static_cast<size_t>(std::countr_zero(nFree));
        // Bits past the last slot look free in a partly used word: with 100 slots, word 1 covers
        // 64 to 127, and finding 100 means the pool is full.
        if (nSlot >= m_nSlots)
            return nullptr;
        m_aTaken[nWord] |= uint64_t{1} << (nSlot % BITS_PER_WORD);
        ++m_nTaken;
        TurnIdleWindow(nNowMs);
        m_nResident = std::max(m_nResident, nSlot + 1);
        m_nWindowTop = std::max(m_nWindowTop, nSlot + 1);
        return Base() + nSlot * m_nSlotSize;
    }
    return nullptr;
}

void BlockPool::Give(void* pBlock, uint64_t nNowMs)
{
    const size_t nSlot = static_cast<size_t>(static_cast<unsigned char*>(pBlock) - Base()) / m_nSlotSize;
    m_aTaken[nSlot / BITS_PER_WORD] &= ~(uint64_t{1} << (nSlot % BITS_PER_WORD));
    --m_nTaken;
    TurnIdleWindow(nNowMs);
    if (m_nResident > std::max(m_nWindowTop, m_nPreviousWindowTop) && nNowMs != m_nLastHandBackMs)
        HandBackTopSlot(nNowMs);
}

size_t BlockPool::TakenTop() const
{
    for (size_t nWord = m_aTaken.size(); nWord-- > 0;) {
        // If bit 3 is the highest set in word 1, this gives 64 + 64 - 60 = 68, one past slot 67.
        if (m_aTaken[nWord] != 0)
            return nWord * BITS_PER_WORD + BITS_PER_WORD - static_cast<size_t>(std::countl_zero(m_aTaken[nWord]));
    }
    return 0;
}

void BlockPool::TurnIdleWindow(uint64_t nNowMs)
{
    const uint64_t nElapsed = nNowMs - m_nWindowStartMs;
    if (nElapsed < m_nIdleMs)
        return;
    const size_t nTakenTop = TakenTop();
    // A window that passed without a block taken or freed has its top where the blocks stand.
    m_nPreviousWindowTop = nElapsed < 2 * m_nIdleMs ? m_nWindowTop : nTakenTop;
    m_nWindowTop = nTakenTop;
    m_nWindowStartMs = nNowMs;
}

void BlockPool::HandBackTopSlot(uint64_t nNowMs)
{
    m_nLastHandBackMs = nNowMs;
    // Lowered first, so that the count becomes the index of the slot to hand back: from 10 to slot
    // 9.
    --m_nResident;
    // The slot reads as zeros when it is next used, from pages the system gives afresh.
    madvise(Base() + m_nResident * m_nSlotSize, m_nSlotSize, MADV_DONTNEED);
}

} // namespace Platform
