/*
 * Keeps movie pictures as packed 4:2:2 bytes in memory, converts them to RGBA on the CPU and
 * stretches them over the back buffer with a framebuffer blit. A caller writes through the pointer
 * from the lock, and the unlock converts and uploads the whole picture, so new pixels can be drawn
 * only after it. The overlay update and the plain copy share one blit, but only the update obeys
 * the enable flag and presents. A texture made without an open display has no GL objects, and its
 * unlocks and blits do nothing.
 */
#include "Platform/Movies/VideoOverlay.h"

#include "Platform/Display/BlitState.h"
#include "Platform/Display/Display.h"
#include "Platform/Display/Gl.h"
#include "Platform/Movies/MovieDecoder.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

bool g_bOverlayEnabled = false;

uint8_t ClampByte(int nValue) { return static_cast<uint8_t>(std::clamp(nValue, 0, 255)); }

// Studio-range BT.601, as the decoders give it.
void ToRgba(int nY, int nU, int nV, uint8_t* pOut)
{
    // Fixed point with 8 fractional bits; adding 128 rounds before the shift. White, nY 235 with
    // nU and nV 128, gives c = 298 * 219 = 65262, and (65262 + 128) >> 8 = 255. Luma above 235
    // overshoots, which is why the results are clamped.
    int c = 298 * (nY - 16);
    int d = nU - 128;
    int e = nV - 128;
    pOut[0] = ClampByte((c + 409 * e + 128) >> 8);
    pOut[1] = ClampByte((c - 100 * d - 208 * e + 128) >> 8);
    pOut[2] = ClampByte((c + 516 * d + 128) >> 8);
    pOut[3] = 255;
}

} // namespace

struct VideoTexture {
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    std::vector<uint8_t> yuy2;
    std::vector<uint8_t> rgba; // what the GPU receives
    GLuint nGlTexture = 0;
    GLuint nFramebuffer = 0;
};

VideoTexture* VideoTextureCreate(uint32_t nWidth, uint32_t nHeight)
{
    // Two neighbouring pixels share one U and one V, so an odd width would leave half a pair; the
    // height has no such limit.
    if (nWidth == 0 || nHeight == 0 || nWidth % 2 != 0 || nWidth > MOVIE_MAX_SIZE || nHeight > MOVIE_MAX_SIZE)
        return nullptr;
    auto* pTexture = new VideoTexture;
    pTexture->nWidth = nWidth;
    pTexture->nHeight = nHeight;
    pTexture->yuy2.resize(static_cast<size_t>(nWidth) * nHeight * 2);
    // Zero bytes would not be black: Y, U and V all 0 convert to a green of (0, 135, 0).
    for (size_t i = 0; i < pTexture->yuy2.size(); i += 2) {
        pTexture->yuy2[i] = 16;      // black luma
        pTexture->yuy2[i + 1] = 128; // no colour
    }
    pTexture->rgba.resize(static_cast<size_t>(nWidth) * nHeight * 4);
    if (DisplayIsOpen()) {
        glCreateTextures(GL_TEXTURE_2D, 1, &pTexture->nGlTexture);
        glTextureStorage2D(pTexture->nGlTexture, 1, GL_RGBA8, static_cast<GLsizei>(nWidth),
                           static_cast<GLsizei>(nHeight));
        glCreateFramebuffers(1, &pTexture->nFramebuffer);
        glNamedFramebufferTexture(pTexture->nFramebuffer, GL_COLOR_ATTACHMENT0, pTexture->nGlTexture, 0);
    }
    // New texture storage has undefined contents, so the black picture is uploaded at once.
    VideoTextureUnlock(pTexture);
    return pTexture;
}

void VideoTextureRelease(VideoTexture* pTexture)
{
    if (pTexture == nullptr)
        return;
    // Once the display is closed the GL names are left alone and only the memory is freed.
    if (pTexture->nGlTexture != 0 && DisplayIsOpen()) {
        glDeleteFramebuffers(1, &pTexture->nFramebuffer);
        glDeleteTextures(1, &pTexture->nGlTexture);
    }
    delete pTexture;
}

uint8_t* VideoTextureLock(VideoTexture* pTexture, uint32_t& nPitch)
{
    nPitch = pTexture->nWidth * 2;
    return pTexture->yuy2.data();
}

void VideoTextureUnlock(VideoTexture* pTexture)
{
    if (pTexture->nGlTexture == 0)
        return;
    const uint8_t* pIn = pTexture->yuy2.data();
    uint8_t* pOut = pTexture->rgba.data();
    // Each pass turns 4 bytes into 8: both pixels take their own luma and the shared U and V at
    // offsets 1 and 3.
    for (size_t nPair = 0; nPair < pTexture->yuy2.size() / 4; ++nPair, pIn += 4, pOut += 8) {
        ToRgba(pIn[0], pIn[1], pIn[3], pOut);
        ToRgba(pIn[2], pIn[1], pIn[3], pOut + 4);
    }
    glTextureSubImage2D(pTexture->nGlTexture, 0, 0, 0, static_cast<GLsizei>(pTexture->nWidth),
                        static_cast<GLsizei>(pTexture->nHeight), GL_RGBA, GL_UNSIGNED_BYTE, pTexture->rgba.data());
}

void OverlayEnable(bool bEnable) { g_bOverlayEnabled = bEnable; }

namespace {

// Rows of the texture and the screen are kept top first; OpenGL counts from the bottom.
void Blit(const VideoTexture* pTexture, const VideoRect& source, const VideoRect& destination)
{
    if (pTexture == nullptr || pTexture->nFramebuffer == 0 || !DisplayIsOpen())
        return;
    auto nHeight = static_cast<GLint>(DisplayGetHeight());
    BlitState state;
    // Swapping the destination's y ends flips the picture upright: on a 480 high screen, top 0 and
    // bottom 480 become 480 and 0, so source row 0 lands at the top.
    glBlitNamedFramebuffer(pTexture->nFramebuffer, DisplayGetBackBuffer(), source.nLeft, source.nTop, source.nRight,
                           source.nBottom, destination.nLeft, nHeight - destination.nTop, destination.nRight,
                           nHeight - destination.nBottom, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Software rendering can leave the blit pending past a later read of the back buffer.
    glFinish();
}

} // namespace

void OverlayUpdate(const VideoTexture* pTexture, const VideoRect& source, const VideoRect& destination)
{
    // While disabled, the present is skipped along with the blit.
    if (!g_bOverlayEnabled || !DisplayIsOpen())
        return;
    Blit(pTexture, source, destination);
    DisplayPresent();
}

void VideoTextureCopyToBackBuffer(const VideoTexture* pTexture)
{
    if (pTexture == nullptr)
        return;
    auto nWidth = static_cast<int32_t>(DisplayGetWidth());
    auto nHeight = static_cast<int32_t>(DisplayGetHeight());
    Blit(pTexture, {0, 0, static_cast<int32_t>(pTexture->nWidth), static_cast<int32_t>(pTexture->nHeight)},
         {0, 0, nWidth, nHeight});
}

} // namespace Platform
