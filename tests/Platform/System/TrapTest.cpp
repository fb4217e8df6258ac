/*
 * Checks what a failed assertion does: with a hook it is recorded, without one the policy either
 * carries on or ends the program.
 */
#include "Platform/System/Trap.h"

#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(Trap, HookRecordsExpressionAndMessage)
{
    TestSupport::ExpectAssertions expected;
    Platform::Trap("m_pInputMgr != NULL", "no input");
    Platform::Trap("bRet", nullptr);
    ASSERT_EQ(2u, expected.Count());
    EXPECT_EQ("m_pInputMgr != NULL", expected.Captured()[0].sExpression);
    EXPECT_EQ("no input", expected.Captured()[0].sMessage);
    EXPECT_EQ("", expected.Captured()[1].sMessage);
}

TEST(Trap, ContinuePolicyReturnsWithoutAHook)
{
    // The hook is taken out so that the policy decides, and put back for later tests.
    Platform::TrapHook pHook = Platform::SetTrapHook(nullptr);
    Platform::SetTrapPolicy(Platform::TrapPolicy::Continue);
    Platform::Trap("x", "carries on");
    Platform::SetTrapHook(pHook);
    SUCCEED();
}

TEST(TrapDeathTest, AbortPolicyStopsTheProgram)
{
    // This style runs the statement in a freshly started test program, so the hook and policy set
    // there leave this process alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Platform::SetTrapHook(nullptr);
            Platform::SetTrapPolicy(Platform::TrapPolicy::Abort);
            Platform::Trap("x", "stop");
        },
        "Stopped at a failed assertion");
}

} // namespace
