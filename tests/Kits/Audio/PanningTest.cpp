/*
 * Checks the functions that turn a pan value, or a position in space, into a gain for each side. A
 * spatial gain takes the nearest listener, falls off with the distance between two limits, and
 * lowers the side facing away from the voice. No state is shared between the tests: each passes
 * its own listeners and compares the pair of gains returned.
 */
#include "Kits/Audio/Panning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using AudioKit::AudioVector;
using AudioKit::Listener;
using AudioKit::StereoGains;

TEST(Panning, PanIsClampedAndCentredOn128)
{
    struct PanCase {
        int nPan;
        float fLeft;
        float fRight;
    };
    // Up to 128 the left stays full and the right is pan / 128, so 64 gives 0.5. Above it the
    // right stays full and the left is 1 - (pan - 128) / 127, which reaches exactly 0 at 255.
    const PanCase cases[] = {
        {0, 1.0f, 0.0f},   {-50, 1.0f, 0.0f},      {64, 1.0f, 0.5f}, {128, 1.0f, 1.0f},
        {255, 0.0f, 1.0f}, {1000, 0.0f, 1.0f}, {191, 1.0f - 63 / 127.0f, 1.0f},
    };
    for (const PanCase& test : cases) {
        SCOPED_TRACE(test.nPan);
        StereoGains gains = AudioKit::PanGains(test.nPan);
        EXPECT_FLOAT_EQ(test.fLeft, gains.fLeft);
        EXPECT_FLOAT_EQ(test.fRight, gains.fRight);
    }
}

TEST(Panning, DistanceFallsOffBetweenMinimumAndMaximum)
{
    // Straight ahead of the default listener, so both sides are equal.
    struct DistanceCase {
        float fDistance;
        float fMin;
        float fMax;
        float fGain;
    };
    // The gain is the minimum divided by the distance, with the distance held between the two
    // limits: 2 / 10 = 0.2, and 1 / 100 for anything past 100. A minimum of zero or less is
    // replaced by 1e-6, which gives 2.5e-7 at distance 4.
    const DistanceCase cases[] = {
        {0.0f, 1.0f, 100.0f, 1.0f},   {0.5f, 1.0f, 100.0f, 1.0f},  {1.0f, 1.0f, 100.0f, 1.0f},
        {2.0f, 1.0f, 100.0f, 0.5f},   {10.0f, 2.0f, 100.0f, 0.2f}, {100.0f, 1.0f, 100.0f, 0.01f},
        {1e6f, 1.0f, 100.0f, 0.01f},  {5.0f, 10.0f, 4.0f, 1.0f}, // a maximum below the minimum
        {4.0f, 0.0f, 100.0f, 1e-6f / 4.0f}, {4.0f, -3.0f, 100.0f, 1e-6f / 4.0f},
    };
    const std::vector<Listener> listeners(1);
    for (const DistanceCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.fDistance << " in " << test.fMin << ".." << test.fMax);
        StereoGains gains = AudioKit::SpatialGains(listeners, {0.0f, 0.0f, test.fDistance}, test.fMin, test.fMax);
        EXPECT_FLOAT_EQ(test.fGain, gains.fLeft);
        EXPECT_FLOAT_EQ(test.fGain, gains.fRight);
    }
}

TEST(Panning, DirectionAcrossTheListenersRightBalancesTheSides)
{
    // Facing +z with +y up in right-handed coordinates, the listener's right is -x.
    struct DirectionCase {
        AudioVector position;
        float fLeft;
        float fRight;
    };
    // The far side loses the sine of the angle from straight ahead: at 45 degrees 1 - 0.7071,
    // about 0.293.
    const float fDiagonal = 1.0f - std::sqrt(0.5f);
    const DirectionCase cases[] = {
        {{-1.0f, 0.0f, 0.0f}, 0.0f, 1.0f},      {{1.0f, 0.0f, 0.0f}, 1.0f, 0.0f},
        {{0.0f, 0.0f, -1.0f}, 1.0f, 1.0f},      {{0.0f, 1.0f, 0.0f}, 1.0f, 1.0f},
        {{-1.0f, 0.0f, 1.0f}, fDiagonal, 1.0f}, {{0.0f, 0.0f, 0.0f}, 1.0f, 1.0f},
    };
    const std::vector<Listener> listeners(1);
    for (const DirectionCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.position.x << "," << test.position.y << "," << test.position.z);
        // Every position lies nearer than the minimum of 10, so distance takes nothing away and
        // the gains show direction alone.
        StereoGains gains = AudioKit::SpatialGains(listeners, test.position, 10.0f, 100.0f);
        // An absolute tolerance, because some expected gains are 0, where a comparison relative to
        // the value leaves next to no room for rounding.
        EXPECT_NEAR(test.fLeft, gains.fLeft, 1e-6f);
        EXPECT_NEAR(test.fRight, gains.fRight, 1e-6f);
    }

    // A listener turned round (facing -z) hears -x on its left.
    Listener turned;
    turned.forward = {0.0f, 0.0f, -1.0f};
    StereoGains gains = AudioKit::SpatialGains(std::span(&turned, 1), {-1.0f, 0.0f, 0.0f}, 10.0f, 100.0f);
    EXPECT_FLOAT_EQ(1.0f, gains.fLeft);
    EXPECT_FLOAT_EQ(0.0f, gains.fRight);

    // Without a usable orientation the voice sits in the centre.
    Listener flat;
    // With forward and top parallel their cross product is zero, so there is no right-hand axis to
    // measure against.
    flat.forward = flat.top = {0.0f, 1.0f, 0.0f};
    gains = AudioKit::SpatialGains(std::span(&flat, 1), {-1.0f, 0.0f, 0.0f}, 10.0f, 100.0f);
    EXPECT_FLOAT_EQ(1.0f, gains.fLeft);
    EXPECT_FLOAT_EQ(1.0f, gains.fRight);
}

TEST(Panning, TheNearestListenerHears)
{
    std::vector<Listener> listeners(3);
    listeners[0].position = {0.0f, 0.0f, 100.0f};
    listeners[1].position = {10.0f, 0.0f, 0.0f};  // nearest: the voice is 4 to its -x, its right
    listeners[2].position = {0.0f, 0.0f, -50.0f};
    // The distances are about 100, 4 and 50. The middle entry wins, so simply taking the first or
    // the last listener would give another result; its gain is 1 / 4.
    StereoGains gains = AudioKit::SpatialGains(listeners, {6.0f, 0.0f, 0.0f}, 1.0f, 1000.0f);
    EXPECT_FLOAT_EQ(0.0f, gains.fLeft);
    EXPECT_FLOAT_EQ(0.25f, gains.fRight);

    // No listener at all: heard as it is.
    gains = AudioKit::SpatialGains({}, {6.0f, 0.0f, 0.0f}, 1.0f, 1000.0f);
    EXPECT_FLOAT_EQ(1.0f, gains.fLeft);
    EXPECT_FLOAT_EQ(1.0f, gains.fRight);
}

} // namespace
