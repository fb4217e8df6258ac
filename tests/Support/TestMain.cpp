#include "Support/AssertionCapture.h"

#include "Platform/System/Trap.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Headless whatever the environment says: software OpenGL without a window, no sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::InitGoogleTest(&argc, argv);
    Platform::SetTrapHook(&TestSupport::RecordTrap);
    return RUN_ALL_TESTS();
}
