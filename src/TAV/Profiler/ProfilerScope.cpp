/*
 * Keeps the time account of one scope and turns it into shares. The start mark stays fixed while
 * the stop mark moves forward at each charge, so the inclusive ticks are their difference and the
 * self ticks are the sum of the charged stretches. The figures are final only once the scope is
 * closed, and the divisions guard against scopes that span no ticks.
 */
#include "TAV/Profiler/ProfilerScope.h"

#include "Platform/System/PerformanceCounter.h"
#include "TAV/Core/Assert.h"

#include <cstring>

double TProfilerTiming::GetSeconds() const
{
    return static_cast<double>(m_nTicks) / static_cast<double>(Platform::QueryPerformanceFrequency());
}

void TProfilerScope::Open(const char* pName, TProfilerScope* pParent, uint64_t nNow)
{
    // A reused record may still hang in the list of its parent from the previous frame, and must
    // leave it before joining a new one.
    m_Node.UnlinkIfLinked();
    m_Children.Clear();
    m_pName = pName;
    m_nTicksAtStart = nNow;
    m_nTicksAtStop = nNow;
    m_nSelfTicks = 0;
    m_pParent = pParent;
    if (pParent != nullptr) {
        // The parent is charged up to this moment; its mark then rests here until the child
        // closes.
        pParent->ChargeSelf(nNow);
        pParent->m_Children.PushBack(&m_Node);
    }
}

void TProfilerScope::ChargeSelf(uint64_t nNow)
{
    m_nSelfTicks += nNow - m_nTicksAtStop;
    m_nTicksAtStop = nNow;
}

TProfilerScope* TProfilerScope::FindChild(const char* pName)
{
    for (TChildIterator it(m_Children); it.Next();)
        if (it.Get()->m_pName == pName)
            return it.Get();
    return nullptr;
}

void TProfilerScope::GetPercentOfParent(TProfilerTiming& timing) const
{
    timing.m_nTicks = GetInclusiveTicks();
    if (m_pParent == nullptr) {
        timing.m_fPercent = 100.0f;
        return;
    }
    uint64_t nParentTicks = m_pParent->GetInclusiveTicks();
    timing.m_fPercent =
        nParentTicks == 0 ? 0.0f : static_cast<float>(timing.m_nTicks) * 100.0f / static_cast<float>(nParentTicks);
}

int TProfilerScope::GetPercentOfParent() const
{
    TProfilerTiming timing;
    GetPercentOfParent(timing);
    // The cast drops the fraction: 2 of 3 ticks give 66.
    return static_cast<int>(timing.m_fPercent);
}

void TProfilerScope::GetSelfPercent(TProfilerTiming& timing) const
{
    timing.m_nTicks = m_nSelfTicks;
    uint64_t nInclusive = GetInclusiveTicks();
    timing.m_fPercent =
        nInclusive == 0 ? 0.0f : static_cast<float>(m_nSelfTicks) * 100.0f / static_cast<float>(nInclusive);
}

int TProfilerScope::GetSelfPercent() const
{
    TProfilerTiming timing;
    GetSelfPercent(timing);
    return static_cast<int>(timing.m_fPercent);
}

int TProfilerScope::GetDepth() const
{
    int nDepth = 0;
    for (const TProfilerScope* p = m_pParent; p != nullptr; p = p->m_pParent)
        ++nDepth;
    return nDepth;
}

int TProfilerScope::GetPercentByName(const char* pName) const
{
    uint64_t nInclusive = GetInclusiveTicks();
    if (nInclusive == 0)
        return 0;
    uint64_t nSum = 0;
    SumTicksByName(nSum, pName);
    return static_cast<int>(nSum * 100 / nInclusive);
}

void TProfilerScope::SumTicksByName(uint64_t& nSum, const char* pName) const
{
    if (std::strcmp(m_pName, pName) == 0) {
        nSum += GetInclusiveTicks();
        // Stopping at the first match keeps a recursive scope from counting twice: A with 80 ticks
        // around an inner A with 30 adds 80, not 110.
        return;
    }
    for (TChildIterator it(m_Children); it.Next();)
        it.Get()->SumTicksByName(nSum, pName);
}

void TProfilerScope::Validate() const
{
    TAV_ASSERT(m_nTicksAtStart <= m_nTicksAtStop);
    for (TChildIterator it(m_Children); it.Next();) {
        const TProfilerScope* pChild = it.Get();
        TAV_ASSERT(pChild->m_pParent == this);
        TAV_ASSERT(pChild->m_nTicksAtStart >= m_nTicksAtStart);
        TAV_ASSERT(pChild->m_nTicksAtStart <= m_nTicksAtStop);
        TAV_ASSERT(pChild->m_nTicksAtStop >= m_nTicksAtStart);
        // Meant for closed scopes: a child still open that has charged itself since its parent's
        // last mark lies past that mark.
        TAV_ASSERT(pChild->m_nTicksAtStop <= m_nTicksAtStop);
        pChild->Validate();
    }
}
