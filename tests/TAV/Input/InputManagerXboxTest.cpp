/*
 * Drives the console's input manager with virtual SDL pads. A test plugs in a pad, sets its axes
 * and buttons, and calls the manager's Update, which notices pads that come or go and reads them
 * in the same pass. Device values can be read right after that, while axes and buttons bound to
 * them need their own Update afterwards. Pads take the lowest free port in the order they are
 * plugged in, so the order of the VirtualPad objects decides which device a test has to read.
 */
#include "TAV/Input/InputManagerXbox.h"

#include "TAV/Input/DeviceXboxController.h"
#include "TAV/Input/InputAxis.h"
#include "TAV/Input/InputButton.h"
#include "TAV/Input/XboxDeviceTracker.h"
#include "Support/AssertionCapture.h"
#include "Support/VirtualPad.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using TestSupport::VirtualPad;

constexpr float FRAME = 1.0f / 60.0f;

// Gives each test a newly initialized manager. Pads declared in a test body are destroyed at its
// end, before TearDown shuts the manager down.
class XboxInput : public testing::Test {
protected:
    void SetUp() override
    {
        m_pManager = std::make_unique<TInputManagerXbox>();
        m_pManager->Initialize();
    }

    void TearDown() override { m_pManager->Shutdown(); }

    // The manager keeps ownership; the result is null for an index without a device.
    TInputDevice* Pad(uint32_t nIndex) { return m_pManager->GetDevice(nIndex); }

    std::unique_ptr<TInputManagerXbox> m_pManager;
};

TEST_F(XboxInput, FourPadsOnTheirPortsWithTwentyEightControls)
{
    for (uint32_t nIndex = 0; nIndex < 4; ++nIndex) {
        ASSERT_NE(nullptr, Pad(nIndex));
        EXPECT_EQ(static_cast<int>(nIndex), Pad(nIndex)->GetPort());
    }
    EXPECT_EQ(nullptr, Pad(INPUT_DEVICE_KEYBOARD)) << "the console's manager leaves the keyboard's index empty";
    EXPECT_EQ(Pad(2), m_pManager->FindDevice(2));
    EXPECT_EQ(nullptr, m_pManager->FindDevice(7));

    // With no pad on port 2 every control is still there and reads 0.
    m_pManager->Update(FRAME);
    EXPECT_FALSE(Pad(2)->IsConnected());
    for (uint32_t nId = 0; nId < PAD_CONTROL_COUNT; ++nId) {
        SCOPED_TRACE(nId);
        ASSERT_NE(nullptr, Pad(2)->FindControl(nId));
        EXPECT_EQ(0.0f, Pad(2)->GetValue(nId));
    }
    // The ids run from 0 without a gap, so the count itself is the first id that finds nothing.
    EXPECT_EQ(nullptr, Pad(2)->FindControl(PAD_CONTROL_COUNT));
}

TEST_F(XboxInput, APlugggedPadIsReadThroughTheChannels)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged());
    TInputAxis axis;
    axis.Bind(INPUT_DEVICE_PAD1, INPUT_CONTROL_LX);
    TInputButton button;
    button.Bind(INPUT_DEVICE_PAD1, PAD_CONTROL_A);
    button.Bind(INPUT_DEVICE_PAD1, PAD_CONTROL_START);

    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    // Plugged in during the frame, read in the same update.
    m_pManager->Update(FRAME);
    EXPECT_TRUE(Pad(0)->IsConnected());
    axis.Update(m_pManager.get(), FRAME);
    button.Update(m_pManager.get(), FRAME);
    EXPECT_EQ(1.0f, axis.GetValue());
    EXPECT_TRUE(axis.WasPressed());
    EXPECT_TRUE(button.WasPressed());

    // START is still down, so A joins a button that is already pressed, and no new press is
    // reported.
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    m_pManager->Update(FRAME);
    button.Update(m_pManager.get(), FRAME);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_FALSE(button.WasPressed()) << "the hold goes on";

    // The stick and both buttons are still held when the pad goes, so the zeros below come from
    // the missing pad and not from a release.
    pad.Pull();
    m_pManager->Update(FRAME);
    axis.Update(m_pManager.get(), FRAME);
    button.Update(m_pManager.get(), FRAME);
    EXPECT_EQ(0.0f, axis.GetValue());
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(XboxInput, PadReadingsFollowTheScalingAndDeadZoneTable)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged());
    // The two halves are magnitudes, and the dead zone does not touch them: 3277 gives 0.100009 on
    // the positive half while the stick reads 0. The sides scale differently, by 32767 above zero
    // and by 32768 below, hence 0.100006 for -3277.
    struct ThumbCase {
        Sint16 nSdlX; // SDL's x axis, which the console reads unchanged
        float fStick; // after the dead zone
        float fNegative;
        float fPositive;
    };
    // 16384 / 32767 = 0.500015, and the dead zone makes (0.500015 - 0.2) * 1.25 = 0.375019 of it.
    // The last case, 20, would scale to about 0.0006, more than the tolerance, yet the halves read
    // 0 for it too.
    const ThumbCase aCases[] = {
        {-32768, -1.0f, 1.0f, 0.0f},
        {32767, 1.0f, 0.0f, 1.0f},
        {16384, 0.375019f, 0.0f, 0.500015f},
        {3277, 0.0f, 0.0f, 0.100009f},
        {-3277, 0.0f, 0.100006f, 0.0f},
        {20, 0.0f, 0.0f, 0.0f},
    };
    // One pad serves all cases; each overwrites the same axis, and a single update is enough to
    // see the change.
    for (const ThumbCase& test : aCases) {
        SCOPED_TRACE(test.nSdlX);
        pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, test.nSdlX);
        m_pManager->Update(FRAME);
        EXPECT_NEAR(test.fStick, Pad(0)->GetValue(PAD_CONTROL_RX), 1e-5f);
        EXPECT_NEAR(test.fNegative, Pad(0)->GetValue(PAD_CONTROL_RX_NEG), 1e-5f);
        EXPECT_NEAR(test.fPositive, Pad(0)->GetValue(PAD_CONTROL_RX_POS), 1e-5f);
    }

    // SDL's y axis points down, the console's up.
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    // The lightest trigger press the console reports: 1 of 255, from SDL's trigger 129 of 32767.
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768 + 259);
    pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    pad.SetButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    m_pManager->Update(FRAME);
    // SDL's lowest value is fully up, so it arrives as +1 on the stick and on its positive half.
    EXPECT_EQ(1.0f, Pad(0)->GetValue(PAD_CONTROL_LY));
    EXPECT_EQ(1.0f, Pad(0)->GetValue(PAD_CONTROL_LY_POS));
    // The raw value lies 259 steps above the trigger's rest at -32768. Halved to SDL's 0 to 32767
    // this is 129, and 129 * 255 / 32767 is just over 1.
    EXPECT_NEAR(1.0f / 255.0f, Pad(0)->GetValue(PAD_CONTROL_LTRIGGER), 1e-6f);
    EXPECT_EQ(1.0f, Pad(0)->GetValue(PAD_CONTROL_DPAD_DOWN));
    EXPECT_EQ(0.0f, Pad(0)->GetValue(PAD_CONTROL_DPAD_UP));
    // The left shoulder button arrives as the white button and leaves the black one at 0.
    EXPECT_EQ(1.0f, Pad(0)->GetValue(PAD_CONTROL_WHITE));
    EXPECT_EQ(0.0f, Pad(0)->GetValue(PAD_CONTROL_BLACK));
}

TEST_F(XboxInput, APulledPadReadsZeroAndComesBackOnItsPort)
{
    // This pad is there to take port 0, so that the second one lands on port 1.
    VirtualPad first;
    VirtualPad second;
    ASSERT_TRUE(second.Plugged());
    second.SetButton(SDL_CONTROLLER_BUTTON_B, true);
    m_pManager->Update(FRAME);
    ASSERT_TRUE(Pad(1)->IsConnected());
    EXPECT_EQ(1.0f, Pad(1)->GetValue(PAD_CONTROL_B));

    // B is still held when the pad is pulled; its last reading must not stay in the control.
    second.Pull();
    m_pManager->Update(FRAME);
    EXPECT_FALSE(Pad(1)->IsConnected());
    EXPECT_EQ(0.0f, Pad(1)->GetValue(PAD_CONTROL_B));
    // The remaining pad keeps its port while the other one is away.
    EXPECT_TRUE(Pad(0)->IsConnected());

    VirtualPad again;
    // X instead of B makes sure that the reading comes from the new pad and is not left over from
    // the pulled one.
    again.SetButton(SDL_CONTROLLER_BUTTON_X, true);
    m_pManager->Update(FRAME);
    EXPECT_TRUE(Pad(1)->IsConnected()) << "port 1 is the lowest free port";
    EXPECT_EQ(1.0f, Pad(1)->GetValue(PAD_CONTROL_X));
}

TEST(XboxDeviceTracker, PortsOutsideZeroToThreeAssert)
{
    // The values next to both ends of the valid range, and one far outside it.
    for (int nPort : {-1, 4, 100}) {
        SCOPED_TRACE(nPort);
        TestSupport::ExpectAssertions assertions;
        EXPECT_FALSE(TXboxDeviceTracker::IsConnected(nPort));
        EXPECT_EQ(0u, TXboxDeviceTracker::GetHandle(nPort));
        // Each of the two calls asserts once and still returns, with false and with 0.
        ASSERT_EQ(2u, assertions.Count());
        EXPECT_EQ("(nPort >= 0) && (nPort < NUM_PORTS)", assertions.Captured()[0].sExpression);
    }
}

} // namespace
