/*
 * Plugs virtual controllers and pad scripts in and out and checks which port each one gets, and
 * what state a handle then reads. Port sets are bit masks, bit 0 for port 0, both in the set of
 * present pads and in the insertions and removals since the last look. A test changes the pads,
 * calls Follow to let the change take effect and collect the masks, and then opens or reads a
 * port. A handle belongs to the pad it was opened on, not to the port, so it stops reading once
 * that pad leaves.
 */
#include "Platform/Pads/Pads.h"

#include "Support/TestDisplay.h"
#include "Support/VirtualPad.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Platform;
using TestSupport::VirtualPad;

class Pads : public testing::Test {
protected:
    void SetUp() override
    {
        std::string sError;
        ASSERT_TRUE(PeripheralsStart(sError)) << sError;
        // The result is dropped on purpose: this look takes in the keyboard already on port 0, so
        // the first Follow of a test reports only what the test itself changed.
        GetPeripherals(PeripheralType::GAMEPAD);
    }

    struct Changes {
        uint32_t nInsertions = 0;
        uint32_t nRemovals = 0;
    };
    // Each call uses up the changes it reports; a second call with nothing in between gives two
    // zero masks.
    Changes Follow()
    {
        Changes changes;
        GetPeripheralChanges(PeripheralType::GAMEPAD, changes.nInsertions, changes.nRemovals);
        return changes;
    }
};

TEST_F(Pads, KeyboardIsPadOneWhileNoControllerIsPlugged)
{
    EXPECT_EQ(1u, GetPeripherals(PeripheralType::GAMEPAD));
    uint32_t hKeyboard = PadOpen(0);
    // 0 is the handle of a failed open, as for the empty port 1 and for PAD_PORT_COUNT, one past
    // the last port.
    ASSERT_NE(0u, hKeyboard);
    PadState state{};
    EXPECT_TRUE(PadGetState(hKeyboard, state));
    EXPECT_EQ(0, state.nThumbLX) << "no key is down headless";
    EXPECT_TRUE(PadIsKeyboard(hKeyboard));
    EXPECT_EQ(0u, PadOpen(1)) << "no pad on port 1";
    EXPECT_EQ(0u, PadOpen(PAD_PORT_COUNT));
    PadClose(hKeyboard);
    EXPECT_FALSE(PadGetState(hKeyboard, state)) << "closed handle";
}

TEST_F(Pads, ControllersTakeTheLowestFreePortAndLeaveOnPull)
{
    auto pFirst = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pFirst->Plugged()) << SDL_GetError();
    Changes changes = Follow();
    // Port 0 is in both masks of one report: one pad left it and another took it between two
    // looks.
    EXPECT_EQ(1u, changes.nRemovals) << "the keyboard leaves port 0";
    EXPECT_EQ(1u, changes.nInsertions) << "the controller takes it";
    uint32_t hFirst = PadOpen(0);
    ASSERT_NE(0u, hFirst);

    auto pSecond = std::make_unique<VirtualPad>();
    changes = Follow();
    EXPECT_EQ(0u, changes.nRemovals);
    // Mask 2 is port 1 alone; together with the first controller the present set becomes 1 | 2 =
    // 3.
    EXPECT_EQ(2u, changes.nInsertions);
    EXPECT_EQ(3u, GetPeripherals(PeripheralType::GAMEPAD));

    pFirst->Pull();
    changes = Follow();
    EXPECT_EQ(1u, changes.nRemovals);
    EXPECT_EQ(0u, changes.nInsertions) << "no keyboard while the second controller is plugged";
    PadState state{};
    EXPECT_FALSE(PadGetState(hFirst, state)) << "the handle's pad was pulled";
    PadClose(hFirst);

    auto pThird = std::make_unique<VirtualPad>();
    changes = Follow();
    EXPECT_EQ(1u, changes.nInsertions) << "port 0 is free again";

    pSecond->Pull();
    pThird->Pull();
    changes = Follow();
    // Ports 0 and 1 empty at once, 1 | 2 = 3, and the keyboard returns to port 0 within the same
    // report.
    EXPECT_EQ(3u, changes.nRemovals);
    EXPECT_EQ(1u, changes.nInsertions) << "the keyboard comes back";
    changes = Follow();
    EXPECT_EQ(0u, changes.nRemovals | changes.nInsertions);
}

TEST_F(Pads, ControllerStateInTheConsolesTerms)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged());
    Follow();
    uint32_t hPad = PadOpen(0);
    ASSERT_NE(0u, hPad);
    EXPECT_FALSE(PadIsKeyboard(hPad));
    PadState state{};
    ASSERT_TRUE(PadGetState(hPad, state));
    // The packet number must differ after the pad moves and stay the same across two reads with no
    // movement.
    uint32_t nFirstPacket = state.nPacketNumber;

    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
    // SDL counts y downwards and the pad state upwards. Turning -32768 round would give 32768, one
    // more than 16 bits hold, so the result stops at 32767; the right stick's 32767 becomes
    // -32767.
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768); // fully up
    pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 31);
    pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, 32767); // fully down
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pad.SetButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    Follow();
    ASSERT_TRUE(PadGetState(hPad, state));
    EXPECT_NE(nFirstPacket, state.nPacketNumber);
    EXPECT_EQ(16384, state.nThumbLX);
    EXPECT_EQ(32767, state.nThumbLY) << "y up";
    EXPECT_EQ(0, state.nThumbRX) << "magnitude below 32";
    EXPECT_EQ(-32767, state.nThumbRY);
    // Only Start and the D-pad are bits here; A, the right shoulder (read as PAD_BLACK) and the
    // triggers arrive as analog values of 0 to 255.
    EXPECT_EQ(PAD_START | PAD_DPAD_UP, state.nButtons);
    EXPECT_EQ(255, state.aAnalogButtons[PAD_A]);
    EXPECT_EQ(0, state.aAnalogButtons[PAD_B]);
    EXPECT_EQ(255, state.aAnalogButtons[PAD_BLACK]);
    EXPECT_EQ(255, state.aAnalogButtons[PAD_LEFT_TRIGGER]);
    EXPECT_EQ(0, state.aAnalogButtons[PAD_RIGHT_TRIGGER]);

    uint32_t nPacket = state.nPacketNumber;
    ASSERT_TRUE(PadGetState(hPad, state));
    EXPECT_EQ(nPacket, state.nPacketNumber) << "nothing moved";

    struct ThumbCase {
        Sint16 nSdl;
        int16_t nConsoleX;
    };
    // Below a magnitude of 32 the axis reads 0, and from 32 on it passes unscaled, so 32 stays 32.
    // X is not turned round, so -32768 survives.
    const ThumbCase aThumbs[] = {{0, 0}, {31, 0}, {-31, 0}, {32, 32}, {-32, -32}, {-32768, -32768}, {32767, 32767}};
    for (const ThumbCase& test : aThumbs) {
        SCOPED_TRACE(test.nSdl);
        pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, test.nSdl);
        Follow();
        ASSERT_TRUE(PadGetState(hPad, state));
        EXPECT_EQ(test.nConsoleX, state.nThumbLX);
    }
    PadClose(hPad);
}

// A scripted pad holds its port from one follow to the next, is asked for its state at each poll,
// and gives the port back when its script goes: the keyboard returns to port 0, and a controller
// that waited takes a freed port.
TEST_F(Pads, AScriptedPadHoldsItsPortUntilItsScriptGoes)
{
    int nPolls = 0;
    SetPadScript(0, [&nPolls] {
        PadState state{};
        // The count shows when the script runs: 1000 at the first PadGetState means that neither
        // the two Follow calls nor PadOpen asked it.
        state.nThumbRX = static_cast<int16_t>(1000 * ++nPolls);
        state.nThumbLY = -31; // within the dead centre
        state.aAnalogButtons[PAD_LEFT_TRIGGER] = 255;
        return state;
    });
    SetPadScript(1, [] { return PadState{}; });
    Changes changes = Follow();
    EXPECT_EQ(1u, changes.nRemovals) << "the keyboard leaves port 0";
    // Two scripts take ports 0 and 1, 1 | 2 = 3; the controller then lands on port 2, mask 4.
    EXPECT_EQ(3u, changes.nInsertions);
    auto pController = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pController->Plugged());
    changes = Follow();
    EXPECT_EQ(4u, changes.nInsertions) << "the controller takes the lowest port the scripts leave";

    uint32_t hScripted = PadOpen(0);
    ASSERT_NE(0u, hScripted);
    EXPECT_FALSE(PadIsKeyboard(hScripted));
    PadState state{};
    ASSERT_TRUE(PadGetState(hScripted, state));
    EXPECT_EQ(1000, state.nThumbRX);
    EXPECT_EQ(0, state.nThumbLY);
    EXPECT_EQ(255, state.aAnalogButtons[PAD_LEFT_TRIGGER]);
    const uint32_t nFirstPacket = state.nPacketNumber;
    ASSERT_TRUE(PadGetState(hScripted, state));
    EXPECT_EQ(2000, state.nThumbRX);
    EXPECT_NE(nFirstPacket, state.nPacketNumber) << "a new state, a new packet";
    changes = Follow();
    EXPECT_EQ(0u, changes.nRemovals | changes.nInsertions) << "the scripts keep their ports";

    // Clearing the scripts frees ports 0 and 1 but does not move the controller, which is still on
    // port 2 when it is pulled below.
    SetPadScript(0, nullptr);
    SetPadScript(1, nullptr);
    changes = Follow();
    EXPECT_EQ(3u, changes.nRemovals);
    EXPECT_EQ(0u, changes.nInsertions) << "no keyboard while a controller is plugged";
    EXPECT_FALSE(PadGetState(hScripted, state)) << "the handle's pad was pulled";
    PadClose(hScripted);
    pController->Pull();
    changes = Follow();
    EXPECT_EQ(4u, changes.nRemovals);
    EXPECT_EQ(1u, changes.nInsertions) << "the keyboard comes back";
    EXPECT_EQ(1u, GetPeripherals(PeripheralType::GAMEPAD));
}

// The headless display's hidden window never has the focus; a controller is read all the same.
TEST_F(Pads, ControllersAreReadWhileTheHeadlessDisplayIsOpen)
{
    // The window comes first, since SDL drops controller input for an unfocused window unless
    // background events are allowed.
    ASSERT_TRUE(TestSupport::UseTestDisplay());
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged());
    Follow();
    uint32_t hPad = PadOpen(0);
    ASSERT_NE(0u, hPad);
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
    Follow();
    PadState state{};
    ASSERT_TRUE(PadGetState(hPad, state));
    EXPECT_EQ(PAD_START, state.nButtons);
    EXPECT_EQ(16384, state.nThumbLX);
    PadClose(hPad);
}

TEST_F(Pads, NoMemoryUnitsOnThisPlatform)
{
    EXPECT_EQ(0u, GetPeripherals(PeripheralType::MEMORY_UNIT));
    // Both start at 1 so that the zeros below prove the refused call wrote them.
    uint32_t nInsertions = 1;
    uint32_t nRemovals = 1;
    EXPECT_FALSE(GetPeripheralChanges(PeripheralType::MEMORY_UNIT, nInsertions, nRemovals));
    EXPECT_EQ(0u, nInsertions | nRemovals);
    EXPECT_EQ(0, MountMemoryUnit(1, 1));
}

} // namespace
