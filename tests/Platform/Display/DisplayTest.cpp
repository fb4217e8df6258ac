#include "Platform/Display/Display.h"

#include "Platform/Device/Device.h"
#include "Platform/Display/FrameLimiter.h"
#include "Platform/Display/Gl.h"
#include "Support/TempDrive.h"
#include "Support/TestDisplay.h"

#include <gtest/gtest.h>
#include <png.h>
#include <SDL2/SDL.h>

#include <chrono>

namespace {

using namespace Platform;

TEST(Display, RefusesASecondOpenAndUnusableSizes)
{
    ASSERT_TRUE(TestSupport::UseTestDisplay());
    std::string sError;
    EXPECT_FALSE(DisplayOpen(720, 480, 60, sError));
    EXPECT_EQ("the display is already open", sError);
    EXPECT_TRUE(DisplayIsOpen()) << "the refused open leaves the open display alone";
    const uint32_t aSizes[][2] = {{0, 480}, {720, 0}, {4097, 480}, {720, 0xFFFFFFFF}};
    for (const auto& size : aSizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        EXPECT_FALSE(DisplayOpen(size[0], size[1], 60, sError));
        EXPECT_NE(std::string::npos, sError.find("unsupported back buffer size")) << sError;
    }
    EXPECT_EQ(720u, DisplayGetWidth());
    EXPECT_EQ(480u, DisplayGetHeight());
}

TEST(Display, ScreenshotHoldsTheBackBuffer)
{
    ASSERT_TRUE(TestSupport::UseTestDisplay());
    std::string sError;
    std::unique_ptr<Device> pDevice = Device::Create(sError);
    ASSERT_NE(nullptr, pDevice) << sError;
    pDevice->Clear(CLEAR_TARGET, 0xFF336699, 1.0f, 0);
    std::vector<uint8_t> backBuffer = DisplayReadBackBuffer();
    pDevice->Present();

    TestSupport::TempDrive drive;
    std::string sPath = drive.HostFolder() + "/shot.png";
    ASSERT_TRUE(DisplaySaveScreenshot(sPath.c_str(), sError)) << sError;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(0, png_image_begin_read_from_file(&image, sPath.c_str()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_NE(0, png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(720u, image.width);
    EXPECT_EQ(480u, image.height);
    EXPECT_TRUE(pixels == backBuffer);
    EXPECT_TRUE(TestSupport::PixelNear(TestSupport::PixelAt(pixels, 720, 10, 470), {0x33, 0x66, 0x99, 0xFF}));

    EXPECT_FALSE(DisplaySaveScreenshot((drive.HostFolder() + "/missing/shot.png").c_str(), sError));
    EXPECT_FALSE(sError.empty());
}

TEST(Display, AQuitRequestEndsTheEventLoop)
{
    ASSERT_TRUE(TestSupport::UseTestDisplay());
    EXPECT_TRUE(DisplayPollEvents());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(1, SDL_PushEvent(&quit));
    EXPECT_FALSE(DisplayPollEvents());
    EXPECT_FALSE(DisplayPollEvents()) << "the request stays";
    // Until the display opens again; the next test's display is asked for nothing.
    DisplayClose();
    ASSERT_TRUE(TestSupport::UseTestDisplay());
    EXPECT_TRUE(DisplayPollEvents());
}

// Test programs keep the window and its context (TestMain.cpp): what the context held before a
// close is still there after the next open, whose back buffer has the new size.
TEST(Display, AKeptContextServesTheNextOpen)
{
    ASSERT_TRUE(TestSupport::UseTestDisplay());
    GLuint nBuffer = 0;
    glCreateBuffers(1, &nBuffer);
    DisplayClose();
    EXPECT_FALSE(DisplayIsOpen());
    std::string sError;
    ASSERT_TRUE(DisplayOpen(640, 400, 60, sError)) << sError;
    EXPECT_TRUE(glIsBuffer(nBuffer)) << "the same context";
    EXPECT_EQ(640u, DisplayGetWidth());
    EXPECT_EQ(size_t{640} * 400 * 4, DisplayReadBackBuffer().size());
    glDeleteBuffers(1, &nBuffer);
    DisplayClose();
    ASSERT_TRUE(TestSupport::UseTestDisplay());
}

TEST(Display, CountsThePicturesItShows)
{
    ASSERT_TRUE(TestSupport::UseTestDisplay());
    const uint64_t nBefore = DisplayPresentCount();
    DisplayPresent();
    DisplayPresent();
    EXPECT_EQ(nBefore + 2, DisplayPresentCount());
}

TEST(FrameLimiter, PacesFramesAtItsRate)
{
    FrameLimiter limiter;
    limiter.SetRate(200);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        limiter.Pace();
    // The first frame starts the schedule; four more periods of 5 ms follow.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

} // namespace
