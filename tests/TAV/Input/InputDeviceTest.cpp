/*
 * Checks how a device turns polled readings into control values, and how the manager finds and
 * holds devices. A device needs its controls and script before Update, which polls the script and
 * applies the dead zone; GetValue then reads the result by id. The manager tests start from the
 * two devices that the scripted manager adds itself, at indices 0 and 1.
 */
#include "TAV/Input/InputDevice.h"

#include "TAV/Input/ScriptedDevice.h"

#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(InputDevice, DeadZoneAppliesToSticksAndAxesOnly)
{
    struct DeadZoneCase {
        EControlType eType;
        float fRaw;
        float fRead;
    };
    // With the pad's dead zone of 0.2 the factor is 1.25.
    const DeadZoneCase aCases[] = {
        {CONTROL_TYPE_STICK, 1.0f, 1.0f},          {CONTROL_TYPE_STICK, -1.0f, -1.0f},
        {CONTROL_TYPE_STICK, 0.500015f, 0.375019f}, {CONTROL_TYPE_STICK, -0.5f, -0.375f},
        {CONTROL_TYPE_STICK, 0.2f, 0.0f},          {CONTROL_TYPE_STICK, 0.1999f, 0.0f},
        {CONTROL_TYPE_STICK, -0.1f, 0.0f},         {CONTROL_TYPE_AXIS, 0.6f, 0.5f},
        {CONTROL_TYPE_ANALOG_BUTTON, 0.1f, 0.1f},  {CONTROL_TYPE_BUTTON, 0.1f, 1.0f},
    };
    for (const DeadZoneCase& test : aCases) {
        SCOPED_TRACE(testing::Message() << "type " << test.eType << " raw " << test.fRaw);
        ScriptedDevice device;
        device.SetDeadZone(0.2f);
        device.AddControl(5, test.eType);
        device.Set(5, test.fRaw);
        // What lies beyond the dead zone is stretched back to the full range: 0.6 becomes (0.6 -
        // 0.2) * 1.25 = 0.5. An analog button keeps its raw 0.1, and a plain button reads 1 for
        // it.
        device.Update();
        EXPECT_NEAR(test.fRead, device.GetValue(5), 1e-5f);
    }
}

TEST(InputDevice, ControlsAreFoundByIdAndUnknownIdsReadZero)
{
    ScriptedDevice device;
    device.AddControl(7, CONTROL_TYPE_ANALOG_BUTTON);
    device.AddControl(7, CONTROL_TYPE_BUTTON);
    device.AddControl(2, CONTROL_TYPE_BUTTON);
    device.Set(7, 0.25f);
    device.Update();
    ASSERT_NE(nullptr, device.FindControl(7));
    EXPECT_EQ(CONTROL_TYPE_ANALOG_BUTTON, device.FindControl(7)->m_eType) << "the first of that id";
    EXPECT_EQ(0.25f, device.GetValue(7));
    // Control 2 exists but has no scripted reading, so the poll writes 0 to it.
    EXPECT_EQ(0.0f, device.GetValue(2));
    EXPECT_EQ(nullptr, device.FindControl(99));
    EXPECT_EQ(0.0f, device.GetValue(99));
}

TEST(InputManager, FindsDevicesByPortAndIndex)
{
    ScriptedManager manager;
    // The scripted manager gives each device a port equal to its index, so both lookups meet in
    // the same device.
    EXPECT_EQ(manager.GetDevice(1), manager.FindDevice(1));
    EXPECT_EQ(nullptr, manager.FindDevice(7));
    EXPECT_EQ(nullptr, manager.GetDevice(2)) << "an index that holds no device";
    EXPECT_EQ(nullptr, manager.GetDevice(INPUT_NUM_DEVICES));
}

TEST(InputManager, HoldsFiveDevicesAtMost)
{
    ScriptedManager manager;
    // Two devices are there from the start; these three, on ports 2 to 4, fill the five places.
    for (int i = 0; i < 3; ++i)
        manager.AddDevice(new ScriptedDevice(2 + i));
    TestSupport::ExpectAssertions assertions;
    // The manager owns what it is given, even a device it refuses, so the test must not delete
    // this one.
    manager.AddDevice(new ScriptedDevice(5));
    EXPECT_TRUE(assertions.Saw("m_nDeviceCount < INPUT_NUM_DEVICES"));
    EXPECT_EQ(nullptr, manager.FindDevice(5)) << "refused and deleted";
}

} // namespace
