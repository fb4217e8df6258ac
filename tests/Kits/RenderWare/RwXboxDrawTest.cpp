/*
 * Checks that the kit's draw calls reach the device of the running engine and report failure as
 * false. The open case draws a quad over the whole back buffer and reads a pixel back; the closed
 * case uses no fixture, so no engine is open and each call must fail with a message.
 */
#include "Kits/RenderWare/RwXboxDraw.h"

#include "Kits/RenderWare/StartedEngine.h"
#include "Support/KitMessages.h"
#include "Support/TestDisplay.h"

namespace {

using namespace Platform;
using KitDraw = StartedEngine;

// Passed to the device as raw memory with sizeof(ScreenVertex) as the stride, so the order and
// size of the fields must fit the vertex shader value 0x044 set before the draw.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t nColor;
};

TEST_F(KitDraw, DrawsThroughTheEnginesDevice)
{
    // Clears to black, so the blue pixel read later can only come from the draw.
    m_pDevice->Clear(CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    const ScreenVertex aVertices[4] = {
        {0, 0, 0, 1, 0xFF0000FF}, {720, 0, 0, 1, 0xFF0000FF}, {720, 480, 0, 1, 0xFF0000FF}, {0, 480, 0, 1, 0xFF0000FF}};
    // Two triangles that share the diagonal from corner 0 to corner 2; the pixel sampled at 360,
    // 240 lies on that seam.
    const uint16_t aIndices[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(RwXboxSetCurrentVertexShader(0x044));
    ASSERT_TRUE(RwXboxDrawIndexedVerticesUP(Primitive::TRIANGLE_LIST, 6, aIndices, aVertices, sizeof(ScreenVertex)));
    std::vector<uint8_t> pixels = DisplayReadBackBuffer();
    EXPECT_TRUE(TestSupport::PixelNear(TestSupport::PixelAt(pixels, 720, 360, 240), {0, 0, 255, 255}));

    EXPECT_FALSE(RwXboxDrawVerticesUP(Primitive::TRIANGLE_LIST, 3, nullptr, sizeof(ScreenVertex)))
        << "a refused draw is no success";
    EXPECT_FALSE(RwXboxSetCurrentPixelShader(0x1235));
}

TEST(KitDrawClosed, FailsWithoutAnOpenEngine)
{
    TestSupport::KitMessages messages;
    EXPECT_FALSE(RwXboxDrawVertices(Primitive::TRIANGLE_LIST, 0, 3));
    EXPECT_FALSE(RwXboxSetCurrentVertexShader(0x044));
    ASSERT_EQ(2u, messages.Count());
    EXPECT_EQ("RwXboxDrawVertices: the engine is not open", messages.Text(0));
}

} // namespace
