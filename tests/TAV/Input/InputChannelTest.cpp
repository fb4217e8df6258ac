/*
 * Runs axes and buttons against a manager with scripted readings. A test binds a channel to pairs
 * of device index and control id, sets readings through the manager, which polls at once, and then
 * updates the channel with a frame time. The channel's state changes in that update, so a new
 * reading shows in IsPressed, WasPressed or GetValue after it and not before. The repeat tests
 * depend on the frame times passed in, the others on the readings alone.
 */
#include "TAV/Input/InputAxis.h"
#include "TAV/Input/InputButton.h"

#include "TAV/Input/ScriptedDevice.h"

#include <gtest/gtest.h>

namespace {

struct AxisCase {
    float fFirst;
    float fSecond;
    float fValue;
    bool bPressed;
};

TEST(InputAxis, ReadsTheMeanOfItsControlsAndPressesAtTheThreshold)
{
    // The mean 0.35 does not press and 0.4 does, so the threshold lies above the one and no higher
    // than the other. The sign counts: -1 does not press.
    const AxisCase aCases[] = {
        {1.0f, 0.0f, 0.5f, true},   {0.5f, 0.2f, 0.35f, false}, {0.3f, 0.5f, 0.4f, true},
        {-1.0f, -1.0f, -1.0f, false}, {0.0f, 0.0f, 0.0f, false},
    };
    for (const AxisCase& test : aCases) {
        SCOPED_TRACE(testing::Message() << test.fFirst << " and " << test.fSecond);
        // A new manager and axis for each case leave no earlier press behind, so a pressed case is
        // also a first press.
        ScriptedManager manager;
        manager.Set(0, 0, test.fFirst);
        manager.Set(1, 1, test.fSecond);
        TInputAxis axis;
        axis.Bind(0, 0);
        axis.Bind(1, 1);
        axis.Update(&manager, 0.016f);
        EXPECT_FLOAT_EQ(test.fValue, axis.GetValue());
        EXPECT_EQ(test.bPressed, axis.IsPressed());
        EXPECT_EQ(test.bPressed, axis.WasPressed());
    }
}

TEST(InputAxis, UnboundOrUnheldBindingsReadZero)
{
    ScriptedManager manager;
    manager.Set(0, 0, 0.9f);
    TInputAxis unbound;
    unbound.Update(&manager, 0.016f);
    EXPECT_EQ(0.0f, unbound.GetValue());
    EXPECT_FALSE(unbound.IsPressed());

    // Device 4 is an index that holds no device, 9 lies outside the manager; control 77 is
    // none of the device's.
    TInputAxis axis;
    axis.Bind(0, 0);
    axis.Bind(4, 0);
    axis.Bind(9, 0);
    axis.Bind(0, 77);
    axis.Update(&manager, 0.016f);
    // The three bindings that find no control add 0 but still count in the divisor: 0.9 / 4 =
    // 0.225.
    EXPECT_FLOAT_EQ(0.9f / 4, axis.GetValue());

    TInputAxis twice;
    twice.Bind(0, 0);
    twice.Bind(0, 0);
    twice.Bind(1, 0);
    twice.Update(&manager, 0.016f);
    // Control 0 of device 1 was not set and reads 0, so the mean is (0.9 + 0.9 + 0) / 3 = 0.6.
    EXPECT_FLOAT_EQ(0.6f, twice.GetValue()) << "a pair bound twice counts twice";
}

TEST(InputButton, AnyHeldControlPressesAndWasPressedFiresOnce)
{
    ScriptedManager manager;
    TInputButton button;
    button.Bind(0, 0);
    button.Bind(0, 2);
    button.Update(&manager, 0.016f);
    EXPECT_FALSE(button.IsPressed());

    manager.Set(0, 0, 1.0f / 255.0f);
    button.Update(&manager, 0.016f);
    EXPECT_TRUE(button.IsPressed()) << "the lightest press counts";
    EXPECT_TRUE(button.WasPressed());
    EXPECT_FALSE(button.WasReleased());
    // A button reports its state through the pressed flags; its value stays 0 even while held.
    EXPECT_EQ(0.0f, button.GetValue());
    manager.Set(0, 2, 1.0f);
    button.Update(&manager, 0.016f);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_FALSE(button.WasPressed()) << "only the first update of a hold";
    manager.Set(0, 0, 0.0f);
    button.Update(&manager, 0.016f);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_FALSE(button.WasReleased()) << "one control still holds it";
    manager.Set(0, 2, 0.0f);
    button.Update(&manager, 0.016f);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_FALSE(button.WasPressed());
    EXPECT_TRUE(button.WasReleased());
    button.Update(&manager, 0.016f);
    EXPECT_FALSE(button.WasReleased()) << "only the first update after the release";
}

TEST(InputButton, RequireAllWantsEveryControlHeld)
{
    ScriptedManager manager;
    TInputButton button;
    button.SetRequireAll(true);
    button.Bind(0, 0);
    button.Bind(1, 0);
    // One of the two bound controls is held, which would be enough without SetRequireAll.
    manager.Set(0, 0, 1.0f);
    button.Update(&manager, 0.016f);
    EXPECT_FALSE(button.IsPressed());
    manager.Set(1, 0, 0.5f);
    button.Update(&manager, 0.016f);
    EXPECT_TRUE(button.WasPressed());
}

TEST(InputButton, RepeatAlternatesAnIntervalPressedAndAnIntervalReleased)
{
    ScriptedManager manager;
    TInputButton button;
    button.Bind(0, 2);
    button.SetRepeat(true, 0.25f);
    manager.Set(0, 2, 1.0f);
    // Held from the first update on, 0.125 s per update: the repeat time runs 0.125, 0.25 (still
    // pressed: the comparison is strict), 0.375, 0.5, 0.625 (past two intervals: restart), ...
    const bool aPressed[] = {true, true, false, false, false, true, true, false, false, false, true};
    for (size_t i = 0; i < std::size(aPressed); ++i) {
        SCOPED_TRACE(i);
        // Multiples of 0.125 are exact in binary, so the sums meet 0.25 and 0.5 exactly and the
        // strict comparisons give the same result on each run.
        button.Update(&manager, 0.125f);
        EXPECT_EQ(aPressed[i], button.IsPressed());
        // Each return to pressed counts as a new press although the control is held throughout:
        // updates 0, 5 and 10 fire.
        EXPECT_EQ(aPressed[i] && (i == 0 || !aPressed[i - 1]), button.WasPressed());
    }

    // Letting go restarts the count.
    manager.Set(0, 2, 0.0f);
    // The release needs an update of its own to be seen. Without the restart, the second update
    // after the new press would lie past 0.25 and read released.
    button.Update(&manager, 0.125f);
    manager.Set(0, 2, 1.0f);
    button.Update(&manager, 0.125f);
    button.Update(&manager, 0.125f);
    EXPECT_TRUE(button.IsPressed());
}

TEST(InputAxis, RepeatAppliesToAxesToo)
{
    ScriptedManager manager;
    TInputAxis axis;
    axis.Bind(0, 0);
    axis.SetRepeat(true, 0.25f);
    manager.Set(0, 0, 1.0f);
    // 0.375 lies between one interval and two, so the very first update already falls in the
    // released part. The repeat changes the pressed state and leaves the value alone.
    axis.Update(&manager, 0.375f);
    EXPECT_FALSE(axis.IsPressed()) << "a first frame longer than the interval";
    EXPECT_EQ(1.0f, axis.GetValue());
}

} // namespace
