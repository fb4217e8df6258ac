#pragma once
// The live instance report: for long runs that watch the game for leaks, the number of live
// instances and the heap's bytes in use printed on the debugger output once a period of game time
// has passed, as
//
//     Live instances: 1234 after 60.0 s, heap in use: 45912 KiB
//
// The main loop hands it every frame's time and count; it prints nothing until a period is set.
#include <cstdint>

class TLiveInstanceReport {
public:
    using HeapReader = uint64_t (*)();

    // The heap's bytes in use are read from pHeapReader when a line is printed.
    explicit TLiveInstanceReport(HeapReader pHeapReader);

    // Seconds of game time between two lines; 0 switches the report off. Starts the time afresh.
    void SetPeriod(double fSeconds);
    double GetPeriod() const { return m_fPeriod; }

    // Adds the frame's time; prints the count when a period has passed since the last line (one
    // line at most, however long the frame). True when it printed.
    bool Update(double fDeltaTime, uint32_t nLiveInstances);

private:
    HeapReader m_pHeapReader;
    double m_fPeriod = 0;
    double m_fTotalTime = 0;
    double m_fSinceLine = 0;
};

// The program's one report, which the main loop feeds.
TLiveInstanceReport& GetLiveInstanceReport();
