#include "Support/AssertionCapture.h"

#include "Platform/Display/Display.h"
#include "Platform/System/Random.h"
#include "Platform/System/RepeatedReports.h"
#include "Platform/System/SizeLimitSignal.h"
#include "Platform/System/Trap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// ctest runs a test binary in shards and the cases that need a process of their own apart;
// DRAVELIN_TESTS_APART names those (gtest patterns separated by ':'), which the shards leave
// out of whatever filter the caller gave (GTEST_FILTER or --gtest_filter).
void LeaveOutTheCasesRunApart()
{
    const char* pApart = std::getenv("DRAVELIN_TESTS_APART");
    if (pApart == nullptr || *pApart == '\0')
        return;
    std::string sFilter = GTEST_FLAG_GET(filter);
    // Positive patterns, then '-' and the negative ones; a filter without '-' has none yet.
    sFilter += sFilter.find('-') == std::string::npos ? "-" : ":";
    sFilter += pApart;
    GTEST_FLAG_SET(filter, sFilter);
}

// Every case starts with the runtime's pseudo-random numbers where a fresh process starts them,
// so that what a case draws or counts does not hang on the cases that ran before it.
class RandomNumbersFromTheStart : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { Platform::SeedRand(Platform::RAND_START_SEED); }
};

// Every case prints its reports as new: a check that an earlier case failed is not counted as
// repeated in a later one.
class ReportsFromTheStart : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { Platform::ForgetReports(); }
};

} // namespace

int main(int argc, char** argv)
{
    // As every program of the project: the cases that write under a size limit see the write fail.
    Platform::KeepSizeLimitFromKilling();
    // Headless whatever the environment says: software OpenGL without a window, no sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::InitGoogleTest(&argc, argv);
    LeaveOutTheCasesRunApart();
    testing::UnitTest::GetInstance()->listeners().Append(new RandomNumbersFromTheStart);
    testing::UnitTest::GetInstance()->listeners().Append(new ReportsFromTheStart);
    Platform::SetTrapHook(&TestSupport::RecordTrap);
    // One window and OpenGL context for every case of the process that draws.
    Platform::DisplayKeepContext(true);
    const int nResult = RUN_ALL_TESTS();
    Platform::DisplayClose();
    Platform::DisplayKeepContext(false);
    return nResult;
}
