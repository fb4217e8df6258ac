// Where the window opens: inside the screen, whatever size is asked or remembered.
#include "Platform/Display/WindowPlace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Platform::FitWindowPlace;
using Platform::ScreenArea;
using Platform::WindowPlace;

// The rules meet in this table: a size below 320 by 240 is raised, a size above its screen is
// scaled down at its shape, and a place whose size changed is then moved fully onto the screen. A
// place that keeps its size may hang over the edge.
TEST(WindowPlace, OpensInsideTheScreenAtTheSizeAskedOrRemembered)
{
    struct Case {
        const char* pWhat;
        // A place lists width and height before x and y, while a ScreenArea lists x and y first.
        WindowPlace asked;
        // The first area is the main screen, where the default opens; an empty list leaves nothing
        // to fit or centre in, so the place is 0, 0.
        std::vector<ScreenArea> screens;
        WindowPlace expected;
    };
    const std::vector<ScreenArea> small = {{0, 0, 800, 600}};
    const std::vector<ScreenArea> wide = {{0, 0, 1920, 1000}};
    // A screen on the left of the main one, and the main one with a panel of 40 along its top.
    const std::vector<ScreenArea> two = {{0, 40, 1280, 984}, {-1024, 0, 1024, 768}};
    // Centring starts from the area's own corner: under the panel, y is 40 + (984 - 720) / 2 =
    // 172. Among several screens the largest overlap decides: 1280 by 960 at -1100, 0 covers 1024
    // by 768 of the left screen but only 180 by 920 of the main one. The least size yields to a
    // smaller screen: 320 by 240 becomes 200 by 150.
    const Case aCases[] = {
        {"the default on a screen of its size", {}, {{0, 0, 960, 720}}, {960, 720, 0, 0}},
        {"the default on a larger screen, centred", {}, wide, {960, 720, 480, 140}},
        {"the default on a smaller screen, made smaller at its shape", {}, small, {800, 600, 0, 0}},
        {"the default on a screen lower than it", {}, {{0, 0, 1280, 600}}, {800, 600, 240, 0}},
        {"the default on a screen narrower than it", {}, {{0, 0, 640, 1024}}, {640, 480, 0, 272}},
        {"the default centred in the main screen's free part", {}, two, {960, 720, 160, 172}},
        {"a place on a screen as it is", {800, 600, 160, 152}, wide, {800, 600, 160, 152}},
        {"a place partly on a screen as it is", {640, 480, -80, -60}, small, {640, 480, -80, -60}},
        {"a place on the other screen as it is", {640, 480, -900, 100}, two, {640, 480, -900, 100}},
        {"a place on no screen keeps its size, centred", {800, 600, 5000, 5000}, wide, {800, 600, 560, 200}},
        {"a place just past the screen's edge is on none", {800, 600, 1920, 0}, wide, {800, 600, 560, 200}},
        {"a place on no screen, larger than it, at its shape", {1600, 900, 5000, 5000}, small, {800, 450, 0, 75}},
        {"no screen known: the size asked", {800, 600, 5000, 5000}, {}, {800, 600, 0, 0}},
        {"a place larger than its screen is made to fit it", {1024, 768, 0, 0}, small, {800, 600, 0, 0}},
        {"a place larger than its screen and partly off it comes onto it", {960, 720, -80, -60}, small,
         {800, 600, 0, 0}},
        {"a place fitted to the screen that shows the most of it", {1280, 960, -1100, 0}, two,
         {1024, 768, -1024, 0}},
        {"a place wider than its screen, at its shape", {1600, 500, 100, 100}, small, {800, 250, 0, 100}},
        {"a size too small to show the picture is raised to the least", {10, 10, 100, 100}, wide,
         {320, 240, 100, 100}},
        {"a size raised at the screen's edge comes onto it", {10, 10, 1915, 995}, wide, {320, 240, 1600, 760}},
        {"a size too low only is raised only in height", {1200, 10, 0, 0}, wide, {1200, 240, 0, 0}},
        {"a place too small on no screen: the least, centred", {10, 10, 5000, 5000}, wide, {320, 240, 800, 380}},
        {"a screen smaller than the least: the whole screen", {10, 10, 0, 0}, {{0, 0, 200, 150}}, {200, 150, 0, 0}},
        {"no screen known, too small: the least", {10, 10, 0, 0}, {}, {320, 240, 0, 0}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pWhat);
        // 960 by 720 is the default size, which applies where the asked place is left empty.
        const WindowPlace place = FitWindowPlace(c.asked, 960, 720, c.screens);
        EXPECT_EQ(c.expected.nWidth, place.nWidth);
        EXPECT_EQ(c.expected.nHeight, place.nHeight);
        EXPECT_EQ(c.expected.nX, place.nX);
        EXPECT_EQ(c.expected.nY, place.nY);
    }
}

} // namespace
