// The live instance report: when its lines come, what they say (the heap read only for a line), and
// that it stays quiet when off.
#include "Game/Main/Application/LiveInstanceReport.h"

#include "Support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Frame {
    double fDeltaTime;
    uint32_t nLiveInstances;
};

// The heap's bytes in use as the report reads them: a number that changes with every reading.
uint64_t g_nHeapBytesInUse = 0;
uint64_t ReadTestHeap()
{
    g_nHeapBytesInUse += 2048;
    return g_nHeapBytesInUse;
}

TEST(LiveInstanceReport, LinesComeOncePerPeriodOfGameTime)
{
    struct Case {
        const char* pName;
        double fPeriod;
        std::vector<Frame> frames;
        const char* pExpected;
    };
    const double NOT_A_NUMBER = std::nan("");
    const Case aCases[] = {
        {"off by default", 0, {{1.0, 10}, {100.0, 11}}, ""},
        {"a period that is no time is off", -5, {{1.0, 10}, {100.0, 11}}, ""},
        {"a period that is not a number is off", NOT_A_NUMBER, {{1.0, 10}, {100.0, 11}}, ""},
        {"the count of the frame that completes a period",
         5,
         {{2.0, 100}, {2.0, 101}, {2.0, 102}, {2.0, 103}, {2.0, 104}, {2.0, 105}},
         "Live instances: 102 after 6.0 s, heap in use: 2 KiB\n"
         "Live instances: 104 after 10.0 s, heap in use: 4 KiB\n"},
        {"a long frame prints one line and the next comes a period after it",
         5,
         {{17.0, 7}, {2.0, 8}, {1.0, 9}},
         "Live instances: 7 after 17.0 s, heap in use: 2 KiB\nLive instances: 9 after 20.0 s, heap in use: 4 KiB\n"},
        {"frames without time or with time running back count nothing",
         1,
         {{0.0, 1}, {-3.0, 2}, {NOT_A_NUMBER, 3}, {1.0, 4}},
         "Live instances: 4 after 1.0 s, heap in use: 2 KiB\n"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        g_nHeapBytesInUse = 0;
        TLiveInstanceReport report(ReadTestHeap);
        report.SetPeriod(c.fPeriod);
        TestSupport::DebugOutputCapture output;
        size_t nPrinted = 0;
        for (const Frame& frame : c.frames)
            nPrinted += report.Update(frame.fDeltaTime, frame.nLiveInstances) ? 1 : 0;
        EXPECT_EQ(c.pExpected, output.Text());
        EXPECT_EQ(static_cast<size_t>(std::count(c.pExpected, c.pExpected + std::strlen(c.pExpected), '\n')),
                  nPrinted);
    }
}

// Setting the period again starts the time afresh: no line is owed from before.
TEST(LiveInstanceReport, ANewPeriodStartsTheTimeAfresh)
{
    g_nHeapBytesInUse = 0;
    TLiveInstanceReport report(ReadTestHeap);
    report.SetPeriod(10);
    EXPECT_FALSE(report.Update(9.0, 1));
    report.SetPeriod(10);
    TestSupport::DebugOutputCapture output;
    EXPECT_FALSE(report.Update(9.0, 2));
    EXPECT_TRUE(report.Update(1.0, 3));
    EXPECT_EQ("Live instances: 3 after 10.0 s, heap in use: 2 KiB\n", output.Text());
}

} // namespace
