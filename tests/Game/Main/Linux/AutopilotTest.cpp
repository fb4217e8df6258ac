// The autopilot's aim, as the camera behind the game plane shows fighter and target, and its pad
// at rest while no fighter of its player flies.
#include "Game/Main/Linux/Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Autopilot, AimsFromTheFighterToTheTargetAsThePictureShowsThem)
{
    struct Case {
        const char* pWhat;
        TVector3 vFighter;
        TVector3 vTarget;
        TVector2 vStick;
    };
    const float fDiagonal = std::sqrt(0.5f);
    const Case aCases[] = {
        {"the plane's negative x is the picture's right", {0.0f, 0.0f, 0.0f}, {-0.5f, 0.0f, 1.0f}, {1.0f, 0.0f}},
        {"up is up", {0.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 1.0f}, {0.0f, 1.0f}},
        {"down and left", {0.0f, 0.0f, 0.0f}, {0.3f, -0.3f, 2.0f}, {-fDiagonal, -fDiagonal}},
        // A fighter on the picture's left and a target at its x but deeper: the target shows
        // nearer the middle, to the fighter's right.
        {"depth draws the target to the middle", {0.1f, 0.0f, 0.0f}, {0.1f, 0.0f, 1.0f}, {1.0f, 0.0f}},
        {"from a fighter above the target", {0.0f, 0.15f, 0.0f}, {0.0f, 0.15f, 3.0f}, {0.0f, -1.0f}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pWhat);
        TVector2 vStick(0.0f, 0.0f);
        ASSERT_TRUE(TAutopilot::AimTowards(c.vFighter, c.vTarget, vStick));
        EXPECT_NEAR(c.vStick.x, vStick.x, 1e-5f);
        EXPECT_NEAR(c.vStick.y, vStick.y, 1e-5f);
    }

    // A target at or behind the camera's near view is not aimed at.
    for (float fDepth : {0.1f, 0.0f, -1.0f}) {
        TVector2 vStick(7.0f, 7.0f);
        EXPECT_FALSE(TAutopilot::AimTowards({0.0f, 0.0f, 0.0f}, {0.2f, 0.0f, fDepth}, vStick)) << fDepth;
        EXPECT_EQ(7.0f, vStick.x);
    }
}

// Without a running level (the attract movie, the end mode) no stick moves and nothing is pressed,
// so that the pad skips no movie and opens no menu.
TEST(Autopilot, RestsWithoutAFighter)
{
    TAutopilot pilot(0);
    for (double fSeconds : {0.0, 7.0, 100.0}) {
        const Platform::PadState state = pilot.Steer(fSeconds);
        EXPECT_EQ(0, state.nThumbLX | state.nThumbLY | state.nThumbRX | state.nThumbRY) << fSeconds;
        EXPECT_EQ(0u, state.nButtons);
        for (uint8_t nButton : state.aAnalogButtons)
            EXPECT_EQ(0u, nButton);
    }
}

} // namespace
