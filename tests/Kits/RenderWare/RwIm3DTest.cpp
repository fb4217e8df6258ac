// Immediate-mode batches in 3-D, and the render states that the debug shapes set.
#include "Kits/RenderWare/RwIm3D.h"

#include "Kits/RenderWare/RwRenderState.h"
#include "Kits/RenderWare/RwXboxRenderState.h"
#include "Kits/RenderWare/StartedEngine.h"
#include "Support/KitMessages.h"
#include "Support/TestDisplay.h"

#include <cstring>

namespace {

using TestSupport::Pixel;
using TestSupport::PixelNear;

// Packed as alpha, red, green, blue: 0xC8 is the 200 in the pixel constant below.
constexpr uint32_t IM3D_BLUE = 0xFF0000C8;
constexpr Pixel IM3D_BLUE_PIXEL{0, 0, 200, 255};

class Im3D : public StartedEngine {
protected:
    // The base set-up must run first, since it provides the device used here. Clearing to blue
    // gives every test a background that differs from the red and white it draws, and depth 1.0
    // leaves room for vertices at 0.5.
    void SetUp() override
    {
        StartedEngine::SetUp();
        m_pDevice->Clear(Platform::CLEAR_TARGET | Platform::CLEAR_ZBUFFER, IM3D_BLUE, 1.0f, 0);
    }

    // Reads the whole back buffer again on each call, so a check sees everything drawn up to that
    // moment. The rows are 720 pixels wide.
    Pixel At(uint32_t nX, uint32_t nY)
    {
        std::vector<uint8_t> pixels = Platform::DisplayReadBackBuffer();
        return TestSupport::PixelAt(pixels, 720, nX, nY);
    }

    // With the device's identity view and projection, x and y run -1 .. 1 across the screen.
    static RwIm3DVertex At(float fX, float fY, uint32_t nColor)
    {
        // On the 720 x 480 screen x = 0.5 lands on column (0.5 + 1) / 2 * 720 = 540, and y = 0.5
        // on row (1 - 0.5) / 2 * 480 = 120, because y points up while rows count down.
        return {{fX, fY, 0.5f}, {0, 0, 1}, nColor, 0, 0};
    }
};

TEST_F(Im3D, PolyLineDrawsThroughTheVerticesInTheirColours)
{
    RwIm3DVertex aLine[3] = {At(-0.5f, 0.0f, 0xFFFF0000), At(0.5f, 0.0f, 0xFFFF0000), At(0.5f, 0.5f, 0xFFFF0000)};
    // Success hands back the caller's own vertex array. The flag makes the batch use the vertex
    // colours; the next test leaves it out.
    ASSERT_EQ(aLine, RwIm3DTransform(aLine, 3, nullptr, rwIM3D_VERTEXRGBA));
    // Three vertices give two joined segments: along row 240 from column 180 to 540, then up to
    // row 120.
    EXPECT_TRUE(RwIm3DRenderPrimitive(rwPRIMTYPEPOLYLINE));
    EXPECT_TRUE(RwIm3DEnd());
    EXPECT_TRUE(PixelNear(At(360, 240), {255, 0, 0, 255})) << At(360, 240);
    // The second segment goes up along x = 540, which the rasteriser may put in either column.
    EXPECT_TRUE(PixelNear(At(540, 180), {255, 0, 0, 255}) || PixelNear(At(539, 180), {255, 0, 0, 255}))
        << "the second segment, going up";
    // Forty rows above the first segment and left of the second, so the background must show: the
    // outline is not filled.
    EXPECT_TRUE(PixelNear(At(360, 200), IM3D_BLUE_PIXEL));
}

TEST_F(Im3D, MatrixMovesTheBatchAndWithoutColoursItIsWhite)
{
    Platform::DeviceMatrix world{};
    // Kept for the comparison at the end, as the batch's matrix must not stay on the device.
    m_pDevice->GetTransform(Platform::Transform::WORLD, world);
    RwMatrix up{};
    RwMatrixSetIdentity(&up);
    // Half a unit up moves the line from row 240 to row 120; both rows are checked, so a line
    // drawn at the old place fails too.
    up.pos = {0.0f, 0.5f, 0.0f};
    RwIm3DVertex aLine[2] = {At(-0.5f, 0.0f, 0xFFFF0000), At(0.5f, 0.0f, 0xFFFF0000)};
    // The vertices are red, but without the vertex colour flag the line has to come out white.
    ASSERT_NE(nullptr, RwIm3DTransform(aLine, 2, &up, rwIM3D_ALLOPAQUE));
    EXPECT_TRUE(RwIm3DRenderPrimitive(rwPRIMTYPELINELIST));
    RwIm3DEnd();
    EXPECT_TRUE(PixelNear(At(360, 120), {255, 255, 255, 255})) << At(360, 120);
    EXPECT_TRUE(PixelNear(At(360, 240), IM3D_BLUE_PIXEL));
    Platform::DeviceMatrix after{};
    m_pDevice->GetTransform(Platform::Transform::WORLD, after);
    EXPECT_EQ(0, std::memcmp(&world, &after, sizeof(world))) << "the device's world transform comes back";
}

// Walks through the calls out of order. Each refusal adds one message, so the texts below follow
// the order of the failing calls; the successful calls add none.
TEST_F(Im3D, MisuseIsRefusedWithTheKitsReason)
{
    TestSupport::KitMessages messages;
    RwIm3DVertex aOne[1] = {At(0, 0, 0xFFFFFFFF)};
    EXPECT_EQ(nullptr, RwIm3DTransform(aOne, 0, nullptr, 0));
    EXPECT_FALSE(RwIm3DRenderPrimitive(rwPRIMTYPEPOLYLINE));
    EXPECT_FALSE(RwIm3DEnd());
    ASSERT_NE(nullptr, RwIm3DTransform(aOne, 1, nullptr, 0));
    // A second transform while a batch is open is refused and leaves the first batch open, which
    // the calls after it rely on.
    EXPECT_EQ(nullptr, RwIm3DTransform(aOne, 1, nullptr, 0));
    // A polyline needs at least two vertices for one segment.
    EXPECT_FALSE(RwIm3DRenderPrimitive(rwPRIMTYPEPOLYLINE));
    EXPECT_FALSE(RwIm3DRenderPrimitive(static_cast<RwPrimitiveType>(9)));
    // Failed draws do not close the batch, so ending it still succeeds.
    EXPECT_TRUE(RwIm3DEnd());
    ASSERT_EQ(6u, messages.Count());
    EXPECT_EQ("RwIm3DTransform: no vertices", messages.Text(0));
    EXPECT_EQ("RwIm3DRenderPrimitive: no batch is open", messages.Text(1));
    EXPECT_EQ("RwIm3DEnd: no batch is open", messages.Text(2));
    EXPECT_EQ("RwIm3DTransform: the previous batch has not ended", messages.Text(3));
    EXPECT_EQ("RwIm3DRenderPrimitive: 1 vertices draw no primitive", messages.Text(4));
    EXPECT_EQ("RwIm3DRenderPrimitive: unknown primitive type 9", messages.Text(5));
    EXPECT_TRUE(PixelNear(At(360, 240), IM3D_BLUE_PIXEL));
}

// Render states travel as pointers, so plain numbers are cast to fit the setter.
void* Value(uintptr_t nValue) { return reinterpret_cast<void*>(nValue); }

TEST_F(Im3D, ShapeRenderStates)
{
    TestSupport::KitMessages messages;
    uint32_t hMade = 0;
    ASSERT_TRUE(Platform::Succeeded(m_pDevice->Textures().Create(8, 8, hMade)));
    // A real texture is bound first; otherwise finding the stage empty afterwards would prove
    // nothing.
    m_pDevice->SetTexture(0, hMade);
    EXPECT_TRUE(RwRenderStateSet(rwRENDERSTATETEXTURERASTER, nullptr));
    // Starts at a value other than 0, so the check fails if the getter writes nothing.
    uint32_t hTexture = 99;
    m_pDevice->GetTexture(0, hTexture);
    EXPECT_EQ(0u, hTexture) << "no raster: untextured";
    // 0x1000 stands for no raster; it shows up as 4096 in the first message.
    EXPECT_FALSE(RwRenderStateSet(rwRENDERSTATETEXTURERASTER, Value(0x1000)));
    m_pDevice->Textures().Release(hMade);

    EXPECT_TRUE(RwRenderStateSet(rwRENDERSTATESHADEMODE, Value(rwSHADEMODEGOURAUD)));
    EXPECT_FALSE(RwRenderStateSet(rwRENDERSTATESHADEMODE, Value(1)));

    // Culling back faces maps to clockwise on the device, so front faces are the counter-clockwise
    // ones.
    const std::pair<RwCullMode, uint32_t> aCulls[] = {{rwCULLMODECULLNONE, Platform::CULL_NONE},
                                                      {rwCULLMODECULLBACK, Platform::CULL_CW},
                                                      {rwCULLMODECULLFRONT, Platform::CULL_CCW}};
    for (auto [eMode, nDevice] : aCulls) {
        EXPECT_TRUE(RwRenderStateSet(rwRENDERSTATECULLMODE, Value(eMode)));
        uint32_t nCached = 0;
        // The setting is checked twice: in the cached device state, and read back as the kit's own
        // mode.
        RwXboxGetCachedRenderState(Platform::RenderState::CULL_MODE, &nCached);
        EXPECT_EQ(nDevice, nCached);
        int32_t nRead = 0;
        RwRenderStateGet(rwRENDERSTATECULLMODE, &nRead);
        EXPECT_EQ(eMode, nRead);
    }
    // Zero is not one of the three modes, so it is refused rather than taken as no culling.
    EXPECT_FALSE(RwRenderStateSet(rwRENDERSTATECULLMODE, Value(0)));
    ASSERT_EQ(3u, messages.Count());
    EXPECT_EQ("RwRenderStateSet: render state 1 cannot take 4096", messages.Text(0));
    EXPECT_EQ("RwRenderStateSet: render state 7 cannot take 1", messages.Text(1));
    EXPECT_EQ("RwRenderStateSet: render state 20 cannot take 0", messages.Text(2));
}

} // namespace
