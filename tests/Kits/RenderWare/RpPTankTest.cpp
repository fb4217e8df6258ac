// Particle tanks: their records and locks, and their particles drawn as camera-facing quads in
// their colours, texture corners, rotation, blend modes and under the current depth test.
#include "Kits/RenderWare/RpPTank.h"

#include "Kits/RenderWare/RwImage.h"
#include "Kits/RenderWare/RwTexture.h"
#include "Kits/RenderWare/RwXboxRenderState.h"
#include "Kits/RenderWare/StartedEngine.h"
#include "Support/KitMessages.h"
#include "Support/TestDisplay.h"

#include <cmath>
#include <cstdlib>

namespace {

using TestSupport::Pixel;
using TestSupport::PixelNear;

// Positions and colours are held per particle and can be locked; rotation and corner texture
// coordinates are one constant for the whole tank. A lock on the constant rotation is therefore
// refused in the first test.
constexpr uint32_t TANK_FLAGS = rpPTANKDFLAGPOSITION | rpPTANKDFLAGCOLOR | rpPTANKDFLAGCNS2DROTATE |
                                rpPTANKDFLAGCNSVTX4TEXCOORDS | rpPTANKDFLAGARRAY;
// Packed as alpha, red, green, blue from the top byte: 0xC8 is 200, so a cleared frame reads back
// as BLUE_PIXEL. Change both together.
constexpr uint32_t BLUE = 0xFF0000C8;
constexpr Pixel BLUE_PIXEL{0, 0, 200, 255};

// One particle as Fill writes it: the position into the position lock, the colour into the colour
// lock.
struct Particle {
    RwV3d position;
    RwRGBA color;
};

// A tank drawn with the device's identity view and projection: x and y run -1 .. 1 across the
// screen, y up.
class PTank : public StartedEngine {
protected:
    // Leaves a blue frame at the farthest depth, the depth test off and an empty tank of four
    // particles, the state from which each test starts.
    void SetUp() override
    {
        // The base goes first, because the clear, the render state and the tank below need the
        // started engine and its device.
        StartedEngine::SetUp();
        m_pDevice->Clear(Platform::CLEAR_TARGET | Platform::CLEAR_ZBUFFER, BLUE, 1.0f, 0);
        RwXboxSetCachedRenderState(Platform::RenderState::Z_ENABLE, 0);
        // Four is the capacity that the count checks rely on, and the most particles a test may
        // hand to Fill.
        m_pTank = RpPTankAtomicCreate(4, TANK_FLAGS, 0);
        ASSERT_NE(nullptr, m_pTank);
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even when the assertion in SetUp failed, so the tank may be
        // null here.
        if (m_pTank != nullptr)
            RpPTankAtomicDestroy(m_pTank);
        // The engine stops last, after the tank made under it is gone.
        StartedEngine::TearDown();
    }

    // Writes the particles through two locks held at once, one for positions and one for colours,
    // then makes exactly these particles active. A test that wants fewer lowers the count
    // afterwards. The list must not be longer than the tank's four records, as the loop does not
    // check it.
    void Fill(std::initializer_list<Particle> particles)
    {
        RpPTankLockStruct positions{};
        RpPTankLockStruct colors{};
        ASSERT_TRUE(RpPTankAtomicLock(m_pTank, &positions, rpPTANKDFLAGPOSITION, rpPTANKLOCKWRITE));
        ASSERT_TRUE(RpPTankAtomicLock(m_pTank, &colors, rpPTANKDFLAGCOLOR, rpPTANKLOCKWRITE));
        for (const Particle& particle : particles) {
            *reinterpret_cast<RwV3d*>(positions.data) = particle.position;
            *reinterpret_cast<RwRGBA*>(colors.data) = particle.color;
            // Both pointers advance by the stride in bytes, not by the size of what was written:
            // with interleaved records each steps 16 bytes over the other kind of data.
            positions.data += positions.stride;
            colors.data += colors.stride;
        }
        // One unlock ends both locks. Without it the next render would be refused.
        RpPTankAtomicUnlock(m_pTank);
        RpPTankAtomicSetActiveParticlesCount(m_pTank, static_cast<int32_t>(particles.size()));
    }

    // Takes a new copy of the back buffer and reads one pixel from it; rendering is left to the
    // caller. The first check after a render has to come through here, since At would still look
    // at the copy from before.
    Pixel Draw(uint32_t nX, uint32_t nY)
    {
        m_Pixels = Platform::DisplayReadBackBuffer();
        return At(nX, nY);
    }

    // Reads the copy that Draw took last, so several pixels of one picture can be compared without
    // reading the frame back again. The 720 is the width of a row in pixels.
    Pixel At(uint32_t nX, uint32_t nY) const { return TestSupport::PixelAt(m_Pixels, 720, nX, nY); }

    // Sets one size for all particles, in view units. The view is 2 units wide and high on 720 x
    // 480 pixels, so equal values give a quad wider than it is high: 1 by 1 covers 360 x 240
    // pixels.
    void SetSize(float fWidth, float fHeight)
    {
        const RwV2d size{fWidth, fHeight};
        RpPTankAtomicSetConstantSize(m_pTank, &size);
    }

    RpAtomic* m_pTank = nullptr;
    // The frame as of the last Draw; empty until then.
    std::vector<uint8_t> m_Pixels;
};

// A 2 x 2 texture: red top left, green top right, blue bottom right, white bottom left.
RwTexture* CreateCornerTexture()
{
    RwImage* pImage = RwImageCreate(2, 2, 32);
    // Texels go row by row, so white (bottom left) comes before blue (bottom right), unlike the
    // clockwise corner order in the test's cases.
    const uint8_t aTexels[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {255, 255, 255, 255}, {0, 0, 255, 255}};
    // i / 2 is the row and i % 2 the column: texel 2 lands at the start of the second row. Rows
    // are stepped by the image's stride, which need not equal the 8 bytes of two texels.
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 4; ++c)
            pImage->pixels[(i / 2) * pImage->stride + (i % 2) * 4 + c] = aTexels[i][c];
    RwTexture* pTexture = RwTextureCreate(pImage);
    // Without blending between texels each quarter of the quad has one flat colour, so a sample
    // near a corner reads that corner's texel exactly.
    pTexture->filterAddressing = 0x3301; // nearest, clamped
    return pTexture;
}

// Each refused call reports one message, and the texts at the end are compared by index, so
// adding, removing or moving a refused call here shifts the list. Clamped counts and the
// RpAtomicIsPTank queries report nothing.
TEST_F(PTank, RecordsAreLockedPerKindOfDataAndCountsStayWithinTheTank)
{
    TestSupport::KitMessages messages;
    EXPECT_EQ(nullptr, RpPTankAtomicCreate(0, TANK_FLAGS, 0));
    EXPECT_EQ(nullptr, RpPTankAtomicCreate(1 << 30, TANK_FLAGS, 0));
    EXPECT_EQ(4, RpPTankAtomicGetMaximumParticlesCount(m_pTank));
    EXPECT_TRUE(RpAtomicIsPTank(m_pTank));

    RpPTankLockStruct positions{};
    RpPTankLockStruct colors{};
    ASSERT_TRUE(RpPTankAtomicLock(m_pTank, &positions, rpPTANKDFLAGPOSITION, rpPTANKLOCKWRITE));
    ASSERT_TRUE(RpPTankAtomicLock(m_pTank, &colors, rpPTANKDFLAGCOLOR, rpPTANKLOCKWRITE));
    EXPECT_EQ(16, positions.stride) << "a position and a colour interleaved";
    EXPECT_EQ(positions.stride, colors.stride);
    // The colour follows the three 4-byte floats of the position within the same record.
    EXPECT_EQ(positions.data + 12, colors.data);
    EXPECT_FALSE(RpPTankAtomicLock(m_pTank, &colors, rpPTANKDFLAGCOLOR, rpPTANKLOCKWRITE));
    EXPECT_FALSE(RpPTankAtomicLock(m_pTank, &colors, rpPTANKDFLAGCNS2DROTATE, rpPTANKLOCKWRITE));
    // One active particle, so that the refused render comes from the lock and not from an empty
    // tank.
    RpPTankAtomicSetActiveParticlesCount(m_pTank, 1);
    EXPECT_EQ(nullptr, RpAtomicRender(m_pTank)) << "a locked tank does not draw";
    RpPTankAtomicUnlock(m_pTank);
    EXPECT_TRUE(RpPTankAtomicLock(m_pTank, &colors, rpPTANKDFLAGCOLOR, rpPTANKLOCKWRITE)) << "unlocked again";
    RpPTankAtomicUnlock(m_pTank);

    // Counts outside the tank are clamped rather than refused: 9 becomes the capacity 4, and -1
    // becomes 0.
    RpPTankAtomicSetActiveParticlesCount(m_pTank, 9);
    EXPECT_EQ(4, RpPTankAtomicGetActiveParticlesCount(m_pTank));
    RpPTankAtomicSetActiveParticlesCount(m_pTank, -1);
    EXPECT_EQ(0, RpPTankAtomicGetActiveParticlesCount(m_pTank));
    EXPECT_EQ(nullptr, RpPTankAtomicSetBlendModes(m_pTank, static_cast<RwBlendFunction>(0), rwBLENDONE));

    // An ordinary atomic shares the type RpAtomic*, so the tank functions have to tell it apart at
    // run time and refuse it.
    RpAtomic* pPlain = RpAtomicCreate();
    EXPECT_FALSE(RpAtomicIsPTank(pPlain));
    EXPECT_EQ(nullptr, RpPTankAtomicSetActiveParticlesCount(pPlain, 1));
    RpAtomicDestroy(pPlain);

    ASSERT_EQ(7u, messages.Count());
    EXPECT_EQ("RpPTankAtomicCreate: a tank for 0 particles (1 to 262144)", messages.Text(0));
    EXPECT_EQ("RpPTankAtomicCreate: a tank for 1073741824 particles (1 to 262144)", messages.Text(1));
    EXPECT_EQ("RpPTankAtomicLock: data 0x2 is locked already", messages.Text(2));
    EXPECT_EQ("RpPTankAtomicLock: the tank holds no data 0x20000", messages.Text(3));
    EXPECT_EQ("RpAtomicRender: the particle tank is still locked", messages.Text(4));
    EXPECT_EQ("RpPTankAtomicSetBlendModes: unknown blend function 0", messages.Text(5));
    EXPECT_EQ("RpPTankAtomicSetActiveParticlesCount: the atomic is no particle tank", messages.Text(6));
}

TEST_F(PTank, ActiveParticlesDrawAsQuadsInTheirColours)
{
    SetSize(0.2f, 0.2f);
    Fill({{{-0.5f, 0.0f, 0.5f}, {255, 0, 0, 255}}, {{0.5f, 0.5f, 0.5f}, {0, 255, 0, 255}},
          {{0.0f, -0.5f, 0.5f}, {255, 255, 0, 255}}});
    // Fill made all three active; the count keeps the first two in record order.
    RpPTankAtomicSetActiveParticlesCount(m_pTank, 2);
    ASSERT_EQ(m_pTank, RpAtomicRender(m_pTank));
    // Pixels follow from the positions: x -0.5 is a quarter of 720, or 180, and y 0 is half of
    // 480, or 240. For the second particle, y 0.5 is a quarter from the top, 120.
    EXPECT_TRUE(PixelNear(Draw(180, 240), {255, 0, 0, 255})) << At(180, 240);
    EXPECT_TRUE(PixelNear(At(540, 120), {0, 255, 0, 255})) << At(540, 120);
    EXPECT_TRUE(PixelNear(At(360, 360), BLUE_PIXEL)) << "the third particle is not active";
    // Size 0.2 spans 72 pixels across and 48 down: the edges of the first quad.
    EXPECT_TRUE(PixelNear(At(180 - 30, 240), {255, 0, 0, 255}));
    // Half the width is 36 pixels, so 30 to the left is still red and 40 is background. Half the
    // height is 24, with 20 and 28 on either side of the edge.
    EXPECT_TRUE(PixelNear(At(180 - 40, 240), BLUE_PIXEL));
    EXPECT_TRUE(PixelNear(At(180, 240 - 20), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(At(180, 240 - 28), BLUE_PIXEL));
}

TEST_F(PTank, CornersTakeTheirTextureCoordinatesAndTurnWithTheRotation)
{
    RwTexture* pTexture = CreateCornerTexture();
    RpPTankAtomicSetTexture(m_pTank, pTexture);
    RwTextureDestroy(pTexture); // the tank holds its own reference
    SetSize(1.0f, 1.0f);
    // White at full alpha leaves the texture's colours as they are.
    Fill({{{0, 0, 0.5f}, {255, 255, 255, 255}}});
    const struct Case {
        float fRotate;
        Pixel topLeft, topRight, bottomRight, bottomLeft;
    } cases[] = {
        {0.0f, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}},
        // A quarter turn counter-clockwise takes the top left corner to the bottom left.
        {1.5707964f, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}, {255, 0, 0, 255}},
    };
    // The frame is not cleared between the cases: the second quad covers the same area at full
    // alpha with the depth test off, so it replaces the first.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.fRotate);
        RpPTankAtomicSetConstantRotate(m_pTank, test.fRotate);
        ASSERT_EQ(m_pTank, RpAtomicRender(m_pTank));
        // The quad spans x 180 to 540 and y 120 to 360; each sample lies 20 pixels in from its
        // corner.
        EXPECT_TRUE(PixelNear(Draw(200, 140), test.topLeft)) << At(200, 140);
        EXPECT_TRUE(PixelNear(At(520, 140), test.topRight)) << At(520, 140);
        EXPECT_TRUE(PixelNear(At(520, 340), test.bottomRight)) << At(520, 340);
        EXPECT_TRUE(PixelNear(At(200, 340), test.bottomLeft)) << At(200, 340);
    }
    // The pairs start at the top left corner. It now takes u 1, v 0, which is the green texel at
    // the texture's top right.
    RpPTankCornerTexCoords flipped{{{1, 0}, {0, 0}, {0, 1}, {1, 1}}};
    RpPTankAtomicSetConstantVtx4TexCoords(m_pTank, &flipped);
    // The loop left the tank at a quarter turn, which would move the mirrored corners.
    RpPTankAtomicSetConstantRotate(m_pTank, 0.0f);
    RpAtomicRender(m_pTank);
    EXPECT_TRUE(PixelNear(Draw(200, 140), {0, 255, 0, 255})) << "mirrored coordinates";
}

TEST_F(PTank, BlendModesAndTheDepthTestApply)
{
    SetSize(0.5f, 0.5f);
    Fill({{{0, 0, 0.5f}, {255, 0, 0, 128}}});
    RpPTankAtomicSetVertexAlpha(m_pTank, true);
    // Allows 3 steps per channel for rounding in the blend and leaves alpha out, so the 255 in the
    // expected pixels is not compared.
    const auto Near = [](Pixel actual, Pixel expected) {
        return std::abs(actual.r - expected.r) <= 3 && std::abs(actual.g - expected.g) <= 3 &&
               std::abs(actual.b - expected.b) <= 3;
    };
    RpAtomicRender(m_pTank);
    // Alpha 128 of 255 is about one half: red 255 becomes 128, and the blue 200 behind it keeps
    // the other half, 100.
    EXPECT_TRUE(Near(Draw(360, 240), {128, 0, 100, 255})) << "source alpha over the frame: " << At(360, 240);

    // Clears the colour again, as otherwise the second blend would add to the result of the first.
    m_pDevice->Clear(Platform::CLEAR_TARGET, BLUE, 1.0f, 0);
    RpPTankAtomicSetBlendModes(m_pTank, rwBLENDSRCALPHA, rwBLENDONE);
    RpAtomicRender(m_pTank);
    // The source still gives red 128, but the frame is now kept whole, so blue stays at 200.
    EXPECT_TRUE(Near(Draw(360, 240), {128, 0, 200, 255})) << "added to the frame: " << At(360, 240);
    uint32_t nBlend = 0;
    RwXboxGetCachedRenderState(Platform::RenderState::DEST_BLEND, &nBlend);
    EXPECT_EQ(Platform::BLEND_ZERO, nBlend) << "the device's blending comes back";

    // Nearer depth everywhere: the depth test hides the particle, without it the particle shows.
    m_pDevice->Clear(Platform::CLEAR_TARGET | Platform::CLEAR_ZBUFFER, BLUE, 0.0f, 0);
    // The particle's depth 0.5 now lies behind the cleared depth 0.
    RwXboxSetCachedRenderState(Platform::RenderState::Z_ENABLE, 1);
    RpAtomicRender(m_pTank);
    EXPECT_TRUE(PixelNear(Draw(360, 240), BLUE_PIXEL));
    // No clear is needed in between: the hidden particle left the frame blue, so the additive
    // blend, still set on the tank, gives the same sum as before.
    RwXboxSetCachedRenderState(Platform::RenderState::Z_ENABLE, 0);
    RpAtomicRender(m_pTank);
    EXPECT_TRUE(Near(Draw(360, 240), {128, 0, 200, 255}));
}

} // namespace
