#include "Support/AssertionCapture.h"

#include "Platform/System/Trap.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    Platform::SetTrapHook(&TestSupport::RecordTrap);
    return RUN_ALL_TESTS();
}
