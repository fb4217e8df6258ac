#pragma once
// One named section of a profiled frame: when it started and stopped, the ticks it spent itself
// outside the scopes opened inside it, and those scopes, in opening order. A scope names its
// section with the caller's constant text, which it does not copy.
#include "TAV/Core/Node.h"
#include "TAV/Core/NodeList.h"

#include <cstdint>

struct TProfilerTiming {
    float m_fPercent = 0;
    uint64_t m_nTicks = 0;

    // The ticks in seconds of the performance counter.
    double GetSeconds() const;
};

class TProfilerScope {
public:
    TProfilerScope() = default;
    TProfilerScope(const TProfilerScope&) = delete;
    TProfilerScope& operator=(const TProfilerScope&) = delete;

    const char* GetName() const { return m_pName; }
    TProfilerScope* GetParent() const { return m_pParent; }
    uint64_t GetTicksAtStart() const { return m_nTicksAtStart; }
    uint64_t GetTicksAtStop() const { return m_nTicksAtStop; }
    uint64_t GetSelfTicks() const { return m_nSelfTicks; }
    // Once the scope is closed: its ticks from start to stop, its children's included.
    uint64_t GetInclusiveTicks() const { return m_nTicksAtStop - m_nTicksAtStart; }

    // The inclusive ticks, and their share of the parent's; 100 for the root, 0 under a parent
    // that spans no ticks.
    void GetPercentOfParent(TProfilerTiming& timing) const;
    int GetPercentOfParent() const;
    // The self ticks, and their share of the inclusive ticks; 0 for a scope that spans none.
    void GetSelfPercent(TProfilerTiming& timing) const;
    int GetSelfPercent() const;
    // The number of ancestors: 0 for the root.
    int GetDepth() const;
    // The share of this scope's inclusive ticks spent in the topmost scopes of that name in its
    // subtree, itself included; 0 for a scope that spans no ticks.
    int GetPercentByName(const char* pName) const;
    // Adds the inclusive ticks of this scope when it has that name (as text), or else of its
    // children's topmost scopes of that name.
    void SumTicksByName(uint64_t& nSum, const char* pName) const;
    // Asserts that the scope lies inside itself and every child inside it, all the way down.
    void Validate() const;

private:
    friend class TProfiler;

    // The record starts over as a new scope: out of its former parent's list, with no children.
    void Open(const char* pName, TProfilerScope* pParent, uint64_t nNow);
    // Charges the ticks since the last mark to the scope itself; the mark moves to now.
    void ChargeSelf(uint64_t nNow);
    // The first child of that name (compared as the same text pointer), or NULL.
    TProfilerScope* FindChild(const char* pName);

    TNode m_Node; // in the parent's child list
    const char* m_pName = nullptr;
    uint64_t m_nTicksAtStart = 0;
    // While open, the mark from which the scope's own time is next charged; once closed, the
    // counter at closing.
    uint64_t m_nTicksAtStop = 0;
    uint64_t m_nSelfTicks = 0;
    TProfilerScope* m_pParent = nullptr;
    mutable TNodeList m_Children;

    using TChildIterator = TNodeList::TIterator<TProfilerScope, &TProfilerScope::m_Node>;
};
