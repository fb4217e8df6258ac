// What the device's texture stages read: mip levels, filters and addressing, and textures
// drawn into as render targets.
#include "Platform/Device/Device.h"

#include "Platform/Device/DeviceFixture.h"
#include "Platform/Device/DeviceDrawing.h"
#include "Platform/Display/Display.h"
#include "Platform/Textures/PixelFormats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace Platform;
using TestSupport::Pixel;
using TestSupport::PixelAt;
using TestSupport::PixelNear;
using namespace DeviceDrawing;

constexpr uint32_t BLUE = 0xFF0000FF;
constexpr uint32_t WHITE = 0xFFFFFFFF;
// Pixel lists red, green, blue, alpha, while the packed constants above have alpha in the top
// byte, then red, green and blue.
constexpr Pixel BLUE_PIXEL{0, 0, 255, 255};

class TextureSampling : public DrawingDevice {
protected:
    // A colour texture and a depth texture of one size, with their top levels as surfaces.
    struct Target {
        // Textures default to INVALID_HANDLE and surfaces to 0, the two different values that mean
        // "nothing" for them.
        uint32_t hColour = INVALID_HANDLE;
        uint32_t hDepth = INVALID_HANDLE;
        uint32_t hColourSurface = 0;
        uint32_t hDepthSurface = 0;
    };

    Target CreateTarget(uint32_t nSize)
    {
        // The caller owns all four handles and hands them back through ReleaseTarget. Failures are
        // recorded by EXPECT, so a target can come back with some handles unset.
        Target target;
        target.hColour = CreateTexture(nSize, nSize, 1, {BLACK});
        EXPECT_EQ(RESULT_OK, m_pDevice->Textures().Create({nSize, nSize, 1, TextureFormat::D24S8, false}, target.hDepth));
        EXPECT_EQ(RESULT_OK, m_pDevice->GetSurfaceLevel(target.hColour, 0, target.hColourSurface));
        EXPECT_EQ(RESULT_OK, m_pDevice->GetSurfaceLevel(target.hDepth, 0, target.hDepthSurface));
        return target;
    }

    void ReleaseTarget(const Target& target)
    {
        // The surfaces go first, then the textures they were taken from.
        m_pDevice->ReleaseSurface(target.hColourSurface);
        m_pDevice->ReleaseSurface(target.hDepthSurface);
        m_pDevice->Textures().Release(target.hColour);
        m_pDevice->Textures().Release(target.hDepth);
    }

    // An A8R8G8B8 texture whose level n is filled with colours[n] (the last colour for the
    // levels beyond).
    uint32_t CreateTexture(uint32_t nWidth, uint32_t nHeight, uint32_t nLevels, std::vector<uint32_t> colours)
    {
        uint32_t hTexture = INVALID_HANDLE;
        EXPECT_EQ(RESULT_OK, m_pDevice->Textures().Create({nWidth, nHeight, nLevels, TextureFormat::A8R8G8B8, false},
                                                          hTexture));
        // The loop takes the level count from the created texture, because an nLevels of 0 asks
        // for the full chain: 64 x 64 then has 7 levels, down to 1 x 1. If the texture isn't
        // found, no level is filled.
        const Texture* pTexture = m_pDevice->Textures().Find(hTexture);
        for (uint32_t nLevel = 0; pTexture != nullptr && nLevel < pTexture->nLevels; ++nLevel) {
            void* pData = nullptr;
            uint32_t nPitch = 0;
            EXPECT_EQ(RESULT_OK, m_pDevice->Textures().LockLevel(hTexture, 0, nLevel, pData, nPitch));
            const uint32_t nTexels = LevelExtent(nWidth, nLevel) * LevelExtent(nHeight, nLevel);
            // A pitch of exactly four bytes per texel means no gap between rows, which the flat
            // index in the fill below relies on.
            EXPECT_EQ(LevelExtent(nWidth, nLevel) * 4, nPitch);
            auto* pTexels = static_cast<uint32_t*>(pData);
            // The list must hold at least one colour. With four colours, level 5 picks index
            // min(5, 3) = 3, the last one.
            for (uint32_t i = 0; i < nTexels; ++i)
                pTexels[i] = colours[std::min<size_t>(nLevel, colours.size() - 1)];
            // Each level is unlocked before the next is locked, since a texture allows one locked
            // level at a time.
            EXPECT_EQ(RESULT_OK, m_pDevice->Textures().UnlockLevel(hTexture));
        }
        return hTexture;
    }

    // One row of two texels.
    uint32_t CreateRowTexture(uint32_t nLeft, uint32_t nRight)
    {
        uint32_t hTexture = INVALID_HANDLE;
        EXPECT_EQ(RESULT_OK, m_pDevice->Textures().Create(2, 1, hTexture));
        void* pData = nullptr;
        uint32_t nPitch = 0;
        m_pDevice->Textures().Lock(hTexture, pData, nPitch);
        const uint32_t aTexels[2] = {nLeft, nRight};
        std::memcpy(pData, aTexels, sizeof(aTexels));
        m_pDevice->Textures().Unlock(hTexture);
        return hTexture;
    }

    // A square of pixels showing the texture from (0, 0) to (fMaxUV, fMaxUV).
    void DrawSquare(float fLeft, float fTop, float fSize, float fMaxUV = 1.0f)
    {
        // Positions are in pixels with the origin at the top left, so v grows downwards together
        // with y.
        const TexturedVertex aVertices[4] = {{fLeft, fTop, 0, 1, WHITE, 0, 0},
                                             {fLeft + fSize, fTop, 0, 1, WHITE, fMaxUV, 0},
                                             {fLeft + fSize, fTop + fSize, 0, 1, WHITE, fMaxUV, fMaxUV},
                                             {fLeft, fTop + fSize, 0, 1, WHITE, 0, fMaxUV}};
        m_pDevice->SetVertexShader(TEXTURED_VERTEX_FORMAT);
        EXPECT_EQ(RESULT_OK,
                  m_pDevice->DrawVerticesUP(Primitive::TRIANGLE_FAN, 4, aVertices, sizeof(TexturedVertex)));
    }

    void SetStage(uint32_t nState, uint32_t nValue) { m_pDevice->SetTextureStageState(0, nState, nValue); }
};

TEST_F(TextureSampling, MipFilterChoosesTheLevelOfTheDrawnSize)
{
    // 64 x 64 drawn over 16 x 16 pixels: four texels per pixel, level 2.
    const uint32_t hTexture = CreateTexture(64, 64, 0, {RED, GREEN, BLUE, WHITE});
    m_pDevice->SetTexture(0, hTexture);
    struct Case {
        uint32_t nMipFilter;
        Pixel expected;
    };
    // With no mip filter the top level is read whatever the drawn size, hence red; the point
    // filter picks blue, whose 16 texels match the 16 pixels.
    for (const Case& c : {Case{TEXF_NONE, RED_PIXEL}, Case{TEXF_POINT, BLUE_PIXEL}}) {
        SCOPED_TRACE(c.nMipFilter);
        SetStage(TextureStageState::MIP_FILTER, c.nMipFilter);
        DrawSquare(100, 100, 16);
        EXPECT_TRUE(PixelNear(At(108, 108), c.expected)) << At(108, 108);
    }
    // The stage is cleared before the release, so it does not keep the handle of a released
    // texture.
    m_pDevice->SetTexture(0, 0);
    m_pDevice->Textures().Release(hTexture);
}

TEST_F(TextureSampling, MagFilterBlendsNeighboursOnlyWhenLinear)
{
    // Two texels, black and white, stretched over 64 pixels: the middle lies between them.
    const uint32_t hTexture = CreateRowTexture(BLACK, WHITE);
    m_pDevice->SetTexture(0, hTexture);
    SetStage(TextureStageState::ADDRESS_U, TADDRESS_CLAMP);

    SetStage(TextureStageState::MAG_FILTER, TEXF_POINT);
    // The texels meet 32 pixels in, at x = 132. Pixel 130 lies just left of that, so point
    // sampling still reads the black texel.
    DrawSquare(100, 100, 64);
    EXPECT_TRUE(PixelNear(At(130, 110), {0, 0, 0, 255})) << At(130, 110);
    SetStage(TextureStageState::MAG_FILTER, TEXF_LINEAR);
    DrawSquare(100, 100, 64);
    const Pixel middle = At(130, 110);
    // Pixel 130 is roughly 0.45 of the way between the two texel centres, which gives a value near
    // 115; the wide bounds allow for differences in rounding.
    EXPECT_GT(middle.r, 80);
    EXPECT_LT(middle.r, 160);
    m_pDevice->SetTexture(0, 0);
    m_pDevice->Textures().Release(hTexture);
}

TEST_F(TextureSampling, AddressingDecidesWhatLiesBeyondTheTexture)
{
    // Red then green across; the square shows u from 0 to 2.
    const uint32_t hTexture = CreateRowTexture(RED, GREEN);
    m_pDevice->SetTexture(0, hTexture);
    struct Case {
        uint32_t nAddress;
        Pixel atOneQuarterPast; // u = 1.25
        Pixel atThreeQuartersPast; // u = 1.75
    };
    // Mirroring turns 1.25 into 0.75 and 1.75 into 0.25, which swaps the colours compared with
    // wrapping. Clamping holds both at the right edge, green. An address value of 0 is expected to
    // act like TADDRESS_WRAP.
    const Case cases[] = {{0, RED_PIXEL, GREEN_PIXEL},
                          {TADDRESS_WRAP, RED_PIXEL, GREEN_PIXEL},
                          {TADDRESS_MIRROR, GREEN_PIXEL, RED_PIXEL},
                          {TADDRESS_CLAMP, GREEN_PIXEL, GREEN_PIXEL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nAddress);
        SetStage(TextureStageState::ADDRESS_U, c.nAddress);
        DrawSquare(100, 100, 64, 2.0f);
        // 64 pixels show u from 0 to 2, so u is the pixel offset divided by 32: offset 40 gives
        // 1.25 and offset 56 gives 1.75.
        EXPECT_TRUE(PixelNear(At(100 + 40, 104), c.atOneQuarterPast)) << At(140, 104);
        EXPECT_TRUE(PixelNear(At(100 + 56, 104), c.atThreeQuartersPast)) << At(156, 104);
    }
    m_pDevice->SetTexture(0, 0);
    m_pDevice->Textures().Release(hTexture);
}

TEST_F(TextureSampling, TextureDrawnIntoShowsItsTopRowFirst)
{
    const Target target = CreateTarget(64);
    uint32_t hBackColour = 0;
    uint32_t hBackDepth = 0;
    // The back buffer's surfaces are fetched before the switch so that they can be set again
    // later; both handles have to be released at the end.
    m_pDevice->GetRenderTarget(hBackColour);
    m_pDevice->GetDepthStencilSurface(hBackDepth);

    ASSERT_EQ(RESULT_OK, m_pDevice->SetRenderTarget(target.hColourSurface, target.hDepthSurface));
    EXPECT_EQ(64u, m_pDevice->GetViewport().nWidth) << "the viewport covers the target";
    // The clear now goes to the texture, making all 64 rows red before the top 32 are covered with
    // green.
    m_pDevice->Clear(CLEAR_TARGET | CLEAR_ZBUFFER, RED, 1.0f, 0);
    // The top half green, through the untextured pre-transformed path with the default culling.
    const TexturedVertex aTop[4] = {{0, 0, 0.5f, 1, GREEN, 0, 0}, {64, 0, 0.5f, 1, GREEN, 0, 0},
                                    {64, 32, 0.5f, 1, GREEN, 0, 0}, {0, 32, 0.5f, 1, GREEN, 0, 0}};
    m_pDevice->SetVertexShader(TEXTURED_VERTEX_FORMAT);
    m_pDevice->SetTexture(0, 0);
    EXPECT_EQ(RESULT_OK, m_pDevice->DrawVerticesUP(Primitive::TRIANGLE_FAN, 4, aTop, sizeof(TexturedVertex)));

    // The back buffer must be the target again before the texture is sampled, so that it isn't
    // read while being drawn into. The viewport follows the target back to 720.
    ASSERT_EQ(RESULT_OK, m_pDevice->SetRenderTarget(hBackColour, hBackDepth));
    EXPECT_EQ(720u, m_pDevice->GetViewport().nWidth);
    m_pDevice->SetTexture(0, target.hColour);
    DrawSquare(100, 100, 64);
    // The square begins at y = 100 and shows one texture row per pixel: y = 110 falls in the green
    // rows at the top, y = 150 in the red ones below row 32. An upside-down texture would swap the
    // two.
    EXPECT_TRUE(PixelNear(At(132, 110), GREEN_PIXEL)) << At(132, 110);
    EXPECT_TRUE(PixelNear(At(132, 150), RED_PIXEL)) << At(132, 150);

    m_pDevice->SetTexture(0, 0);
    EXPECT_EQ(RESULT_OK, m_pDevice->ReleaseSurface(hBackColour));
    EXPECT_EQ(RESULT_OK, m_pDevice->ReleaseSurface(hBackDepth));
    ReleaseTarget(target);
}

TEST_F(TextureSampling, RenderTargetsThatDoNotFitAreRefused)
{
    const Target target = CreateTarget(16);
    uint32_t hBackDepth = 0;
    m_pDevice->GetDepthStencilSurface(hBackDepth);
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->SetRenderTarget(target.hDepthSurface, 0)) << "a depth surface as colour";
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->SetRenderTarget(target.hColourSurface, target.hColourSurface));
    // Both surfaces are usable, but the 16 x 16 colour target does not match the back buffer's
    // depth surface. This pairing is reported as not implemented, not as an invalid argument.
    EXPECT_EQ(RESULT_NOT_IMPLEMENTED, m_pDevice->SetRenderTarget(target.hColourSurface, hBackDepth));
    uint32_t hSurface = 0;
    // CreateTarget makes textures with a single level, so level 1 is the first one missing.
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->GetSurfaceLevel(target.hColour, 1, hSurface)) << "no such level";
    // Still the back buffer's width after three refused calls: none of them switched the target
    // halfway.
    EXPECT_EQ(720u, m_pDevice->GetViewport().nWidth) << "a refusal leaves the back buffer";
    m_pDevice->ReleaseSurface(hBackDepth);
    ReleaseTarget(target);
}

TEST_F(TextureSampling, TexturesHoldLevelsAndFacesInTheirFormat)
{
    uint32_t hCube = INVALID_HANDLE;
    ASSERT_EQ(RESULT_OK, m_pDevice->Textures().Create({8, 8, 0, TextureFormat::DXT1, true}, hCube));
    const Texture* pCube = m_pDevice->Textures().Find(hCube);
    ASSERT_NE(nullptr, pCube);
    // 8, 4, 2 and 1 texels make 4 levels, and six faces of 4 levels give the 24 entries checked
    // next.
    EXPECT_EQ(4u, pCube->nLevels) << "0 levels: the full chain";
    EXPECT_EQ(24u, pCube->levels.size());
    void* pData = nullptr;
    uint32_t nPitch = 0;
    // The last face and the last level. That level is 1 x 1, yet a compressed level can't be
    // smaller than one block, which takes 8 bytes in DXT1.
    EXPECT_EQ(RESULT_OK, m_pDevice->Textures().LockLevel(hCube, 5, 3, pData, nPitch));
    EXPECT_EQ(8u, nPitch) << "one row of one block";
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->Textures().LockLevel(hCube, 0, 0, pData, nPitch))
        << "one level at a time";
    EXPECT_EQ(RESULT_OK, m_pDevice->Textures().UnlockLevel(hCube));
    // The lock is given back first, so this refusal comes from face 6 and the next from level 4,
    // each one past the end, and not from a level still locked.
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->Textures().LockLevel(hCube, 6, 0, pData, nPitch));
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->Textures().LockLevel(hCube, 0, 4, pData, nPitch));
    m_pDevice->Textures().Release(hCube);

    struct Refused {
        TextureDesc desc;
        const char* pWhy;
    };
    // Each row breaks one rule and is otherwise valid. An 8 x 8 texture has a chain of 4 levels,
    // for example, so asking for 5 is one too many.
    const Refused refused[] = {
        {{8, 8, 1, 0x5348564E, false}, "unknown format"},
        {{8, 8, 5, TextureFormat::A8R8G8B8, false}, "more levels than the chain"},
        {{8, 4, 1, TextureFormat::A8R8G8B8, true}, "a cube that is not square"},
        {{8, 8, 1, TextureFormat::D24S8, true}, "a depth cube"},
        {{0, 8, 1, TextureFormat::A8R8G8B8, false}, "no width"},
        {{8192, 8, 1, TextureFormat::A8R8G8B8, false}, "too wide"},
    };
    for (const Refused& r : refused) {
        // Starts at 0 so that INVALID_HANDLE afterwards proves that Create wrote the output when
        // it refused.
        uint32_t hTexture = 0;
        EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->Textures().Create(r.desc, hTexture)) << r.pWhy;
        EXPECT_EQ(INVALID_HANDLE, hTexture) << r.pWhy;
    }
}

} // namespace
