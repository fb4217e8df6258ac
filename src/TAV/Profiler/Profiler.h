#pragma once
// TProfiler: measures the nested, named sections of one frame on the platform's performance
// counter. A frame opens the root scope "Root"; scopes opened and closed inside it form a tree
// under it, which stays readable after the frame until the next one begins. Scope records come
// from an array sized at construction and are reused every frame: a frame allocates nothing.
#include "TAV/Profiler/ProfilerScope.h"

#include <memory>

// The records of one frame. The field names are the ones its assertions print.
struct TProfilerHeap {
    int Capacity = 0;
    int Count = 0; // records in use this frame
    std::unique_ptr<TProfilerScope[]> Scopes;
};

class TProfiler {
public:
    // The root scope's name: FindScope compares names as pointers.
    static constexpr char s_sRootName[] = "Root";

    explicit TProfiler(int nCapacity);
    TProfiler(const TProfiler&) = delete;
    TProfiler& operator=(const TProfiler&) = delete;

    // Discards the previous frame's tree and opens the root.
    void BeginFrame();
    // Closes the root, which must be the only scope still open.
    void EndFrame();

    // A frame holds at most the capacity of scopes: a scope beyond it asserts and is not
    // recorded (NULL), and its EndScope closes nothing else.
    TProfilerScope* BeginScope(const char* pName);
    void EndScope();

    // The root of the last frame; NULL, asserting, before the first.
    TProfilerScope* GetRoot();
    TProfilerScope* GetScope(int nIndex);
    // See TProfilerScope::GetPercentByName; for the root, 0 before the first frame.
    int GetPercentByName(const char* pName);

    // Writes the names from the root down to the scope into the array and a NULL after them; a
    // NULL scope gives just the NULL. The NULL always fits: a path with more names than the
    // array has entries before its last asserts, and is cut to the names that fit.
    void GetPath(const TProfilerScope* pScope, const char** pPathBuffer, int nCapacity);
    // Follows a NULL-terminated path of names from the root: the root must carry the first,
    // then each name selects the first child carrying it, names compared as pointers (the same
    // constant text). NULL when a step finds no scope.
    TProfilerScope* FindScope(const char* const* pPath);

private:
    TProfilerHeap m_Heap;
    TProfilerScope* m_pScope = nullptr; // the innermost open scope
    int m_nLostScopes = 0;              // open scopes beyond the capacity
};
