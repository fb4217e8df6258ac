#pragma once
// TAtomicIterator: walks the atomics of a clump in the clump's order. It starts before the first
// atomic; each Next moves on and answers false once the walk is past the last one. The clump's
// atomic list must not change during the walk.
#include "Kits/RenderWare/RpClump.h"

#include <cstddef>

class TAtomicIterator {
public:
    explicit TAtomicIterator(RpClump* pClump) : m_pClump(pClump) {}

    bool Next()
    {
        if (m_pClump == nullptr || m_nNext >= m_pClump->atomics.size())
            return false;
        m_pCurrent = m_pClump->atomics[m_nNext++];
        return true;
    }
    // The atomic that the latest successful Next reached.
    RpAtomic* Get() const { return m_pCurrent; }

private:
    RpClump* m_pClump;
    size_t m_nNext = 0;
    RpAtomic* m_pCurrent = nullptr;
};
