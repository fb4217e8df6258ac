/*
 * Builds one frame's tree of timed scopes out of a fixed array of records. BeginFrame resets the
 * count and opens the root in record 0, where the lookups by name and path start. BeginScope takes
 * the next record and makes it the innermost scope; EndScope charges it and steps back to its
 * parent, so the two calls must pair like brackets.
 */
#include "TAV/Profiler/Profiler.h"

#include "Platform/System/PerformanceCounter.h"
#include "TAV/Core/Assert.h"

namespace {

// Writes the path of the scope's parent first; answers the entry after the names written.
const char** WritePath(const TProfilerScope* pScope, const char** pPathBuffer, const char** pPathBufferEnd)
{
    if (pScope == nullptr)
        return pPathBuffer;
    pPathBuffer = WritePath(pScope->GetParent(), pPathBuffer, pPathBufferEnd);
    // Once the array is full, each deeper name asserts and hands back the same end, so the
    // outermost names survive: with room for two, Root, A, B gives Root, A.
    if (!TAV_ASSERT(pPathBuffer < pPathBufferEnd))
        return pPathBuffer;
    *pPathBuffer = pScope->GetName();
    return pPathBuffer + 1;
}

} // namespace

TProfiler::TProfiler(int nCapacity)
{
    // A negative capacity becomes 0 here, as the cast below would turn it into a huge size.
    m_Heap.Capacity = nCapacity > 0 ? nCapacity : 0;
    m_Heap.Scopes = std::make_unique<TProfilerScope[]>(static_cast<size_t>(m_Heap.Capacity));
}

void TProfiler::BeginFrame()
{
    m_pScope = nullptr;
    m_nLostScopes = 0;
    m_Heap.Count = 0;
    BeginScope(s_sRootName);
}

void TProfiler::EndFrame()
{
    EndScope();
    TAV_ASSERT(m_pScope == NULL);
}

TProfilerScope* TProfiler::BeginScope(const char* pName)
{
    TProfilerHeap& heap = m_Heap;
    if (!TAV_ASSERT(heap.Count < heap.Capacity)) {
        ++m_nLostScopes;
        return nullptr;
    }
    TProfilerScope* pScope = &heap.Scopes[heap.Count++];
    pScope->Open(pName, m_pScope, Platform::QueryPerformanceCounter());
    m_pScope = pScope;
    return pScope;
}

void TProfiler::EndScope()
{
    // Scopes beyond the capacity are always the innermost.
    if (m_nLostScopes > 0) {
        --m_nLostScopes;
        return;
    }
    if (!TAV_ASSERT(m_pScope != NULL))
        return;
    uint64_t nNow = Platform::QueryPerformanceCounter();
    m_pScope->ChargeSelf(nNow);
    m_pScope = m_pScope->m_pParent;
    // Moving the parent's mark to the child's closing time keeps the child's ticks out of the
    // parent's own: a parent open from 100 to 200 with a child from 130 to 170 gets 60 self ticks
    // and 100 inclusive.
    if (m_pScope != nullptr)
        m_pScope->m_nTicksAtStop = nNow;
}

TProfilerScope* TProfiler::GetRoot() { return GetScope(0); }

TProfilerScope* TProfiler::GetScope(int nIndex)
{
    if (!TAV_ASSERT(nIndex>=0 && nIndex<m_Heap.Count))
        return nullptr;
    return &m_Heap.Scopes[nIndex];
}

int TProfiler::GetPercentByName(const char* pName)
{
    return m_Heap.Count > 0 ? m_Heap.Scopes[0].GetPercentByName(pName) : 0;
}

void TProfiler::GetPath(const TProfilerScope* pScope, const char** pPathBuffer, int nCapacity)
{
    if (!TAV_ASSERT(nCapacity > 0))
        return;
    // The last entry is kept for the NULL.
    const char** pEnd = WritePath(pScope, pPathBuffer, pPathBuffer + nCapacity - 1);
    *pEnd = nullptr;
}

TProfilerScope* TProfiler::FindScope(const char* const* pPath)
{
    // An empty path fails here too, since its leading NULL differs from the root's name.
    if (pPath == nullptr || m_Heap.Count == 0 || pPath[0] != m_Heap.Scopes[0].GetName())
        return nullptr;
    TProfilerScope* pScope = &m_Heap.Scopes[0];
    for (const char* const* pName = pPath + 1; *pName != nullptr && pScope != nullptr; ++pName)
        pScope = pScope->FindChild(*pName);
    return pScope;
}
