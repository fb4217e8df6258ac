#pragma once
// Blocks of one size, each in a slot of a stretch of address space reserved for them. Blocks that
// a program takes and frees by the thousand, frame after frame, leave holes in the C library's
// heap that smaller, longer-lived blocks split: the heap's resident memory then creeps up unless
// its free pages are handed back, a pass over the whole heap that stalls the frame it runs in.
// Here a block always takes the lowest free slot, so that each frame reuses the pages the frames
// before it used and the free slots gather at the top; a slot there that no block has stood in
// for a while has its pages handed back, a slot at a time: at most one as a block is freed, and
// one each tick of the caller's clock, so that no frame pays for many.
//
// The stretch is reserved on the first block taken and kept for the life of the process: blocks
// may still be freed while it ends. Not thread-safe, but for Owns: the caller locks.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Platform {

class BlockPool {
public:
    static constexpr size_t MAX_SLOTS = 4096;

    // nSlots slots of nSlotSize bytes, a whole number of pages (at most MAX_SLOTS slots); a slot's
    // pages are handed back once it has stood empty for between nIdleMs and twice as long.
    constexpr BlockPool(size_t nSlotSize, size_t nSlots, uint64_t nIdleMs)
        : m_nSlotSize(nSlotSize), m_nSlots(nSlots < MAX_SLOTS ? nSlots : MAX_SLOTS), m_nIdleMs(nIdleMs)
    {
    }

    // The lowest free slot, now taken; nullptr when every slot is taken or no address space could
    // be reserved. nNowMs is a steady clock's time in milliseconds.
    void* Take(uint64_t nNowMs);
    // Frees a block that Owns.
    void Give(void* pBlock, uint64_t nNowMs);
    // Needs no lock: the stretch, once reserved, stays where it is, and a block given out was
    // reserved before its caller could hold it.
    bool Owns(const void* pBlock) const
    {
        const unsigned char* pBase = m_pBase.load(std::memory_order_acquire);
        return pBase != nullptr &&
               reinterpret_cast<uintptr_t>(pBlock) - reinterpret_cast<uintptr_t>(pBase) < m_nSlots * m_nSlotSize;
    }

    size_t GetSlotSize() const { return m_nSlotSize; }
    size_t GetTakenSlots() const { return m_nTaken; }
    // The slots whose pages may be resident: every slot below the highest one taken since the
    // last hand-back.
    size_t GetResidentSlots() const { return m_nResident; }

private:
    static constexpr size_t BITS_PER_WORD = 64;

    bool Reserve();
    unsigned char* Base() const { return m_pBase.load(std::memory_order_relaxed); }
    // One past the highest taken slot; 0 when none is taken.
    size_t TakenTop() const;
    void TurnIdleWindow(uint64_t nNowMs);
    void HandBackTopSlot(uint64_t nNowMs);

    size_t m_nSlotSize;
    size_t m_nSlots;
    uint64_t m_nIdleMs;
    std::atomic<unsigned char*> m_pBase = nullptr;
    bool m_bReserveFailed = false;
    std::array<uint64_t, MAX_SLOTS / BITS_PER_WORD> m_aTaken{};
    size_t m_nTaken = 0;
    size_t m_nResident = 0;
    // The highest slots taken (as TakenTop) in the current idle window and in the one before it:
    // the slots above both have stood empty for a whole window at least.
    uint64_t m_nWindowStartMs = 0;
    size_t m_nWindowTop = 0;
    size_t m_nPreviousWindowTop = 0;
    uint64_t m_nLastHandBackMs = 0;
};

} // namespace Platform
