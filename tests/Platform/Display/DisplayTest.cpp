#include "Platform/Display/Display.h"

#include "Platform/Display/FrameLimiter.h"
#include "Platform/Display/Gl.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDrive.h"
#include "Support/TestDisplay.h"

#include <gtest/gtest.h>
#include <png.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// --- what the window shows -----------------------------------------------------------------

// The back buffer in four colours, one per quarter; the top right one with alpha 0, as where only
// fog shows.
constexpr TestSupport::Pixel QUARTERS[2][2] = {{{200, 40, 40, 255}, {40, 200, 40, 0}}, // top
                                               {{40, 40, 200, 255}, {220, 220, 220, 255}}};

void FillQuarters()
{
    const GLuint nBackBuffer = DisplayGetBackBuffer();
    const GLint nWidth = static_cast<GLint>(DisplayGetWidth());
    const GLint nHeight = static_cast<GLint>(DisplayGetHeight());
    // What the fill changes is put back: a later test's clear under a scissor the device left on
    // would otherwise reach only the last quarter.
    const GLboolean bScissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint aScissor[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, aScissor);
    glEnable(GL_SCISSOR_TEST);
    for (int nRow = 0; nRow < 2; ++nRow)
        for (int nColumn = 0; nColumn < 2; ++nColumn) {
            const TestSupport::Pixel colour = QUARTERS[nRow][nColumn];
            const GLfloat aColour[4] = {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f};
            // OpenGL counts rows from the bottom.
            glScissor(nColumn * nWidth / 2, (1 - nRow) * nHeight / 2, nWidth / 2, nHeight / 2);
            glClearNamedFramebufferfv(nBackBuffer, GL_COLOR, 0, aColour);
        }
    glScissor(aScissor[0], aScissor[1], aScissor[2], aScissor[3]);
    if (!bScissor)
        glDisable(GL_SCISSOR_TEST);
}

// The window's picture, RGBA8, rows top first.
std::vector<uint8_t> ReadWindow(int& nWidth, int& nHeight)
{
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &nWidth, &nHeight);
    std::vector<uint8_t> pixels(static_cast<size_t>(nWidth) * nHeight * 4);
    GLint nReadFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &nReadFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadnPixels(0, 0, nWidth, nHeight, GL_RGBA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(pixels.size()), pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(nReadFramebuffer));
    const size_t nRowBytes = static_cast<size_t>(nWidth) * 4;
    std::vector<uint8_t> flipped(pixels.size());
    for (int nRow = 0; nRow < nHeight; ++nRow)
        std::copy_n(pixels.data() + (nHeight - 1 - nRow) * nRowBytes, nRowBytes, flipped.data() + nRow * nRowBytes);
    return flipped;
}

// The context state that a game may leave set when it presents, and that the present must not
// disturb.
struct ContextState {
    GLboolean bScissor, bSrgb, bDiscard;
    GLboolean aColorMask[4];
    GLint aScissor[4], aViewport[4];
    GLint nDrawFramebuffer, nReadFramebuffer;

    static ContextState Read()
    {
        ContextState state{};
        state.bScissor = glIsEnabled(GL_SCISSOR_TEST);
        state.bSrgb = glIsEnabled(GL_FRAMEBUFFER_SRGB);
        state.bDiscard = glIsEnabled(GL_RASTERIZER_DISCARD);
        glGetBooleanv(GL_COLOR_WRITEMASK, state.aColorMask);
        glGetIntegerv(GL_SCISSOR_BOX, state.aScissor);
        glGetIntegerv(GL_VIEWPORT, state.aViewport);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &state.nDrawFramebuffer);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &state.nReadFramebuffer);
        return state;
    }
    void Restore() const
    {
        auto Set = [](GLenum eCapability, GLboolean bOn) { bOn ? glEnable(eCapability) : glDisable(eCapability); };
        Set(GL_SCISSOR_TEST, bScissor);
        Set(GL_FRAMEBUFFER_SRGB, bSrgb);
        Set(GL_RASTERIZER_DISCARD, bDiscard);
        glColorMask(aColorMask[0], aColorMask[1], aColorMask[2], aColorMask[3]);
        glScissor(aScissor[0], aScissor[1], aScissor[2], aScissor[3]);
        glViewport(aViewport[0], aViewport[1], aViewport[2], aViewport[3]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(nDrawFramebuffer));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(nReadFramebuffer));
    }
    bool operator==(const ContextState&) const = default;
};

struct LeftState {
    const char* pName;
    void (*fnLeave)();
};

const LeftState LEFT_STATES[] = {
    // What the device leaves: its viewport as the scissor rectangle.
    {"scissor of the game's viewport",
     [] {
         glEnable(GL_SCISSOR_TEST);
         glScissor(0, 0, 720, 480);
     }},
    {"small scissor and viewport",
     [] {
         glEnable(GL_SCISSOR_TEST);
         glScissor(10, 10, 16, 16);
         glViewport(10, 10, 16, 16);
     }},
    {"colour writes off", [] { glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE); }},
    {"sRGB conversion on", [] { glEnable(GL_FRAMEBUFFER_SRGB); }},
    {"rasterizer discard on", [] { glEnable(GL_RASTERIZER_DISCARD); }},
    {"back buffer bound", [] { glBindFramebuffer(GL_FRAMEBUFFER, DisplayGetBackBuffer()); }},
};

// The screenshot is the picture as the window shows it, at the screen's 4:3 shape, opaque, not
// the back buffer's 3:2.
TEST(Display, ScreenshotIsThePictureTheWindowShows)
{
    ASSERT_TRUE(TestSupport::UseTestDisplay());
    FillQuarters();
    TestSupport::TempDrive drive;
    std::string sPath = drive.HostFolder() + "/shot.png";
    std::string sError;
    ASSERT_TRUE(DisplaySaveScreenshot(sPath.c_str(), sError)) << sError;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(0, png_image_begin_read_from_file(&image, sPath.c_str()));
    EXPECT_EQ(0u, image.format & PNG_FORMAT_FLAG_ALPHA) << "the file has no alpha channel";
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_NE(0, png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(720u, image.width);
    EXPECT_EQ(540u, image.height);
    // Each quarter's middle and its pixel next to the picture's corner.
    for (int nRow = 0; nRow < 2; ++nRow)
        for (int nColumn = 0; nColumn < 2; ++nColumn) {
            TestSupport::Pixel expected = QUARTERS[nRow][nColumn];
            expected.a = 255;
            const uint32_t aX[2] = {(2u * nColumn + 1) * image.width / 4, nColumn == 0 ? 1u : image.width - 2};
            const uint32_t aY[2] = {(2u * nRow + 1) * image.height / 4, nRow == 0 ? 1u : image.height - 2};
            for (int i = 0; i < 2; ++i) {
                const TestSupport::Pixel shown = TestSupport::PixelAt(pixels, image.width, aX[i], aY[i]);
                EXPECT_TRUE(TestSupport::PixelNear(shown, expected))
                    << "at (" << aX[i] << ", " << aY[i] << "): " << shown << ", not " << expected;
            }
        }
    EXPECT_EQ(size_t{720} * 480 * 4, DisplayReadBackBuffer().size()) << "the back buffer keeps its size";

    EXPECT_FALSE(DisplaySaveScreenshot((drive.HostFolder() + "/missing/shot.png").c_str(), sError));
    EXPECT_FALSE(sError.empty());
}

// A held picture is shown again only when its window asks: uncovered or resized.
TEST(Display, WaitingForEventsShowsThePictureOnlyWhenTheWindowAsks)
{
    ASSERT_TRUE(TestSupport::UseTestDisplay());
    ASSERT_TRUE(DisplayPollEvents()) << "nothing left from earlier tests";
    struct Case {
        const char* pWhat;
        int nWindowEvent; // 0: no event
        uint64_t nShown;
    };
    const Case aCases[] = {
        {"nothing happens", 0, 0},
        {"uncovered", SDL_WINDOWEVENT_EXPOSED, 1},
        {"resized", SDL_WINDOWEVENT_SIZE_CHANGED, 1},
        {"moved", SDL_WINDOWEVENT_MOVED, 0},
        {"focused", SDL_WINDOWEVENT_FOCUS_GAINED, 0},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pWhat);
        if (c.nWindowEvent != 0) {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = static_cast<Uint8>(c.nWindowEvent);
            ASSERT_EQ(1, SDL_PushEvent(&event));
        }
        const uint64_t nBefore = DisplayPresentCount();
        EXPECT_TRUE(DisplayWaitEvents(0));
        EXPECT_EQ(nBefore + c.nShown, DisplayPresentCount());
    }
}

TEST(Display, TheWindowShowsTheWholePictureWhateverStateTheGameLeft)
{
    ASSERT_TRUE(TestSupport::UseTestDisplay());
    const ContextState original = ContextState::Read();
    for (const LeftState& left : LEFT_STATES) {
        SCOPED_TRACE(left.pName);
        FillQuarters();
        left.fnLeave();
        const ContextState before = ContextState::Read();
        DisplayPresent();
        const ContextState after = ContextState::Read();
        original.Restore();
        EXPECT_TRUE(before == after) << "the present put back what the game left";

        int nWidth = 0;
        int nHeight = 0;
        const std::vector<uint8_t> window = ReadWindow(nWidth, nHeight);
        ASSERT_EQ(nWidth * 3, nHeight * 4) << "the headless window is 4:3";
        // Each quarter's middle and its pixel next to the window's corner; all opaque.
        for (int nRow = 0; nRow < 2; ++nRow)
            for (int nColumn = 0; nColumn < 2; ++nColumn) {
                TestSupport::Pixel expected = QUARTERS[nRow][nColumn];
                expected.a = 255;
                const uint32_t aX[2] = {static_cast<uint32_t>((2 * nColumn + 1) * nWidth / 4),
                                        static_cast<uint32_t>(nColumn == 0 ? 1 : nWidth - 2)};
                const uint32_t aY[2] = {static_cast<uint32_t>((2 * nRow + 1) * nHeight / 4),
                                        static_cast<uint32_t>(nRow == 0 ? 1 : nHeight - 2)};
                for (int i = 0; i < 2; ++i) {
                    const TestSupport::Pixel shown = TestSupport::PixelAt(window, static_cast<uint32_t>(nWidth), aX[i], aY[i]);
                    EXPECT_TRUE(TestSupport::PixelNear(shown, expected))
                        << "at (" << aX[i] << ", " << aY[i] << ") of " << nWidth << " x " << nHeight << ": " << shown
                        << ", not " << expected;
                }
            }
    }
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

// The names of this process's threads that begin with sPrefix.
std::vector<std::string> ThreadsNamed(const std::string& sPrefix)
{
    std::vector<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string sName;
        if (std::getline(comm, sName) && sName.starts_with(sPrefix))
            names.push_back(sName);
    }
    return names;
}

// Mesa's software renderer, on threads of its own, may still let go of a fence's lock after the
// drawing thread has freed the fence, and so break the heap now and then under load: it draws on
// the drawing thread alone, whatever number of threads the environment asked for. The case runs
// apart (tests/CMakeLists.txt), so that the display opens here, after the environment asked.
TEST(SoftwareRenderer, DrawsOnTheCallingThreadAloneWhateverTheEnvironmentAsks)
{
    const TestSupport::ScopedEnv threads("LP_NUM_THREADS", "4");
    ASSERT_TRUE(TestSupport::UseTestDisplay());
    const auto* pRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (pRenderer == nullptr || std::strstr(pRenderer, "llvmpipe") == nullptr)
        GTEST_SKIP() << "not Mesa's software renderer: " << (pRenderer != nullptr ? pRenderer : "none");
    FillQuarters();
    DisplayPresent();
    glFinish();
    EXPECT_EQ(std::vector<std::string>{}, ThreadsNamed("llvmpipe"));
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
