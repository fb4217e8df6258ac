/*
 * Checks the device's state tables, its vertex buffers, textures and shaders, and the refusals of
 * each, by result codes and values read back rather than by drawn pixels. Each test gets its own
 * device from the fixture and reaches buffers, textures and shaders through the stores the device
 * hands out. Refusals are judged twice where there is an output: by the result code, and by the
 * output being overwritten with an invalid, zero or null value. Shader code is assembled once,
 * during static initialisation, and shared by the shader tests.
 */
#include "Platform/Device/Device.h"

#include "Platform/Device/DeviceFixture.h"
#include "Platform/ShaderAssembler/ShaderAssembler.h"
#include "Platform/Textures/PixelFormats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;

class DeviceStates : public DeviceFixture {
protected:
    // The method may share its name with Platform's RenderState, because name lookup before ::
    // ignores functions, so RenderState::FILL_MODE still finds the constants.
    uint32_t RenderState(uint32_t nState)
    {
        uint32_t nValue = 0;
        // ASSERT macros need a function returning void, so a failed read is reported with EXPECT
        // and the helper still returns nValue.
        EXPECT_EQ(RESULT_OK, m_pDevice->GetRenderState(nState, nValue));
        return nValue;
    }
};

TEST_F(DeviceStates, StartWithTheDeviceDefaults)
{
    EXPECT_EQ(FILL_SOLID, RenderState(RenderState::FILL_MODE));
    EXPECT_EQ(CULL_CCW, RenderState(RenderState::CULL_MODE));
    EXPECT_EQ(1u, RenderState(RenderState::Z_ENABLE));
    EXPECT_EQ(1u, RenderState(RenderState::Z_WRITE_ENABLE));
    EXPECT_EQ(CMP_LESS_EQUAL, RenderState(RenderState::Z_FUNC));
    EXPECT_EQ(0u, RenderState(RenderState::ALPHA_BLEND_ENABLE));
    // Handle 0 means that no shader is set.
    EXPECT_EQ(0u, m_pDevice->GetVertexShader());
    EXPECT_EQ(0u, m_pDevice->GetPixelShader());
}

TEST_F(DeviceStates, RenderStatesTakeOnlyValuesTheyCanMean)
{
    struct StateCase {
        uint32_t nState;
        uint32_t nValue;
        bool bAccepted;
    };
    // All rows run on one device, so an accepted value stays for the rows after it. The numbered
    // states 21, 103 and 255 are expected to keep the number they are given.
    const StateCase aCases[] = {
        {RenderState::FILL_MODE, FILL_WIREFRAME, true},
        {RenderState::FILL_MODE, FILL_SOLID, true},
        {RenderState::FILL_MODE, 3, false},
        {RenderState::CULL_MODE, CULL_CW, true},
        {RenderState::CULL_MODE, 2, false},
        {RenderState::Z_FUNC, 0x202, true},
        {RenderState::Z_FUNC, 0x208, false},
        {RenderState::SRC_BLEND, 0x302, true},
        {RenderState::DEST_BLEND, 0x303, true},
        {RenderState::DEST_BLEND, 0x309, false},
        {RenderState::BLEND_OP, 0x8006, true},
        {RenderState::BLEND_OP, 0x8005, false},
        {21, 0, true},
        {103, 12345, true},
        {255, 7, true},
    };
    for (const StateCase& test : aCases) {
        SCOPED_TRACE(testing::Message() << "state " << test.nState << " value 0x" << std::hex << test.nValue);
        // Read before the write, because a refused value must leave the old one in place. The row
        // with fill mode 3 follows one that set FILL_SOLID, so FILL_SOLID has to come back.
        uint32_t nBefore = RenderState(test.nState);
        uint32_t nResult = m_pDevice->SetRenderState(test.nState, test.nValue);
        EXPECT_EQ(test.bAccepted ? RESULT_OK : RESULT_INVALID_ARGUMENT, nResult);
        EXPECT_EQ(test.bAccepted ? test.nValue : nBefore, RenderState(test.nState));
    }
}

TEST_F(DeviceStates, NumbersOutsideTheTablesAreRefused)
{
    // Starts at 99 so that the zero expected below can only come from GetRenderState, which clears
    // its output even when it refuses the state.
    uint32_t nValue = 99;
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->SetRenderState(RenderState::COUNT, 0));
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->GetRenderState(RenderState::COUNT, nValue));
    EXPECT_EQ(0u, nValue);
    // Stage and state number are put out of range one at a time, so each bound is tested with the
    // other argument valid.
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->SetTextureStageState(TEXTURE_STAGE_COUNT, 0, 1));
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->SetTextureStageState(0, TEXTURE_STAGE_STATE_COUNT, 1));
    DeviceMatrix matrix{};
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->SetTransform(Transform::COUNT, matrix));
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->GetTransform(Transform::COUNT, matrix));
}

TEST_F(DeviceStates, TextureStageStatesAndTransformsReadBack)
{
    ASSERT_EQ(RESULT_OK, m_pDevice->SetTextureStageState(3, 6, 0x3F000000));
    uint32_t nValue = 0;
    ASSERT_EQ(RESULT_OK, m_pDevice->GetTextureStageState(3, 6, nValue));
    EXPECT_EQ(0x3F000000u, nValue);
    // The same state of the neighbouring stage must still be zero, which shows that stages don't
    // share storage.
    ASSERT_EQ(RESULT_OK, m_pDevice->GetTextureStageState(2, 6, nValue));
    EXPECT_EQ(0u, nValue);

    DeviceMatrix matrix{};
    ASSERT_EQ(RESULT_OK, m_pDevice->GetTransform(Transform::PROJECTION, matrix));
    // The local matrix starts as all zeros, so the 1 on the diagonal must have been written by
    // GetTransform.
    EXPECT_EQ(1.0f, matrix.m[2][2]) << "transforms start as identity";
    EXPECT_EQ(0.0f, matrix.m[3][2]);
}

TEST_F(DeviceStates, VertexBufferHandlesAndTheirRefusals)
{
    VertexBuffers& buffers = m_pDevice->Buffers();
    uint32_t hFirst = INVALID_HANDLE;
    uint32_t hSecond = INVALID_HANDLE;
    ASSERT_EQ(RESULT_OK, buffers.Create(64, USAGE_WRITE_ONLY, 0x042, hFirst));
    ASSERT_EQ(RESULT_OK, buffers.Create(64, USAGE_WRITE_ONLY | USAGE_DYNAMIC, 0x042, hSecond));
    EXPECT_NE(hFirst, hSecond);
    EXPECT_EQ(1u, hFirst & 1) << "buffer handles are odd";

    // Begins at 0, not INVALID_HANDLE, so that the check shows Create writing the output on
    // refusal. It is reset before the second attempt for the same reason.
    uint32_t hRefused = 0;
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, buffers.Create(0, 0, 0x042, hRefused));
    EXPECT_EQ(INVALID_HANDLE, hRefused);
    hRefused = 0;
    // Too large a size has its own result: one byte over MAX_SIZE is out of memory, while size 0
    // is an invalid argument.
    EXPECT_EQ(RESULT_OUT_OF_MEMORY, buffers.Create(VertexBuffers::MAX_SIZE + 1, 0, 0x042, hRefused));
    EXPECT_EQ(INVALID_HANDLE, hRefused);

    void* pData = nullptr;
    // The last four bytes of the buffer: 60 + 4 = 64 ends exactly at its size and is accepted.
    EXPECT_EQ(RESULT_OK, buffers.Lock(hFirst, 60, 4, 0, pData));
    EXPECT_NE(nullptr, pData);
    EXPECT_EQ(RESULT_OK, buffers.Unlock(hFirst));
    struct LockCase {
        uint32_t nOffset, nSize;
    };
    // The ranges miss the 64 bytes in different ways: 60 + 8 ends at 68, offset 64 is past the
    // last byte even with size 0, and size 65 is one too many. 0xFFFFFFF0 + 0x20 wraps to 0x10 in
    // 32 bits, so a bounds check on the plain sum would let it through.
    const LockCase aOutside[] = {{60, 8}, {64, 0}, {0, 65}, {0xFFFFFFF0u, 0x20}};
    for (const LockCase& test : aOutside) {
        SCOPED_TRACE(testing::Message() << test.nOffset << " + " << test.nSize);
        // Any non-null address will do here; it lets the null check below prove that a refused
        // Lock clears the pointer.
        pData = &hFirst;
        EXPECT_EQ(RESULT_INVALID_ARGUMENT, buffers.Lock(hFirst, test.nOffset, test.nSize, 0, pData));
        EXPECT_EQ(nullptr, pData);
    }
    // The buffer was unlocked before the loop, so this also shows that the refused locks did not
    // leave it locked.
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, buffers.Unlock(hFirst)) << "not locked";
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, buffers.Lock(INVALID_HANDLE, 0, 0, 0, pData));
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->SetStreamSource(0, INVALID_HANDLE, 16));
    // The buffer is valid here, so the refusal is due to stream number 1.
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->SetStreamSource(1, hFirst, 16));

    EXPECT_EQ(RESULT_OK, buffers.Release(hFirst));
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, buffers.Release(hFirst)) << "released twice";
    EXPECT_EQ(RESULT_OK, buffers.Release(hSecond));
    EXPECT_EQ(0u, buffers.Count());
}

TEST_F(DeviceStates, TextureHandlesStagesAndTheirRefusals)
{
    TextureStore& textures = m_pDevice->Textures();
    uint32_t hTexture = INVALID_HANDLE;
    ASSERT_EQ(RESULT_OK, textures.Create(16, 8, hTexture));
    EXPECT_EQ(1u, hTexture & 1) << "texture handles are odd";
    void* pData = nullptr;
    uint32_t nPitch = 0;
    ASSERT_EQ(RESULT_OK, textures.Lock(hTexture, pData, nPitch));
    // 16 texels of 4 bytes make 64, so rows follow each other without a gap and the next line can
    // index the last texel, 127, directly.
    EXPECT_EQ(64u, nPitch);
    EXPECT_EQ(0u, static_cast<const uint32_t*>(pData)[16 * 8 - 1]) << "a new texture is transparent black";
    EXPECT_EQ(RESULT_OK, textures.Unlock(hTexture));
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, textures.Unlock(hTexture)) << "not locked";

    struct SizeCase {
        uint32_t nWidth, nHeight;
    };
    const SizeCase aRefusedSizes[] = {{0, 8}, {8, 0}, {MAX_TEXTURE_SIZE + 1, 1}, {1, 0xFFFFFFFF}};
    for (const SizeCase& test : aRefusedSizes) {
        SCOPED_TRACE(testing::Message() << test.nWidth << " x " << test.nHeight);
        uint32_t hRefused = 0;
        EXPECT_EQ(RESULT_INVALID_ARGUMENT, textures.Create(test.nWidth, test.nHeight, hRefused));
        EXPECT_EQ(INVALID_HANDLE, hRefused);
    }

    uint32_t hSet = 99;
    ASSERT_EQ(RESULT_OK, m_pDevice->GetTexture(0, hSet));
    EXPECT_EQ(0u, hSet) << "stages start untextured";
    ASSERT_EQ(RESULT_OK, m_pDevice->SetTexture(3, hTexture));
    ASSERT_EQ(RESULT_OK, m_pDevice->GetTexture(3, hSet));
    EXPECT_EQ(hTexture, hSet);
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->SetTexture(TEXTURE_STAGE_COUNT, hTexture));
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->GetTexture(TEXTURE_STAGE_COUNT, hSet));
    // Adding 2 keeps the handle odd, so it has the form of a texture handle but belongs to no
    // texture; this test creates just one.
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->SetTexture(0, hTexture + 2)) << "unknown texture";
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, textures.Lock(hTexture + 2, pData, nPitch));
    // pData still held the address from the successful lock, so null here means the refused Lock
    // cleared it.
    EXPECT_EQ(nullptr, pData);

    // The texture is still set on stage 3. Release succeeds all the same and the store's count
    // drops to zero.
    EXPECT_EQ(RESULT_OK, textures.Release(hTexture));
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, textures.Release(hTexture)) << "released twice";
    EXPECT_EQ(0u, textures.Count());
}

// The declaration of the shader effects' vertex format 0xE112.
constexpr uint32_t EFFECT_DECLARATION[] = {0x20000000, 0x40320000, 0x40160003, 0x40220007,
                                           0x4016000B, 0x4016000C, 0xFFFFFFFF};
// Assembled code of a vertex shader and a pixel shader.
std::vector<uint32_t> Assemble(const char* pText)
{
    // Runs before main for the constants below, so a failed assembly is reported outside any test.
    std::vector<uint32_t> code;
    std::string sError;
    EXPECT_TRUE(AssembleShader("test", pText, 1, code, sError)) << sError;
    return code;
}
// The order of these definitions matters: objects in one source file are initialised from top to
// bottom, and SHADER_CODE points into VERTEX_CODE's storage.
const std::vector<uint32_t> VERTEX_CODE = Assemble("vs.1.1\nmov oPos, v0\nmov oT0, v7");
const std::vector<uint32_t> PIXEL_CODE = Assemble("ps.1.1\nmov r0, v0");
const uint32_t* const SHADER_CODE = VERTEX_CODE.data();

TEST_F(DeviceStates, ShadersGetOddHandlesAndKeepTheirLayout)
{
    ShaderSlots& shaders = m_pDevice->Shaders();
    uint32_t hVertexShader = 0;
    ASSERT_EQ(RESULT_OK, shaders.CreateVertexShader(EFFECT_DECLARATION, SHADER_CODE, hVertexShader));
    EXPECT_EQ(1u, hVertexShader & 1);
    const VertexShader* pShader = shaders.FindVertexShader(hVertexShader);
    ASSERT_NE(nullptr, pShader);
    // The assembled code starts with a word that counts the words after it; the stored shader
    // leaves that word out and is one shorter.
    EXPECT_EQ(VERTEX_CODE.size() - 1, pShader->code.size());
    // No vertex size is passed to CreateVertexShader, so the 32 bytes are worked out from the
    // declaration.
    EXPECT_EQ(32u, pShader->layout.nVertexSize);
    uint32_t hPixelShader = 0;
    ASSERT_EQ(RESULT_OK, shaders.CreatePixelShader(PIXEL_CODE.data(), hPixelShader));

    EXPECT_EQ(RESULT_OK, m_pDevice->SetVertexShader(hVertexShader));
    EXPECT_EQ(RESULT_OK, m_pDevice->SetPixelShader(hPixelShader));
    EXPECT_EQ(hPixelShader, m_pDevice->GetPixelShader());
    // SetVertexShader takes shader handles and vertex formats in one number. An odd one is looked
    // up as a handle and refused if unknown, and the shader set before stays; the even 0x144 below
    // is accepted as a format.
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->SetVertexShader(hVertexShader + 2)) << "unknown odd handle";
    EXPECT_EQ(hVertexShader, m_pDevice->GetVertexShader());
    EXPECT_EQ(RESULT_OK, m_pDevice->SetVertexShader(0x144)) << "a vertex format";
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->SetPixelShader(hPixelShader + 2));

    EXPECT_EQ(RESULT_OK, shaders.DeleteVertexShader(hVertexShader));
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, shaders.DeleteVertexShader(hVertexShader));
    // The pixel shader is still set on the device at this point, since the refused call above did
    // not replace it; deleting it is accepted.
    EXPECT_EQ(RESULT_OK, shaders.DeletePixelShader(hPixelShader));
}

TEST_F(DeviceStates, MalformedShadersAreRefusedWithTheInvalidHandle)
{
    // There is no closing 0xFFFFFFFF, so the span's length has to stop the parser.
    const uint32_t aNoEnd[] = {0x20000000, 0x40320000};
    const uint32_t aUnknownType[] = {0x20000000, 0x40550000, 0xFFFFFFFF};
    const uint32_t aRepeatedRegister[] = {0x40320000, 0x40220000, 0xFFFFFFFF};
    const uint32_t aSecondStream[] = {0x20000001, 0x40320000, 0xFFFFFFFF};
    const uint32_t aRegisterTooHigh[] = {0x40320010, 0xFFFFFFFF};
    const uint32_t aGarbage[] = {0x12345678, 0xFFFFFFFF};
    // Spans let arrays of different lengths share one table. They don't own the words, so the
    // arrays above must live as long as the loop.
    const std::span<const uint32_t> aDeclarations[] = {aNoEnd, aUnknownType, aRepeatedRegister,
                                                       aSecondStream, aRegisterTooHigh, aGarbage};
    ShaderSlots& shaders = m_pDevice->Shaders();
    for (size_t i = 0; i < std::size(aDeclarations); ++i) {
        SCOPED_TRACE(i);
        uint32_t hShader = 0;
        // The code is valid here and just the declaration is bad; the loop further down does the
        // reverse, so each refusal has one cause.
        EXPECT_EQ(RESULT_INVALID_ARGUMENT, shaders.CreateVertexShader(aDeclarations[i], SHADER_CODE, hShader));
        EXPECT_EQ(INVALID_HANDLE, hShader);
    }
    const uint32_t aEmptyCode[] = {0};
    // The leading count claims 0x7FFFFFFF words while the array holds one, so the count has to be
    // refused before the words are read.
    const uint32_t aHugeCode[] = {0x7FFFFFFF};
    // The cast gives the null entry the pointer type the two arrays decay to; a bare nullptr would
    // keep the list from having a single element type.
    for (const uint32_t* pCode : {static_cast<const uint32_t*>(nullptr), aEmptyCode, aHugeCode}) {
        uint32_t hShader = 0;
        EXPECT_EQ(RESULT_INVALID_ARGUMENT, shaders.CreateVertexShader(EFFECT_DECLARATION, pCode, hShader));
        EXPECT_EQ(INVALID_HANDLE, hShader);
        EXPECT_EQ(RESULT_INVALID_ARGUMENT, shaders.CreatePixelShader(pCode, hShader));
        EXPECT_EQ(INVALID_HANDLE, hShader);
    }
}

TEST_F(DeviceStates, ShaderConstantsStayInsideTheirRegisters)
{
    ShaderSlots& shaders = m_pDevice->Shaders();
    const float aFour[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Four registers of four floats end exactly at the last register, which receives 13 to 16; its
    // first component is therefore 13.
    ASSERT_EQ(RESULT_OK, shaders.SetVertexShaderConstant(VERTEX_SHADER_CONSTANT_COUNT - 4, aFour, 4));
    EXPECT_EQ(13.0f, shaders.GetVertexShaderConstant(VERTEX_SHADER_CONSTANT_COUNT - 1)[0]);
    // Starting one register later would end one past the table.
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, shaders.SetVertexShaderConstant(VERTEX_SHADER_CONSTANT_COUNT - 3, aFour, 4));
    // 0xFFFFFFFF + 1 wraps to 0 in 32 bits, so a check on the plain sum would accept this start.
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, shaders.SetVertexShaderConstant(0xFFFFFFFF, aFour, 1));
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, shaders.SetVertexShaderConstant(0, nullptr, 1));
    ASSERT_EQ(RESULT_OK, shaders.SetPixelShaderConstant(1, aFour, 1));
    EXPECT_EQ(4.0f, shaders.GetPixelShaderConstant(1)[3]);
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, shaders.SetPixelShaderConstant(PIXEL_SHADER_CONSTANT_COUNT, aFour, 1));
}

TEST_F(DeviceStates, CodeOfTheWrongKindOrNoAssemblyIsRefused)
{
    ShaderSlots& shaders = m_pDevice->Shaders();
    uint32_t hShader = 0;
    // Both codes are well formed and accepted by their own create call, so it is the kind of
    // shader that is refused.
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, shaders.CreateVertexShader(EFFECT_DECLARATION, PIXEL_CODE.data(), hShader));
    EXPECT_EQ(INVALID_HANDLE, hShader);
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, shaders.CreatePixelShader(VERTEX_CODE.data(), hShader));
    // The count of 2 matches the words that follow, so the refusal has to come from the words
    // themselves.
    const uint32_t aGarbage[] = {2, 0x12345678, 0x9ABCDEF0};
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, shaders.CreateVertexShader(EFFECT_DECLARATION, aGarbage, hShader));
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, shaders.CreatePixelShader(aGarbage, hShader));
}

TEST_F(DeviceStates, APixelShaderDoesNotDrawBehindTheFixedFunctionPath)
{
    uint32_t hShader = 0;
    ASSERT_EQ(RESULT_OK, m_pDevice->Shaders().CreatePixelShader(PIXEL_CODE.data(), hShader));
    m_pDevice->SetPixelShader(hShader);
    // An even number is a vertex format, which selects the fixed-function path; with a pixel
    // shader set as well, the draw is reported as not implemented.
    m_pDevice->SetVertexShader(0x042);
    // Three vertices of 16 bytes need 48 bytes, which are these 12 floats.
    const float aVertices[12] = {};
    EXPECT_EQ(RESULT_NOT_IMPLEMENTED, m_pDevice->DrawVerticesUP(Primitive::TRIANGLE_LIST, 3, aVertices, 16));
    m_pDevice->SetPixelShader(0);
    m_pDevice->Shaders().DeletePixelShader(hShader);
}

} // namespace
