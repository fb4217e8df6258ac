#pragma once
// The warning about registered pointers that outlive their target. An instance that dies on its
// own reports every pointer still pointing at it at once. While garbage is terminated, whole sets
// of instances die together (a level, the packages at shut-down) and refer to each other in every
// order: a pointer whose target dies there holds TAV_INVALID_PTR at once, but it is reported only
// if it still does when the outermost TerminateGarbage ends. A pointer that dies with its holder
// in the same run, or is pointed elsewhere, was no dangling reference and goes unreported.
#include <cstdint>

class TNodeList;
class TSmartPtrBase;

// The dying instance as the warning names it.
struct TDyingInstance {
    uint32_t m_nId;
    // The id map's name of the id, or NULL.
    const char* m_pName;
    const char* m_pFactoryName;
    const void* m_pAddress;
};

class TStillReferenced {
public:
    // Called by the dying instance with its referrers: each one is left holding TAV_INVALID_PTR
    // and leaves the list, reported now or held for the end of the garbage run.
    static void Report(const TDyingInstance& instance, TNodeList& referrers);
    // The end of the outermost garbage run: reports the pointers that are still dangling.
    static void ReportHeldPointers();

private:
    static void Warn(const TDyingInstance& instance, const TSmartPtrBase* pPointer);
};
