#include "Platform/System/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string s_sHooked;

void Collect(const char* pText) { s_sHooked += pText; }

TEST(DebugOutput, HookTakesTheTextInsteadOfStderr)
{
    s_sHooked.clear();
    testing::internal::CaptureStderr();
    Platform::DebugOutputHook pPrevious = Platform::SetDebugOutputHook(&Collect);
    Platform::DebugOutput("to the hook\n");
    Platform::SetDebugOutputHook(pPrevious);
    Platform::DebugOutput("to stderr\n");
    EXPECT_EQ("to stderr\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ("to the hook\n", s_sHooked);
}

} // namespace
