/*
 * Draws simple shapes through the device and judges the result by a few pixels read back from the
 * 720 by 480 back buffer. The fixture adds shape helpers to a device whose colour, depth and
 * stencil are cleared before a test begins, so a pixel still black was not drawn on. The drawing
 * helpers select their vertex format and leave it selected, and some tests go on drawing in that
 * format. The viewport, the bound texture and the render states likewise carry over from one draw
 * to the next inside a test.
 */
#include "Platform/Device/Device.h"

#include "Platform/Device/DeviceFixture.h"
#include "Platform/Device/DeviceDrawing.h"
#include "Platform/Display/Display.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace Platform;
using TestSupport::Pixel;
using TestSupport::PixelAt;
using TestSupport::PixelNear;
using namespace DeviceDrawing;

class DeviceDraw : public DrawingDevice {
protected:
    // A triangle round the centre of the screen, clockwise as seen on the screen.
    uint32_t DrawCentreTriangle(uint32_t nColor, float fZ = 0.5f)
    {
        // With no transforms and the full viewport the corners land on pixels (180, 360), (360,
        // 120) and (540, 360): x 0.5 is 360 + 0.5 * 360 = 540, and y 0.5 is 240 - 0.5 * 240 = 120.
        const ColorVertex aVertices[3] = {
            {-0.5f, -0.5f, fZ, nColor}, {0.0f, 0.5f, fZ, nColor}, {0.5f, -0.5f, fZ, nColor}};
        m_pDevice->SetVertexShader(COLOR_VERTEX_FORMAT);
        return m_pDevice->DrawVerticesUP(Primitive::TRIANGLE_LIST, 3, aVertices, sizeof(ColorVertex));
    }

    // Pixel rectangle (left, top) - (right, bottom) as a fan of pre-transformed vertices.
    uint32_t DrawScreenRectangle(float fLeft, float fTop, float fRight, float fBottom, uint32_t nColor)
    {
        // The corners run clockwise on the screen, and the fan splits them into triangles 0-1-2
        // and 0-2-3. The depth is 0 throughout, so a second rectangle over the first shows only
        // because equal depths pass the test.
        const ScreenVertex aVertices[4] = {{fLeft, fTop, 0.0f, 1.0f, nColor},
                                           {fRight, fTop, 0.0f, 1.0f, nColor},
                                           {fRight, fBottom, 0.0f, 1.0f, nColor},
                                           {fLeft, fBottom, 0.0f, 1.0f, nColor}};
        m_pDevice->SetVertexShader(SCREEN_VERTEX_FORMAT);
        return m_pDevice->DrawVerticesUP(Primitive::TRIANGLE_FAN, 4, aVertices, sizeof(ScreenVertex));
    }

    // A texture of 2 x 2 texels: red, green above blue, half-transparent white.
    uint32_t CreateQuarteredTexture()
    {
        uint32_t hTexture = INVALID_HANDLE;
        // The checks here are EXPECT because ASSERT returns without a value, which a function with
        // a result cannot do. The caller gets the handle and has to release it.
        EXPECT_EQ(RESULT_OK, m_pDevice->Textures().Create(2, 2, hTexture));
        void* pData = nullptr;
        uint32_t nPitch = 0;
        EXPECT_EQ(RESULT_OK, m_pDevice->Textures().Lock(hTexture, pData, nPitch));
        const uint32_t aTexels[4] = {RED, GREEN, 0xFF0000FF, 0x80FFFFFF};
        std::memcpy(pData, aTexels, sizeof(aTexels));
        EXPECT_EQ(RESULT_OK, m_pDevice->Textures().Unlock(hTexture));
        return hTexture;
    }

    // The whole texture over a pixel square, or a part of it when the coordinates say so.
    uint32_t DrawTexturedSquare(float fLeft, float fTop, float fSize, uint32_t nColor, float fMaxUV = 1.0f)
    {
        // The coordinates start at 0, so fMaxUV sets how much of the texture is seen: 0.5 shows
        // only the upper left texel, 1 the whole texture, and 2 repeats it twice each way.
        const TexturedVertex aVertices[4] = {{fLeft, fTop, 0, 1, nColor, 0, 0},
                                             {fLeft + fSize, fTop, 0, 1, nColor, fMaxUV, 0},
                                             {fLeft + fSize, fTop + fSize, 0, 1, nColor, fMaxUV, fMaxUV},
                                             {fLeft, fTop + fSize, 0, 1, nColor, 0, fMaxUV}};
        m_pDevice->SetVertexShader(TEXTURED_VERTEX_FORMAT);
        return m_pDevice->DrawVerticesUP(Primitive::TRIANGLE_FAN, 4, aVertices, sizeof(TexturedVertex));
    }
};

TEST_F(DeviceDraw, ClearFillsTheBackBufferWithTheColour)
{
    // The colour is packed as alpha, red, green, blue from the top byte down, while a Pixel lists
    // red first and alpha last: 0xFF204060 reads back as 0x20, 0x40, 0x60, 0xFF.
    m_pDevice->Clear(CLEAR_TARGET, 0xFF204060, 1.0f, 0);
    const uint32_t aPoints[][2] = {{0, 0}, {719, 0}, {0, 479}, {719, 479}, {360, 240}};
    for (const auto& point : aPoints)
        EXPECT_TRUE(PixelNear(At(point[0], point[1]), {0x20, 0x40, 0x60, 0xFF})) << point[0] << ", " << point[1];

    // Depth and stencil alone leave the colour.
    m_pDevice->Clear(CLEAR_ZBUFFER | CLEAR_STENCIL, 0xFFFFFFFF, 1.0f, 0);
    EXPECT_TRUE(PixelNear(At(360, 240), {0x20, 0x40, 0x60, 0xFF}));
}

TEST_F(DeviceDraw, TriangleFromAVertexBufferShowsItsVertexColour)
{
    uint32_t hBuffer = INVALID_HANDLE;
    ASSERT_EQ(RESULT_OK, m_pDevice->Buffers().Create(3 * sizeof(ColorVertex), USAGE_WRITE_ONLY,
                                                     COLOR_VERTEX_FORMAT, hBuffer));
    void* pData = nullptr;
    // Offset and size are both 0 here, and the copy below fills the whole buffer of three
    // vertices.
    ASSERT_EQ(RESULT_OK, m_pDevice->Buffers().Lock(hBuffer, 0, 0, 0, pData));
    const ColorVertex aVertices[3] = {{-0.5f, -0.5f, 0.5f, GREEN}, {0.0f, 0.5f, 0.5f, GREEN}, {0.5f, -0.5f, 0.5f, GREEN}};
    std::memcpy(pData, aVertices, sizeof(aVertices));
    ASSERT_EQ(RESULT_OK, m_pDevice->Buffers().Unlock(hBuffer));

    // The buffer draw takes its data from the stream source and its layout from the vertex format,
    // so both are set before it. The stride is the distance in bytes from one vertex to the next.
    ASSERT_EQ(RESULT_OK, m_pDevice->SetStreamSource(0, hBuffer, sizeof(ColorVertex)));
    ASSERT_EQ(RESULT_OK, m_pDevice->SetVertexShader(COLOR_VERTEX_FORMAT));
    ASSERT_EQ(RESULT_OK, m_pDevice->DrawVertices(Primitive::TRIANGLE_LIST, 0, 3));
    EXPECT_TRUE(PixelNear(At(360, 240), GREEN_PIXEL)) << At(360, 240);
    EXPECT_TRUE(PixelNear(At(50, 240), BLACK_PIXEL));
    // The apex (y 0.5) is towards the top of the picture.
    EXPECT_TRUE(PixelNear(At(360, 130), GREEN_PIXEL));
    // The base of the triangle lies on row 360, so row 400 is below it, while row 130 above is
    // just inside the apex on row 120.
    EXPECT_TRUE(PixelNear(At(360, 400), BLACK_PIXEL));
    EXPECT_EQ(RESULT_OK, m_pDevice->Buffers().Release(hBuffer));
}

TEST_F(DeviceDraw, PretransformedVerticesArePixelsWithYDown)
{
    ASSERT_EQ(RESULT_OK, DrawScreenRectangle(100, 50, 200, 150, RED));
    EXPECT_TRUE(PixelNear(At(150, 100), RED_PIXEL)) << At(150, 100);
    EXPECT_TRUE(PixelNear(At(101, 51), RED_PIXEL));
    EXPECT_TRUE(PixelNear(At(98, 100), BLACK_PIXEL));
    EXPECT_TRUE(PixelNear(At(150, 152), BLACK_PIXEL));
    // Row 380 is where the probe at row 100 would land if y were counted from the bottom: 480 -
    // 100 = 380.
    EXPECT_TRUE(PixelNear(At(150, 380), BLACK_PIXEL));
}

TEST_F(DeviceDraw, PretransformedVerticesStayTargetPixelsInsideASmallerViewportAndAreClippedToIt)
{
    // The viewport covers rows 60 to 419. The rectangle drawn next starts at row 0, so its first
    // 60 rows fall outside.
    m_pDevice->SetViewport({0, 60, 720, 360, 0.0f, 1.0f});
    ASSERT_EQ(RESULT_OK, DrawScreenRectangle(100, 0, 200, 150, RED));
    EXPECT_TRUE(PixelNear(At(150, 100), RED_PIXEL)) << "where the pixels say, not moved into the viewport";
    EXPECT_TRUE(PixelNear(At(150, 148), RED_PIXEL));
    // Had the rectangle been shifted by the viewport's 60 rows, it would reach down to row 210 and
    // colour this pixel.
    EXPECT_TRUE(PixelNear(At(150, 152), BLACK_PIXEL));
    EXPECT_TRUE(PixelNear(At(150, 62), RED_PIXEL));
    EXPECT_TRUE(PixelNear(At(150, 58), BLACK_PIXEL)) << "clipped to the viewport";
}

TEST_F(DeviceDraw, ScissorKeepsDrawsInsideItsRectangleAndTheViewportUntilTakenAway)
{
    // The fields are left, top, width and height, so the rectangle spans columns 100 to 299 and
    // rows 50 to 149. The probes below sit within two pixels of its edges, inside and outside.
    const DeviceRect scissor{100, 50, 200, 100};
    m_pDevice->SetScissor(&scissor);
    ASSERT_EQ(RESULT_OK, DrawScreenRectangle(0, 0, 720, 480, RED));
    struct Case {
        uint32_t nX, nY;
        Pixel expected;
    };
    const Case cases[] = {{101, 51, RED_PIXEL},   {298, 148, RED_PIXEL},  {98, 100, BLACK_PIXEL},
                          {302, 100, BLACK_PIXEL}, {200, 48, BLACK_PIXEL}, {200, 152, BLACK_PIXEL}};
    for (const Case& c : cases)
        EXPECT_TRUE(PixelNear(At(c.nX, c.nY), c.expected)) << c.nX << ", " << c.nY << ": " << At(c.nX, c.nY);

    // A new viewport keeps the rectangle, cut to the viewport.
    m_pDevice->SetViewport({0, 120, 720, 360, 0.0f, 1.0f});
    // Scissor rows 50 to 149 and viewport rows 120 to 479 leave only rows 120 to 149 open, so row
    // 140 turns green and row 100 keeps the red of the first draw.
    ASSERT_EQ(RESULT_OK, DrawScreenRectangle(0, 0, 720, 480, GREEN));
    EXPECT_TRUE(PixelNear(At(200, 140), GREEN_PIXEL)) << At(200, 140);
    EXPECT_TRUE(PixelNear(At(200, 100), RED_PIXEL)) << "above the viewport: " << At(200, 100);
    EXPECT_TRUE(PixelNear(At(400, 140), BLACK_PIXEL)) << "beside the rectangle: " << At(400, 140);

    // A null rectangle takes the scissor away, but the viewport set above still limits the draw.
    m_pDevice->SetScissor(nullptr);
    ASSERT_EQ(RESULT_OK, DrawScreenRectangle(0, 0, 720, 480, GREEN));
    EXPECT_TRUE(PixelNear(At(400, 300), GREEN_PIXEL)) << "the whole viewport again: " << At(400, 300);
    EXPECT_TRUE(PixelNear(At(400, 100), BLACK_PIXEL)) << "still not above the viewport: " << At(400, 100);
}

TEST_F(DeviceDraw, CullModeDropsTheWindingItNames)
{
    struct CullCase {
        uint32_t nCullMode;
        bool bDrawn;
    };
    // The centre triangle is wound clockwise on the screen.
    const CullCase aCases[] = {{CULL_CW, false}, {CULL_CCW, true}, {CULL_NONE, true}};
    // The same triangle counter-clockwise.
    const ColorVertex aReversed[3] = {{-0.5f, -0.5f, 0.5f, GREEN}, {0.5f, -0.5f, 0.5f, GREEN}, {0.0f, 0.5f, 0.5f, GREEN}};
    for (const CullCase& test : aCases) {
        SCOPED_TRACE(test.nCullMode);
        m_pDevice->Clear(CLEAR_TARGET, BLACK, 1.0f, 0);
        ASSERT_EQ(RESULT_OK, m_pDevice->SetRenderState(RenderState::CULL_MODE, test.nCullMode));
        ASSERT_EQ(RESULT_OK, DrawCentreTriangle(RED));
        EXPECT_TRUE(PixelNear(At(360, 240), test.bDrawn ? RED_PIXEL : BLACK_PIXEL)) << At(360, 240);
        // Only the colour is cleared. With culling off, the second triangle meets the depth 0.5
        // left by the first and shows because an equal depth passes.
        m_pDevice->Clear(CLEAR_TARGET, BLACK, 1.0f, 0);
        // This draw uses the vertex format that DrawCentreTriangle left selected, so it has to
        // come after that call.
        ASSERT_EQ(RESULT_OK, m_pDevice->DrawVerticesUP(Primitive::TRIANGLE_LIST, 3, aReversed, sizeof(ColorVertex)));
        // The reversed triangle is dropped only by CULL_CCW, so with CULL_NONE both windings show,
        // and with the other two modes exactly one does.
        bool bReversedDrawn = test.nCullMode != CULL_CCW;
        EXPECT_TRUE(PixelNear(At(360, 240), bReversedDrawn ? GREEN_PIXEL : BLACK_PIXEL)) << At(360, 240);
    }
}

TEST_F(DeviceDraw, DepthTestKeepsTheNearerTriangleUnlessSwitchedOff)
{
    ASSERT_EQ(RESULT_OK, DrawCentreTriangle(RED, 0.3f));
    // The smaller depth is the nearer one: 0.6 fails against the 0.3 already stored, and the pixel
    // stays red although green is drawn later.
    ASSERT_EQ(RESULT_OK, DrawCentreTriangle(GREEN, 0.6f));
    EXPECT_TRUE(PixelNear(At(360, 240), RED_PIXEL));

    m_pDevice->SetRenderState(RenderState::Z_ENABLE, 0);
    ASSERT_EQ(RESULT_OK, DrawCentreTriangle(GREEN, 0.6f));
    EXPECT_TRUE(PixelNear(At(360, 240), GREEN_PIXEL));
}

TEST_F(DeviceDraw, ClearResetsDepthEvenWithDepthWritesOff)
{
    ASSERT_EQ(RESULT_OK, DrawCentreTriangle(RED, 0.3f));
    m_pDevice->SetRenderState(RenderState::Z_WRITE_ENABLE, 0);
    // The red triangle left depth 0.3 behind. If switching depth writes off also held back this
    // clear, the green triangle at 0.6 would fail the depth test and the pixel would stay black.
    m_pDevice->Clear(CLEAR_TARGET | CLEAR_ZBUFFER, BLACK, 1.0f, 0);
    ASSERT_EQ(RESULT_OK, DrawCentreTriangle(GREEN, 0.6f));
    EXPECT_TRUE(PixelNear(At(360, 240), GREEN_PIXEL));
}

TEST_F(DeviceDraw, AlphaBlendingMixesWithTheBackBuffer)
{
    m_pDevice->SetRenderState(RenderState::ALPHA_BLEND_ENABLE, 1);
    m_pDevice->SetRenderState(RenderState::SRC_BLEND, 0x302);  // source alpha
    m_pDevice->SetRenderState(RenderState::DEST_BLEND, 0x303); // inverse source alpha
    ASSERT_EQ(RESULT_OK, DrawScreenRectangle(0, 0, 720, 480, 0x80FFFFFF));
    // Alpha 0x80 is 128 / 255, about 0.502. White over black gives 255 * 0.502 = 128 for the
    // colours. Alpha is blended by the same factors: 128 * 0.502 + 255 * 0.498 = 191.
    EXPECT_TRUE(PixelNear(At(360, 240), {128, 128, 128, 191})) << At(360, 240);
}

TEST_F(DeviceDraw, TextureTexelsLandOnTheirPixelsModulatedByTheDiffuse)
{
    uint32_t hTexture = CreateQuarteredTexture();
    ASSERT_EQ(RESULT_OK, m_pDevice->SetTexture(0, hTexture));
    // Blending is not switched on in this test, so the white texel's alpha of 128 is expected in
    // the back buffer as it is, not mixed with what was there.
    ASSERT_EQ(RESULT_OK, DrawTexturedSquare(100, 100, 4, 0xFFFFFFFF));
    ASSERT_EQ(RESULT_OK, DrawTexturedSquare(200, 100, 4, 0xFF808080));
    ASSERT_EQ(RESULT_OK, DrawTexturedSquare(300, 100, 4, 0xFFFFFFFF, 2.0f));
    struct TexelCase {
        uint32_t nX, nY;
        Pixel expected;
    };
    // Each texel covers 2 x 2 pixels, sampled without blending its neighbours; a half-grey
    // diffuse halves the colour; coordinates beyond 1 repeat the texture, one texel a pixel.
    const TexelCase aCases[] = {
        {100, 100, RED_PIXEL},          {101, 101, RED_PIXEL},          {102, 100, GREEN_PIXEL},
        {103, 101, GREEN_PIXEL},        {100, 102, {0, 0, 255, 255}},   {103, 103, {255, 255, 255, 128}},
        {104, 100, BLACK_PIXEL},        {100, 104, BLACK_PIXEL},        {200, 100, {128, 0, 0, 255}},
        {202, 102, {128, 128, 128, 128}}, {300, 100, RED_PIXEL},         {301, 100, GREEN_PIXEL},
        {302, 100, RED_PIXEL},          {303, 103, {255, 255, 255, 128}},
    };
    // One read-back serves the whole table, since At would fetch the entire back buffer again for
    // each probe.
    m_Pixels = DisplayReadBackBuffer();
    for (const TexelCase& test : aCases) {
        SCOPED_TRACE(testing::Message() << test.nX << ", " << test.nY);
        Pixel actual = PixelAt(m_Pixels, DisplayGetWidth(), test.nX, test.nY);
        EXPECT_TRUE(PixelNear(actual, test.expected)) << actual;
    }
    m_pDevice->SetTexture(0, 0);
    m_pDevice->Textures().Release(hTexture);
}

TEST_F(DeviceDraw, TexelAlphaBlendsLikeDiffuseAlpha)
{
    uint32_t hTexture = CreateQuarteredTexture();
    m_pDevice->SetTexture(0, hTexture);
    m_pDevice->SetRenderState(RenderState::ALPHA_BLEND_ENABLE, 1);
    m_pDevice->SetRenderState(RenderState::SRC_BLEND, 0x302);  // source alpha
    m_pDevice->SetRenderState(RenderState::DEST_BLEND, 0x303); // inverse source alpha
    // Coordinates up to 0.5 pick the red texel alone. Its alpha is 255, so nothing of the black
    // behind it remains.
    ASSERT_EQ(RESULT_OK, DrawTexturedSquare(100, 100, 2, 0xFFFFFFFF, 0.5f));
    EXPECT_TRUE(PixelNear(At(100, 100), RED_PIXEL)) << "an opaque texel covers" << At(100, 100);
    // The helper's coordinates start at 0 and cannot single out the lower right texel, so the
    // vertices are written out here. They are drawn in the textured format that the helper left
    // selected.
    const TexturedVertex aLowerRight[4] = {{200, 200, 0, 1, 0xFFFFFFFF, 0.5f, 0.5f},
                                           {210, 200, 0, 1, 0xFFFFFFFF, 1, 0.5f},
                                           {210, 210, 0, 1, 0xFFFFFFFF, 1, 1},
                                           {200, 210, 0, 1, 0xFFFFFFFF, 0.5f, 1}};
    ASSERT_EQ(RESULT_OK, m_pDevice->DrawVerticesUP(Primitive::TRIANGLE_FAN, 4, aLowerRight, sizeof(TexturedVertex)));
    EXPECT_TRUE(PixelNear(At(205, 205), {128, 128, 128, 191})) << At(205, 205);
    m_pDevice->SetTexture(0, 0);
    m_pDevice->Textures().Release(hTexture);
}

TEST_F(DeviceDraw, WithoutTextureOrCoordinatesTheDiffuseAloneColours)
{
    uint32_t hTexture = CreateQuarteredTexture();
    // The texture stays bound through both draws below. The first ignores it because its vertices
    // carry no coordinates, the second because the handle has been released by then.
    ASSERT_EQ(RESULT_OK, m_pDevice->SetTexture(0, hTexture));
    ASSERT_EQ(RESULT_OK, DrawScreenRectangle(100, 100, 110, 110, GREEN)) << "a format without texture coordinates";
    EXPECT_TRUE(PixelNear(At(100, 100), GREEN_PIXEL)) << At(100, 100);

    // The release comes while the texture is still bound. The next draw must still succeed and
    // show plain blue, the diffuse colour, instead of being refused.
    ASSERT_EQ(RESULT_OK, m_pDevice->Textures().Release(hTexture));
    ASSERT_EQ(RESULT_OK, DrawTexturedSquare(200, 100, 4, 0xFF0000FF)) << "a released texture";
    EXPECT_TRUE(PixelNear(At(200, 100), {0, 0, 255, 255})) << At(200, 100);
    m_pDevice->SetTexture(0, 0);
}

TEST_F(DeviceDraw, WireframeFillDrawsOnlyTheEdges)
{
    ASSERT_EQ(RESULT_OK, m_pDevice->SetRenderState(RenderState::FILL_MODE, FILL_WIREFRAME));
    ASSERT_EQ(RESULT_OK, DrawScreenRectangle(100, 100, 300, 300, RED));
    // The fan's two triangles share the diagonal from (100, 100) to (300, 300), which is drawn as
    // an edge too. This probe keeps 50 pixels away from it, where the rectangle's middle at (200,
    // 200) would lie right on it.
    EXPECT_TRUE(PixelNear(At(200, 250), BLACK_PIXEL));
    bool bEdge = false;
    // The left edge is at column 100, but the exact column a line falls on may differ a little, so
    // red anywhere from 97 to 103 counts.
    for (uint32_t nX = 97; nX <= 103; ++nX)
        bEdge = bEdge || PixelNear(At(nX, 200), RED_PIXEL);
    EXPECT_TRUE(bEdge);
}

TEST_F(DeviceDraw, WorldViewAndProjectionTransformInThatOrder)
{
    // World moves right by 0.5, view scales x by 0.5, projection moves down by 0.5: the
    // centre triangle's middle lands at x 0.25, y -0.5 of the screen.
    DeviceMatrix world = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.5f, 0, 0, 1}}};
    // Vectors are rows multiplied from the left, so a move sits in the matrix's last row. The
    // order shows in x: world then view gives (0 + 0.5) * 0.5 = 0.25, while view then world would
    // give 0.5, column 540, and leave the probe at (450, 360) black.
    DeviceMatrix view = {{{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    DeviceMatrix projection = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, -0.5f, 0, 1}}};
    ASSERT_EQ(RESULT_OK, m_pDevice->SetTransform(Transform::WORLD, world));
    ASSERT_EQ(RESULT_OK, m_pDevice->SetTransform(Transform::VIEW, view));
    ASSERT_EQ(RESULT_OK, m_pDevice->SetTransform(Transform::PROJECTION, projection));
    // Zeroed first, so the 0.5 checked below can only come from the device.
    DeviceMatrix readBack{};
    ASSERT_EQ(RESULT_OK, m_pDevice->GetTransform(Transform::WORLD, readBack));
    EXPECT_EQ(0.5f, readBack.m[3][0]);

    ASSERT_EQ(RESULT_OK, DrawCentreTriangle(RED));
    // x 0.25 -> column 450; y -0.5 -> row 360.
    EXPECT_TRUE(PixelNear(At(450, 360), RED_PIXEL)) << At(450, 360);
    EXPECT_TRUE(PixelNear(At(360, 240), BLACK_PIXEL));
}

TEST_F(DeviceDraw, IndexedDrawsReadTheIndicesGiven)
{
    const ScreenVertex aVertices[4] = {{0, 0, 0, 1, GREEN}, {720, 0, 0, 1, GREEN},
                                       {720, 480, 0, 1, GREEN}, {0, 480, 0, 1, GREEN}};
    // Only the lower right half of the screen.
    const uint16_t aIndices[3] = {1, 2, 3};
    m_pDevice->SetVertexShader(SCREEN_VERTEX_FORMAT);
    // Indices 1, 2, 3 join the upper right, lower right and lower left corners. Vertex 0 is not
    // used, so the upper left half stays black until the second draw.
    ASSERT_EQ(RESULT_OK, m_pDevice->DrawIndexedVerticesUP(Primitive::TRIANGLE_LIST, 3, aIndices, aVertices,
                                                          sizeof(ScreenVertex)));
    EXPECT_TRUE(PixelNear(At(600, 400), GREEN_PIXEL));
    EXPECT_TRUE(PixelNear(At(100, 50), BLACK_PIXEL));

    uint32_t hBuffer = INVALID_HANDLE;
    ASSERT_EQ(RESULT_OK, m_pDevice->Buffers().Create(sizeof(aVertices), USAGE_WRITE_ONLY, SCREEN_VERTEX_FORMAT, hBuffer));
    void* pData = nullptr;
    m_pDevice->Buffers().Lock(hBuffer, 0, 0, 0, pData);
    std::memcpy(pData, aVertices, sizeof(aVertices));
    m_pDevice->Buffers().Unlock(hBuffer);
    m_pDevice->SetStreamSource(0, hBuffer, sizeof(ScreenVertex));
    const uint16_t aUpperLeft[3] = {0, 1, 3};
    // Here the vertices come from the stream source and only the indices from memory. Indices 0,
    // 1, 3 fill the half the first draw left black.
    ASSERT_EQ(RESULT_OK, m_pDevice->DrawIndexedVertices(Primitive::TRIANGLE_LIST, 3, aUpperLeft));
    EXPECT_TRUE(PixelNear(At(100, 50), GREEN_PIXEL));
    m_pDevice->Buffers().Release(hBuffer);
}

TEST_F(DeviceDraw, NoOverwriteLockAtAnOffsetUpdatesOnlyThatRange)
{
    uint32_t hBuffer = INVALID_HANDLE;
    ASSERT_EQ(RESULT_OK, m_pDevice->Buffers().Create(8 * sizeof(ScreenVertex), USAGE_WRITE_ONLY | USAGE_DYNAMIC,
                                                     SCREEN_VERTEX_FORMAT, hBuffer));
    const ScreenVertex aLeft[4] = {{0, 0, 0, 1, RED}, {100, 0, 0, 1, RED}, {100, 480, 0, 1, RED}, {0, 480, 0, 1, RED}};
    const ScreenVertex aRight[4] = {
        {620, 0, 0, 1, GREEN}, {720, 0, 0, 1, GREEN}, {720, 480, 0, 1, GREEN}, {620, 480, 0, 1, GREEN}};
    void* pData = nullptr;
    ASSERT_EQ(RESULT_OK, m_pDevice->Buffers().Lock(hBuffer, 0, sizeof(aLeft), 0, pData));
    std::memcpy(pData, aLeft, sizeof(aLeft));
    m_pDevice->Buffers().Unlock(hBuffer);
    // A ScreenVertex is 20 bytes, so this lock starts at byte 80, right behind the four red
    // vertices. They have to survive it, because neither half has been drawn yet.
    ASSERT_EQ(RESULT_OK, m_pDevice->Buffers().Lock(hBuffer, sizeof(aLeft), sizeof(aRight), LOCK_NO_OVERWRITE, pData));
    std::memcpy(pData, aRight, sizeof(aRight));
    m_pDevice->Buffers().Unlock(hBuffer);

    m_pDevice->SetStreamSource(0, hBuffer, sizeof(ScreenVertex));
    m_pDevice->SetVertexShader(SCREEN_VERTEX_FORMAT);
    ASSERT_EQ(RESULT_OK, m_pDevice->DrawVertices(Primitive::TRIANGLE_FAN, 0, 4));
    // Starting at vertex 4 reads the second half of the buffer. The two fans are separate draws,
    // so nothing joins the red strip to the green one and the middle stays black.
    ASSERT_EQ(RESULT_OK, m_pDevice->DrawVertices(Primitive::TRIANGLE_FAN, 4, 4));
    EXPECT_TRUE(PixelNear(At(50, 240), RED_PIXEL));
    EXPECT_TRUE(PixelNear(At(670, 240), GREEN_PIXEL));
    EXPECT_TRUE(PixelNear(At(360, 240), BLACK_PIXEL));
    m_pDevice->Buffers().Release(hBuffer);
}

TEST_F(DeviceDraw, RefusedDrawsLeaveTheBackBufferAlone)
{
    uint32_t hBuffer = INVALID_HANDLE;
    ASSERT_EQ(RESULT_OK, m_pDevice->Buffers().Create(3 * sizeof(ColorVertex), 0, COLOR_VERTEX_FORMAT, hBuffer));
    const ColorVertex aVertices[3] = {{-1, -1, 0.5f, RED}, {0, 1, 0.5f, RED}, {1, -1, 0.5f, RED}};
    // Index 3 is one past the last of the buffer's three vertices, and a single bad index must
    // refuse the whole draw.
    const uint16_t aBadIndices[3] = {0, 1, 3};

    m_pDevice->SetVertexShader(COLOR_VERTEX_FORMAT);
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->DrawVertices(Primitive::TRIANGLE_LIST, 0, 3)) << "no stream source";
    // With a stream source set, the refusals that follow can no longer be put down to a missing
    // one. First vertex 1 plus three vertices would need four, and the buffer holds three.
    m_pDevice->SetStreamSource(0, hBuffer, sizeof(ColorVertex));
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->DrawVertices(Primitive::TRIANGLE_LIST, 1, 3)) << "past the end";
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->DrawIndexedVertices(Primitive::TRIANGLE_LIST, 3, aBadIndices));
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->DrawVertices(3, 0, 3)) << "unknown primitive";
    // A ColorVertex takes 16 bytes, three floats and a colour, so a stride of 12 would make
    // neighbouring vertices overlap.
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->DrawVerticesUP(Primitive::TRIANGLE_LIST, 3, aVertices, 12))
        << "stride shorter than the vertex";
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->DrawVerticesUP(Primitive::TRIANGLE_LIST, 3, nullptr, 16));
    m_pDevice->SetVertexShader(0);
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->DrawVerticesUP(Primitive::TRIANGLE_LIST, 3, aVertices, 16))
        << "a format without a position";
    // The triangle in aVertices reaches the screen's edges and covers its centre, so a draw from
    // it that got through would show red here.
    EXPECT_TRUE(PixelNear(At(360, 240), BLACK_PIXEL));
    m_pDevice->Buffers().Release(hBuffer);
}

} // namespace
