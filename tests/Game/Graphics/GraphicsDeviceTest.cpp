/*
 * Drives the graphics layer's state, buffer, shader and draw calls on an open device and checks
 * what comes out the other end: back buffer pixels, values read from the device, or captured
 * assertions. The drawing tests share four green corners that cover the screen, and pick a pixel
 * in each half to tell which triangle was drawn. A buffer goes through create, lock, fill, unlock,
 * bind, draw and destroy, and destroying or deleting rewrites the caller's handle. Where a call
 * should be refused, an ExpectAssertions in scope collects the report so that it can be counted or
 * matched.
 */
#include "Game/Graphics/Graphics.h"

#include "Game/Graphics/OpenGraphics.h"
#include "Platform/ShaderAssembler/ShaderAssembler.h"
#include "Support/AssertionCapture.h"
#include "Support/TestDisplay.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using TestSupport::ExpectAssertions;
using TestSupport::Pixel;

// Five four-byte members, 20 bytes without padding. Their order must stay in step with
// SCREEN_VERTEX_FORMAT, and sizeof serves both as the stride and as the unit of the lock offsets.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t nColor;
};
constexpr uint32_t SCREEN_VERTEX_FORMAT = 0x044;
// Packed with alpha in the high byte, then red, green and blue, whereas Pixel lists red, green,
// blue, alpha.
constexpr uint32_t GREEN = 0xFF00FF00;
constexpr Pixel GREEN_PIXEL{0, 255, 0, 255};
constexpr Pixel BLACK_PIXEL{0, 0, 0, 255};

// The whole screen as four corners: top left, top right, bottom right, bottom left.
constexpr ScreenVertex SCREEN_CORNERS[4] = {
    {0, 0, 0, 1, GREEN}, {720, 0, 0, 1, GREEN}, {720, 480, 0, 1, GREEN}, {0, 480, 0, 1, GREEN}};

class GraphicsDevice : public OpenGraphics {
protected:
    void SetUp() override
    {
        OpenGraphics::SetUp();
        // On opaque black, a pixel that no draw has reached cannot pass for a green one.
        GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    }

    // Copies the back buffer afresh at each call, so it sees the draws made so far without a
    // present.
    Pixel At(uint32_t nX, uint32_t nY)
    {
        std::vector<uint8_t> pixels = Platform::DisplayReadBackBuffer();
        return TestSupport::PixelAt(pixels, 720, nX, nY);
    }
};

TEST_F(GraphicsDevice, ClearsAndPresents)
{
    GraphicsClear(0xF0, 0xFF102030, 1.0f, 0);
    EXPECT_TRUE(TestSupport::PixelNear(At(700, 10), {0x10, 0x20, 0x30, 0xFF}));
    GraphicsPresent();
}

TEST_F(GraphicsDevice, RenderStatesGoThroughTheCacheToTheDevice)
{
    GraphicsSetRenderState(139, 0x1B01);
    GraphicsSetRenderState(147, 0x900);
    EXPECT_EQ(0x1B01u, GraphicsGetRenderState(139));
    EXPECT_EQ(0x900u, GraphicsGetRenderState(147));
    uint32_t nOnDevice = 0;
    // Setting a state changes only the cached copy, which the layer's getter answers from. The
    // device keeps its earlier value until the flush.
    GraphicsGetDevice()->GetRenderState(139, nOnDevice);
    EXPECT_EQ(0x1B02u, nOnDevice) << "not flushed yet";
    GraphicsFlushRenderStates();
    GraphicsGetDevice()->GetRenderState(139, nOnDevice);
    EXPECT_EQ(0x1B01u, nOnDevice);
}

TEST_F(GraphicsDevice, VertexBufferDrawsAndDestroyLeavesTheInvalidHandle)
{
    uint32_t hVB = GraphicsCreateVertexBuffer(sizeof(SCREEN_CORNERS), SCREEN_VERTEX_FORMAT, 1);
    ASSERT_TRUE(IS_VALID_HANDLE(hVB));
    // The buffer is filled in two locks: 20 bytes at offset 0 for the first corner, then 60 bytes
    // at offset 20 for the other three, 80 in all.
    auto* pData = static_cast<uint8_t*>(GraphicsLockVertexBuffer(hVB, 0, sizeof(ScreenVertex)));
    ASSERT_NE(nullptr, pData);
    std::memcpy(pData, SCREEN_CORNERS, sizeof(ScreenVertex));
    GraphicsUnlockVertexBuffer(hVB);
    // A dynamic buffer locked past its start: the address is that of the byte at the offset.
    pData = static_cast<uint8_t*>(GraphicsLockVertexBuffer(hVB, sizeof(ScreenVertex), 3 * sizeof(ScreenVertex)));
    ASSERT_NE(nullptr, pData);
    std::memcpy(pData, SCREEN_CORNERS + 1, 3 * sizeof(ScreenVertex));
    GraphicsUnlockVertexBuffer(hVB);

    GraphicsSetStreamSource(hVB, 0, sizeof(ScreenVertex));
    GraphicsSetVertexShader(SCREEN_VERTEX_FORMAT);
    GraphicsFlushRenderStates();
    GraphicsDrawVertices(7, 0, 4);
    EXPECT_TRUE(TestSupport::PixelNear(At(360, 240), GREEN_PIXEL));

    GraphicsDestroyVertexBuffer(hVB);
    EXPECT_EQ(INVALID_HANDLE, hVB);
    ExpectAssertions assertions;
    // The first destroy wrote INVALID_HANDLE into the variable, so a second one asserts and leaves
    // it as it is.
    GraphicsDestroyVertexBuffer(hVB);
    EXPECT_TRUE(assertions.Saw("IS_VALID_HANDLE(hVB)"));
    EXPECT_EQ(INVALID_HANDLE, hVB);
}

TEST_F(GraphicsDevice, RefusedVertexBuffersAreReportedAndInvalid)
{
    ExpectAssertions assertions;
    EXPECT_EQ(INVALID_HANDLE, GraphicsCreateVertexBuffer(0, SCREEN_VERTEX_FORMAT, 0));
    EXPECT_EQ(INVALID_HANDLE, GraphicsCreateVertexBuffer(0xFFFFFFFF, SCREEN_VERTEX_FORMAT, 0));
    uint32_t hVB = GraphicsCreateVertexBuffer(64, SCREEN_VERTEX_FORMAT, 0);
    // Bytes 60 to 67 would run past the 64 of the buffer. With the two refused sizes above and the
    // invalid handle below, that makes the four assertions counted.
    EXPECT_EQ(nullptr, GraphicsLockVertexBuffer(hVB, 60, 8));
    EXPECT_EQ(nullptr, GraphicsLockVertexBuffer(INVALID_HANDLE, 0, 0));
    ASSERT_EQ(4u, assertions.Count());
    for (const TestSupport::CapturedAssertion& assertion : assertions.Captured())
        EXPECT_EQ("SUCCEEDED(hr)", assertion.sExpression);
    GraphicsDestroyVertexBuffer(hVB);
}

TEST_F(GraphicsDevice, IndexedDrawsStartTwoBytesPerIndexIntoTheCurrentMemory)
{
    // The size is a count of indices, while locks take bytes: 6 indices of two bytes make the 12
    // locked below.
    uint32_t hIB = GraphicsCreateIndexBuffer(6);
    ASSERT_TRUE(IS_VALID_HANDLE(hIB));
    auto* pIndices = static_cast<uint16_t*>(GraphicsLockIndexBuffer(hIB, 0, 12));
    ASSERT_NE(nullptr, pIndices);
    // The upper left half, then the lower right half.
    const uint16_t aIndices[6] = {0, 1, 3, 1, 2, 3};
    std::memcpy(pIndices, aIndices, sizeof(aIndices));
    // Locked again while the first lock is held, the buffer gives the same memory, 6 bytes further
    // on.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(pIndices) + 6, GraphicsLockIndexBuffer(hIB, 6, 6));
    GraphicsUnlockIndexBuffer(hIB);

    uint32_t hVB = GraphicsCreateVertexBuffer(sizeof(SCREEN_CORNERS), SCREEN_VERTEX_FORMAT, 0);
    // An offset and length of zero lock the whole buffer.
    std::memcpy(GraphicsLockVertexBuffer(hVB, 0, 0), SCREEN_CORNERS, sizeof(SCREEN_CORNERS));
    GraphicsUnlockVertexBuffer(hVB);
    GraphicsSetStreamSource(hVB, 0, sizeof(ScreenVertex));
    GraphicsSetVertexShader(SCREEN_VERTEX_FORMAT);
    GraphicsSetIndices(hIB);
    // Start index 3 lies 3 * 2 = 6 bytes into the index memory, so the draw reads 1, 2, 3: the
    // lower right half turns green and the upper left stays black.
    GraphicsDrawIndexedVertices(5, 3, 3);
    EXPECT_TRUE(TestSupport::PixelNear(At(650, 430), GREEN_PIXEL));
    EXPECT_TRUE(TestSupport::PixelNear(At(70, 50), BLACK_PIXEL));

    {
        ExpectAssertions assertions;
        // Indices 4 to 6 pass the last one, 5, and the lock after it would end at byte 14 of 12.
        // Each is refused with one assertion.
        GraphicsDrawIndexedVertices(5, 4, 3);
        EXPECT_EQ(nullptr, GraphicsLockIndexBuffer(hIB, 10, 4));
        EXPECT_EQ(2u, assertions.Count()) << assertions.Expressions();
    }
    GraphicsDestroyIndexBuffer(hIB);
    EXPECT_EQ(INVALID_HANDLE, hIB);
    {
        ExpectAssertions assertions;
        GraphicsDrawIndexedVertices(5, 0, 3);
        EXPECT_EQ(1u, assertions.Count()) << "the current memory is gone";
    }
    // Indices 0, 1, 3 would have covered this pixel, so black shows that the refused draw left the
    // picture alone.
    EXPECT_TRUE(TestSupport::PixelNear(At(70, 50), BLACK_PIXEL));
    GraphicsDestroyVertexBuffer(hVB);
}

TEST_F(GraphicsDevice, UserPointerDrawsSkipTheUnusedWord)
{
    const uint16_t aIndices[3] = {0, 1, 3};
    GraphicsSetVertexShader(SCREEN_VERTEX_FORMAT);
    // The fourth argument is ignored, so a senseless value must make no difference. Indices 0, 1,
    // 3 fill the upper left half only, and the draw of all four corners then fills the rest.
    GraphicsDrawIndexedVerticesUP(5, 3, aIndices, 0xDEADBEEF, SCREEN_CORNERS, sizeof(ScreenVertex));
    EXPECT_TRUE(TestSupport::PixelNear(At(70, 50), GREEN_PIXEL));
    EXPECT_TRUE(TestSupport::PixelNear(At(650, 430), BLACK_PIXEL));
    GraphicsDrawVerticesUP(7, 4, SCREEN_CORNERS, sizeof(ScreenVertex));
    EXPECT_TRUE(TestSupport::PixelNear(At(650, 430), GREEN_PIXEL));
}

TEST_F(GraphicsDevice, TransformsReadBack)
{
    // The scales differ and the translation sits in the last row, so a transposed or partly copied
    // matrix would fail the byte comparison.
    Platform::DeviceMatrix world = {{{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {5, 6, 7, 1}}};
    GraphicsSetTransform(6, &world);
    Platform::DeviceMatrix readBack{};
    GraphicsGetTransform(6, &readBack);
    EXPECT_EQ(0, std::memcmp(&world, &readBack, sizeof(world)));
    // readBack still holds the world matrix, with 2 in this place, so reading 1 proves that the
    // other slot was fetched and was not touched by the set.
    GraphicsGetTransform(0, &readBack);
    EXPECT_EQ(1.0f, readBack.m[0][0]) << "view is still the identity";
}

// The last word ends the declaration. The shader test also passes forty words without it, which
// are refused.
constexpr uint32_t DECLARATION[] = {0x20000000, 0x40320000, 0x40220007, 0xFFFFFFFF};
// Assembled "vs.1.1 / mov oPos, v0" and "ps.1.1 / mov r0, v0".
std::vector<uint32_t> Assemble(const char* pText)
{
    std::vector<uint32_t> code;
    std::string sError;
    // A fatal ASSERT_TRUE cannot be used in a function that returns a value, so a failure is
    // recorded with the assembler's message and the code is returned regardless.
    EXPECT_TRUE(Platform::AssembleShader("test", pText, 1, code, sError)) << sError;
    return code;
}

TEST_F(GraphicsDevice, ShadersDeleteToZeroAndRefusedOnesAreInvalid)
{
    const std::vector<uint32_t> vertexCode = Assemble("vs.1.1\nmov oPos, v0");
    const std::vector<uint32_t> pixelCode = Assemble("ps.1.1\nmov r0, v0");
    uint32_t hVS = GraphicsCreateVertexShader(vertexCode.data(), DECLARATION);
    uint32_t hPS = GraphicsCreatePixelShader(pixelCode.data());
    ASSERT_TRUE(IS_VALID_HANDLE(hVS));
    ASSERT_TRUE(IS_VALID_HANDLE(hPS));
    EXPECT_NE(0u, hVS);
    GraphicsSetVertexShader(hVS);
    GraphicsSetPixelShader(hPS);
    EXPECT_EQ(hVS, GraphicsGetDevice()->GetVertexShader());
    EXPECT_EQ(hPS, GraphicsGetDevice()->GetPixelShader());
    // Both shaders are replaced as the current ones before they are deleted, so the device is not
    // left with a deleted handle selected.
    GraphicsSetVertexShader(SCREEN_VERTEX_FORMAT);
    GraphicsSetPixelShader(0);
    GraphicsDeleteVertexShader(hVS);
    GraphicsDeletePixelShader(hPS);
    // Deleted shaders read zero, unlike destroyed buffers, which read INVALID_HANDLE. Deleting a
    // zero handle again leaves it zero.
    EXPECT_EQ(0u, hVS);
    EXPECT_EQ(0u, hPS);
    GraphicsDeleteVertexShader(hVS);
    GraphicsDeletePixelShader(hPS);
    EXPECT_EQ(0u, hVS);

    const uint32_t aNoCode[] = {0};
    ExpectAssertions assertions;
    uint32_t hRefused = GraphicsCreateVertexShader(aNoCode, DECLARATION);
    EXPECT_EQ(INVALID_HANDLE, hRefused);
    EXPECT_EQ(INVALID_HANDLE, GraphicsCreatePixelShader(aNoCode));
    // The elements not listed are zero, so no end word occurs anywhere in the array. The vertex
    // code is valid here, which leaves the declaration as the reason for the refusal.
    const uint32_t aUnterminated[40] = {0x20000000};
    EXPECT_EQ(INVALID_HANDLE, GraphicsCreateVertexShader(vertexCode.data(), aUnterminated));
    EXPECT_EQ(3u, assertions.Count());
    EXPECT_TRUE(assertions.Saw("SUCCEEDED(hr)"));
    GraphicsDeleteVertexShader(hRefused);
    EXPECT_EQ(0u, hRefused) << "deleting a refused shader only clears the handle";
}

TEST_F(GraphicsDevice, VertexShaderConstantsCountFromMinus96)
{
    const float aRegisters[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The device register is the given number plus 96: -96 is register 0, and 94 with a count of 2
    // fills 190 and 191. Each register takes four floats, so 191 holds 5 to 8. Pixel shader
    // constants are not shifted.
    GraphicsSetVertexShaderConstant(-96, aRegisters, 1);
    GraphicsSetVertexShaderConstant(94, aRegisters, 2);
    GraphicsSetPixelShaderConstant(1, aRegisters + 4, 1);
    Platform::ShaderSlots& shaders = GraphicsGetDevice()->Shaders();
    EXPECT_EQ(1.0f, shaders.GetVertexShaderConstant(0)[0]);
    EXPECT_EQ(1.0f, shaders.GetVertexShaderConstant(190)[0]);
    EXPECT_EQ(8.0f, shaders.GetVertexShaderConstant(191)[3]);
    EXPECT_EQ(5.0f, shaders.GetPixelShaderConstant(1)[0]);
    // Outside the registers the device refuses and nothing changes.
    GraphicsSetVertexShaderConstant(-97, aRegisters + 4, 1);
    GraphicsSetVertexShaderConstant(95, aRegisters + 4, 2);
    // Number -97 would be register -1. Had it been clamped to 0, this would read 5.
    EXPECT_EQ(1.0f, shaders.GetVertexShaderConstant(0)[0]);
    EXPECT_EQ(5.0f, shaders.GetVertexShaderConstant(191)[0]);
}

} // namespace
