#include "Platform/Display/Display.h"

#include "Platform/Display/BlitState.h"
#include "Platform/Display/FrameLimiter.h"
#include "Platform/Display/Gl.h"
#include "Platform/Display/KeyPresses.h"
#include "Platform/Display/PngFile.h"
#include "Platform/Display/WindowWatch.h"

#include <SDL2/SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace Platform {

namespace {

// The largest back buffer the display accepts; the game asks for 720 x 480.
constexpr uint32_t MAX_BACK_BUFFER_SIZE = 4096;
// The window shows the back buffer on a 4:3 screen.
constexpr int SCREEN_ASPECT_WIDTH = 4;
constexpr int SCREEN_ASPECT_HEIGHT = 3;
constexpr int WINDOW_WIDTH = 960;
constexpr int WINDOW_HEIGHT = 720;

struct DisplayState {
    SDL_Window* pWindow = nullptr;
    SDL_GLContext pContext = nullptr;
    GLuint nFramebuffer = 0;
    GLuint nColorTexture = 0;
    GLuint nDepthStencil = 0;
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    FrameLimiter limiter;
    bool bCloseRequested = false;
    bool bVideoStarted = false;
    bool bWindowShown = false;
    bool bWindowHasAlpha = false;
};

DisplaySettings g_Settings;
WindowPlace g_WindowPlace;
DisplayState g_Display;
uint64_t g_nPresentCount = 0;
bool g_bKeepContext = false;

bool HasDisplayServer()
{
    const char* pX11 = std::getenv("DISPLAY");
    const char* pWayland = std::getenv("WAYLAND_DISPLAY");
    return (pX11 != nullptr && *pX11 != 0) || (pWayland != nullptr && *pWayland != 0);
}

bool DisplayFailed(std::string& sError, const std::string& sWhat)
{
    sError = sWhat;
    DisplayClose();
    return false;
}

bool CreateBackBuffer(std::string& sError)
{
    glCreateTextures(GL_TEXTURE_2D, 1, &g_Display.nColorTexture);
    glTextureStorage2D(g_Display.nColorTexture, 1, GL_RGBA8, static_cast<GLsizei>(g_Display.nWidth),
                       static_cast<GLsizei>(g_Display.nHeight));
    glCreateRenderbuffers(1, &g_Display.nDepthStencil);
    glNamedRenderbufferStorage(g_Display.nDepthStencil, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(g_Display.nWidth),
                               static_cast<GLsizei>(g_Display.nHeight));
    glCreateFramebuffers(1, &g_Display.nFramebuffer);
    glNamedFramebufferTexture(g_Display.nFramebuffer, GL_COLOR_ATTACHMENT0, g_Display.nColorTexture, 0);
    glNamedFramebufferRenderbuffer(g_Display.nFramebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                   g_Display.nDepthStencil);
    if (glCheckNamedFramebufferStatus(g_Display.nFramebuffer, GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        sError = "the back buffer's framebuffer is incomplete";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, g_Display.nFramebuffer);
    glViewport(0, 0, static_cast<GLsizei>(g_Display.nWidth), static_cast<GLsizei>(g_Display.nHeight));
    return true;
}

// A texture's pixels, RGBA8, rows top first.
std::vector<uint8_t> ReadTexture(GLuint nTexture, uint32_t nWidth, uint32_t nHeight)
{
    size_t nRowBytes = static_cast<size_t>(nWidth) * 4;
    std::vector<uint8_t> pixels(nRowBytes * nHeight);
    glGetTextureImage(nTexture, 0, GL_RGBA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(pixels.size()), pixels.data());
    // OpenGL keeps the bottom row first.
    std::vector<uint8_t> row(nRowBytes);
    for (uint32_t nTop = 0, nBottom = nHeight - 1; nTop < nBottom; ++nTop, --nBottom) {
        uint8_t* pTop = pixels.data() + nTop * nRowBytes;
        uint8_t* pBottom = pixels.data() + nBottom * nRowBytes;
        std::memcpy(row.data(), pTop, nRowBytes);
        std::memcpy(pTop, pBottom, nRowBytes);
        std::memcpy(pBottom, row.data(), nRowBytes);
    }
    return pixels;
}

// The largest 4:3 rectangle centred in the drawable area.
void ScreenRectangle(int nDrawableWidth, int nDrawableHeight, int aRect[4])
{
    int nWidth = nDrawableWidth;
    int nHeight = nDrawableWidth * SCREEN_ASPECT_HEIGHT / SCREEN_ASPECT_WIDTH;
    if (nHeight > nDrawableHeight) {
        nHeight = nDrawableHeight;
        nWidth = nDrawableHeight * SCREEN_ASPECT_WIDTH / SCREEN_ASPECT_HEIGHT;
    }
    aRect[0] = (nDrawableWidth - nWidth) / 2;
    aRect[1] = (nDrawableHeight - nHeight) / 2;
    aRect[2] = aRect[0] + nWidth;
    aRect[3] = aRect[1] + nHeight;
}

// The place the window opens at: inside the screens SDL knows of.
SDL_Rect WindowRectangle()
{
    std::vector<ScreenArea> screens;
    for (int nScreen = 0; nScreen < SDL_GetNumVideoDisplays(); ++nScreen) {
        SDL_Rect area;
        if (SDL_GetDisplayUsableBounds(nScreen, &area) == 0 && area.w > 0 && area.h > 0)
            screens.push_back({area.x, area.y, area.w, area.h});
    }
    const WindowPlace place = FitWindowPlace(g_WindowPlace, WINDOW_WIDTH, WINDOW_HEIGHT, screens);
    return {place.nX, place.nY, place.nWidth, place.nHeight};
}

// The software OpenGL driver allocates and frees working memory draw after draw. With the C
// library's defaults, a freed block at the heap's top goes back to the system and the next draw
// takes it again, page by page, cleared: on a frame of some hundred draws that costs more than
// the drawing. The heap keeps what was freed instead, up to bounds far above a frame's needs, and
// serves blocks of a few megabytes itself rather than mapping each anew.
void KeepDriverMemory()
{
    constexpr int HEAP_BLOCK_LIMIT = 32 << 20;
    constexpr int KEPT_FREE_MEMORY = 64 << 20;
    constexpr int HEAP_GROWTH_PAD = 16 << 20;
    mallopt(M_MMAP_THRESHOLD, HEAP_BLOCK_LIMIT);
    mallopt(M_TRIM_THRESHOLD, KEPT_FREE_MEMORY);
    mallopt(M_TOP_PAD, HEAP_GROWTH_PAD);
}

// Mesa's software renderer (llvmpipe) rasterizes on threads of its own, each of which marks a
// fence done and then wakes the fence's waiters and lets go of its lock; the drawing thread may
// see the fence done in between and free it, and the late unlock then zeroes four bytes of the
// freed block: now and then, under load, the C library's heap breaks far from any cause. With no
// threads of its own the renderer draws on the calling thread, which alone frees its fences. The
// value the environment held is overridden: any number of threads races. Other drivers ignore it.
void KeepSoftwareRasterizerOnThisThread() { setenv("LP_NUM_THREADS", "0", 1); }

// SDL's video, the window and its OpenGL context.
bool OpenWindow(std::string& sError)
{
    // SDL's video still stands on the connection that was lost.
    if (WatchedDisplayLost()) {
        sError = "the X display went away";
        return false;
    }
    KeepDriverMemory();
    KeepSoftwareRasterizerOnThisThread();
    bool bHeadless = g_Settings.bHeadless || !HasDisplayServer();
    if (bHeadless)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        sError = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    g_Display.bVideoStarted = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 nFlags = SDL_WINDOW_OPENGL | (bHeadless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    SDL_Rect place = {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), WINDOW_WIDTH,
                      WINDOW_HEIGHT};
    if (!bHeadless)
        place = WindowRectangle();
    g_Display.pWindow = SDL_CreateWindow("Dravelin", place.x, place.y, place.w, place.h, nFlags);
    if (g_Display.pWindow == nullptr)
        return DisplayFailed(sError, std::string("cannot open the window: ") + SDL_GetError());
    if (!bHeadless)
        WatchWindow(g_Display.pWindow);
    g_Display.pContext = SDL_GL_CreateContext(g_Display.pWindow);
    if (g_Display.pContext == nullptr)
        return DisplayFailed(sError, std::string("cannot create an OpenGL 4.5 core context: ") + SDL_GetError());
    SDL_GL_SetSwapInterval(0);
    GLint nWindowAlphaBits = 0;
    glGetNamedFramebufferAttachmentParameteriv(0, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &nWindowAlphaBits);
    g_Display.bWindowHasAlpha = nWindowAlphaBits > 0;
    g_Display.bWindowShown = !bHeadless;
    return true;
}

// One event of the window's; true when the window asks for its picture again (uncovered or
// resized).
bool HandleEvent(const SDL_Event& event)
{
    if (event.type == SDL_QUIT)
        g_Display.bCloseRequested = true;
    else if (event.type == SDL_KEYDOWN)
        DispatchKeyPress(event.key.keysym.sym);
    else if (event.type == SDL_SYSWMEVENT)
        WatchWindowEvent(*event.syswm.msg);
    else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
        g_Display.bCloseRequested = true;
    else if (event.type == SDL_WINDOWEVENT)
        return event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
    return false;
}

} // namespace

void SetDisplaySettings(const DisplaySettings& settings) { g_Settings = settings; }

const DisplaySettings& GetDisplaySettings() { return g_Settings; }

void SetWindowPlace(const WindowPlace& place) { g_WindowPlace = place; }

bool DisplayOpen(uint32_t nWidth, uint32_t nHeight, uint32_t nRefreshRate, std::string& sError)
{
    if (nWidth == 0 || nHeight == 0 || nWidth > MAX_BACK_BUFFER_SIZE || nHeight > MAX_BACK_BUFFER_SIZE) {
        sError = "unsupported back buffer size " + std::to_string(nWidth) + " x " + std::to_string(nHeight);
        return false;
    }
    if (DisplayIsOpen()) {
        sError = "the display is already open";
        return false;
    }
    if (g_Display.pContext == nullptr && !OpenWindow(sError))
        return false;

    g_Display.nWidth = nWidth;
    g_Display.nHeight = nHeight;
    std::string sBackBufferError;
    if (!CreateBackBuffer(sBackBufferError))
        return DisplayFailed(sError, sBackBufferError);
    g_Display.limiter.SetRate(g_Settings.bPaceFrames ? nRefreshRate : 0);
    g_Display.bCloseRequested = false;
    return true;
}

void DisplayClose()
{
    if (g_Display.pContext != nullptr) {
        glDeleteFramebuffers(1, &g_Display.nFramebuffer);
        glDeleteRenderbuffers(1, &g_Display.nDepthStencil);
        glDeleteTextures(1, &g_Display.nColorTexture);
    }
    if (g_bKeepContext && g_Display.pContext != nullptr && !WatchedDisplayLost()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        DisplayState kept;
        kept.pWindow = g_Display.pWindow;
        kept.pContext = g_Display.pContext;
        kept.bVideoStarted = true;
        kept.bWindowShown = g_Display.bWindowShown;
        kept.bWindowHasAlpha = g_Display.bWindowHasAlpha;
        g_Display = kept;
        return;
    }
    // Each of these talks to the display: after its loss the process ends with them as they are.
    if (g_Display.pContext != nullptr && !WatchedDisplayLost())
        SDL_GL_DeleteContext(g_Display.pContext);
    if (g_Display.pWindow != nullptr && !WatchedDisplayLost()) {
        SDL_DestroyWindow(g_Display.pWindow);
        StopWatchingWindow();
    }
    if (g_Display.bVideoStarted && !WatchedDisplayLost())
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_Display = DisplayState{};
}

void DisplayKeepContext(bool bKeep)
{
    g_bKeepContext = bKeep;
    if (!bKeep && !DisplayIsOpen())
        DisplayClose();
}

bool DisplayIsOpen() { return g_Display.nFramebuffer != 0; }

bool DisplayHasWindow() { return DisplayIsOpen() && g_Display.bWindowShown; }

bool DisplayGetWindowPlace(WindowPlace& place)
{
    if (!DisplayHasWindow() || WatchedWindowDestroyed())
        return false;
    SDL_GetWindowSize(g_Display.pWindow, &place.nWidth, &place.nHeight);
    SDL_GetWindowPosition(g_Display.pWindow, &place.nX, &place.nY);
    return true;
}

uint32_t DisplayGetWidth() { return g_Display.nWidth; }

uint32_t DisplayGetHeight() { return g_Display.nHeight; }

uint32_t DisplayGetBackBuffer() { return g_Display.nFramebuffer; }
uint32_t DisplayGetDepthStencil() { return g_Display.nDepthStencil; }

void DisplayPresent()
{
    if (!DisplayIsOpen() || WatchedDisplayLost())
        return;
    ++g_nPresentCount;
    int nDrawableWidth = 0;
    int nDrawableHeight = 0;
    SDL_GL_GetDrawableSize(g_Display.pWindow, &nDrawableWidth, &nDrawableHeight);
    int aRect[4];
    ScreenRectangle(nDrawableWidth, nDrawableHeight, aRect);
    {
        BlitState state;
        const GLfloat aBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glClearNamedFramebufferfv(0, GL_COLOR, 0, aBlack);
        glBlitNamedFramebuffer(g_Display.nFramebuffer, 0, 0, 0, static_cast<GLint>(g_Display.nWidth),
                               static_cast<GLint>(g_Display.nHeight), aRect[0], aRect[1], aRect[2], aRect[3],
                               GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // The frame's alpha is no transparency: a window with an alpha channel shows opaque.
        if (g_Display.bWindowHasAlpha) {
            glColorMaski(0, GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
            glClearNamedFramebufferfv(0, GL_COLOR, 0, aBlack);
        }
    }
    SDL_GL_SwapWindow(g_Display.pWindow);
    g_Display.limiter.Pace();
}

void DisplayWaitFrame()
{
    if (DisplayIsOpen())
        g_Display.limiter.Pace();
}

uint64_t DisplayPresentCount() { return g_nPresentCount; }

bool DisplayPollEvents()
{
    if (WatchedDisplayLost())
        return false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        HandleEvent(event);
    return !g_Display.bCloseRequested && !WatchedWindowDestroyed();
}

bool DisplayWaitEvents(int nTimeoutMilliseconds)
{
    if (WatchedDisplayLost())
        return false;
    // SDL's own wait polls every millisecond while pads are watched: a sleep costs less.
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(nTimeoutMilliseconds));
    SDL_Event event;
    bool bRedraw = false;
    while (SDL_PollEvent(&event) != 0)
        bRedraw = HandleEvent(event) || bRedraw;
    const bool bOpen = !g_Display.bCloseRequested && !WatchedWindowDestroyed();
    if (bOpen && bRedraw)
        DisplayPresent();
    return bOpen;
}

std::vector<uint8_t> DisplayReadBackBuffer()
{
    if (!DisplayIsOpen())
        return {};
    return ReadTexture(g_Display.nColorTexture, g_Display.nWidth, g_Display.nHeight);
}

std::vector<uint8_t> DisplayReadScreenPicture(uint32_t& nWidth, uint32_t& nHeight)
{
    nWidth = nHeight = 0;
    if (!DisplayIsOpen())
        return {};
    nWidth = g_Display.nWidth;
    nHeight = std::max<uint32_t>(g_Display.nWidth * SCREEN_ASPECT_HEIGHT / SCREEN_ASPECT_WIDTH, 1);
    GLuint nTexture = 0;
    GLuint nFramebuffer = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &nTexture);
    glTextureStorage2D(nTexture, 1, GL_RGBA8, static_cast<GLsizei>(nWidth), static_cast<GLsizei>(nHeight));
    glCreateFramebuffers(1, &nFramebuffer);
    glNamedFramebufferTexture(nFramebuffer, GL_COLOR_ATTACHMENT0, nTexture, 0);
    {
        BlitState state;
        // Scaled as the window scales it.
        glBlitNamedFramebuffer(g_Display.nFramebuffer, nFramebuffer, 0, 0, static_cast<GLint>(g_Display.nWidth),
                               static_cast<GLint>(g_Display.nHeight), 0, 0, static_cast<GLint>(nWidth),
                               static_cast<GLint>(nHeight), GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    std::vector<uint8_t> pixels = ReadTexture(nTexture, nWidth, nHeight);
    glDeleteFramebuffers(1, &nFramebuffer);
    glDeleteTextures(1, &nTexture);
    return pixels;
}

bool DisplaySaveScreenshot(const char* pHostPath, std::string& sError)
{
    if (!DisplayIsOpen()) {
        sError = "the display is not open";
        return false;
    }
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    const std::vector<uint8_t> pixels = DisplayReadScreenPicture(nWidth, nHeight);
    return WriteOpaquePngFile(pHostPath, nWidth, nHeight, pixels, sError);
}

} // namespace Platform
