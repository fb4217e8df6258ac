// Each instruction of the assembler's set, drawn: one triangle over the whole screen through the
// translated shaders, and the pixel in the middle read back.
#include "Platform/Device/Device.h"
#include "Platform/Device/DeviceFixture.h"
#include "Platform/Display/Display.h"
#include "Platform/ShaderAssembler/ShaderAssembler.h"
#include "Platform/Textures/PixelFormats.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using TestSupport::Pixel;
using TestSupport::PixelNear;

// Register 0: position; register 1: four floats, the same at every vertex.
constexpr uint32_t DECLARATION[] = {0x20000000, 0x40320000, 0x40420001, 0xFFFFFFFF};
// Must match DECLARATION: three floats that feed v0, then four that feed v1, with sizeof(Vertex)
// as the stride of the draw. The position has no w; v0.w reads as 1, which lets the cases move v0
// straight to oPos.
struct Vertex {
    float x, y, z;
    float a[4];
};
// The corners at 3 push the long edge out to x + y = 2, which just passes the screen corner (1,
// 1), so one triangle covers everything. The four floats are equal at all corners, so
// interpolation leaves them constant and the middle pixel stands for the whole draw.
constexpr Vertex SCREEN_TRIANGLE[3] = {{-1, -1, 0.5f, {0.5f, 0.25f, 0.75f, 1.0f}},
                                       {-1, 3, 0.5f, {0.5f, 0.25f, 0.75f, 1.0f}},
                                       {3, -1, 0.5f, {0.5f, 0.25f, 0.75f, 1.0f}}};
// Alpha is in the top byte: 0xFF102030 reads back as red 0x10, green 0x20, blue 0x30. The texkill
// case that discards its pixel expects just these values.
constexpr uint32_t CLEAR_COLOR = 0xFF102030;
constexpr Pixel CLEAR_PIXEL{0x10, 0x20, 0x30, 0xFF};

// Vertex-shader constants by public register number.
struct Constant {
    // Runs from -96 to 95; the device counts from 0, so 96 is added on upload and c[-96] lands in
    // slot 0.
    int nRegister;
    float a[4];
};
// c12 to c15 form a matrix that swaps y and z: v1 (0.5, 0.25, 0.75, 1) becomes (0.5, 0.75, 0.25,
// 1). c17.x = 2.7 loads a0 with 2, rounded down, so c[a0.x + 1] is c3. Components of 9 mark values
// an instruction must not read. Many cases share these values, so changing one constant can shift
// several expected pixels.
const Constant VERTEX_CONSTANTS[] = {
    {0, {0.25f, 0.5f, 0.125f, 1.0f}},   {1, {2, 4, 0.5f, 0.25f}},         {3, {0.2f, 0.2f, 0.2f, 0.2f}},
    {4, {8, 2, 16, 4}},                 {5, {-1.75f, 1.41421356f, 6, 0}}, {6, {0.25f, 0.25f, 0.25f, 0.5f}},
    {7, {0.5f, 0.5f, 0, 2}},            {8, {-0.5f, 0.5f, 0, 2}},         {9, {9, 0.5f, 0.25f, 9}},
    {10, {9, 0.5f, 9, 0.75f}},          {11, {1.25f, -0.25f, 2.5f, 0}},   {12, {1, 0, 0, 0}},
    {13, {0, 0, 1, 0}},                 {14, {0, 1, 0, 0}},               {15, {0, 0, 0, 1}},
    {16, {-1, -0.75f, -0.5f, -0.25f}}, {17, {2.7f, 0, 0, 0}},            {18, {0.5f, 0.5f, 0.5f, 0.5f}},
    {20, {0, 0, 0, 0}},                 {-96, {0.75f, 0, 0, 1}},          {95, {0, 0.75f, 0, 1}},
    // What the pixel shader cases get through the vertex shader.
    {40, {0.5f, 0.25f, 0.75f, 1.0f}},   {41, {0.25f, 0.5f, 0.125f, 0.5f}}, {42, {0.25f, 0.25f, 0, 1}},
    {43, {1.5f, 0.25f, -1, 9}},         {44, {0.75f, 0.25f, 0, 1}},         {45, {0.25f, 0.25f, 0, 1}},
};
// Only the first three are given; c3 to c7 are zero. c2 goes beyond 0 to 1 so that its plain move
// shows the clamp: (2, -2, 0.5, 1.5) draws as (255, 0, 128, 255).
const float PIXEL_CONSTANTS[8][4] = {{0.5f, 0.5f, 0.5f, 0.5f}, {-0.5f, 0.25f, 1.0f, 0.25f}, {2, -2, 0.5f, 1.5f}};

// The vertex shader in front of every pixel shader case.
constexpr const char* PIXEL_CASE_VERTEX_SHADER = "mov oD0, c40\nmov oD1, c41\nmov oT0, c42\nmov oT1, c43\nmov oT2, c44\nmov oT3, c45";

// The expected pixel is the result clamped to 0 to 1 and times 255: 0.25 gives 64, 0.5 gives 128,
// 0.75 gives 191.
struct DrawCase {
    const char* pVertex; // body of a vertex shader after "vs.1.1"; "mov oPos, v0" follows
    const char* pPixel;  // a whole pixel shader, or nullptr for none
    Pixel expected;
};

// Without a swizzle rcp and rsq read w: c4.w = 4 gives 0.25 and 0.5. rsq ignores the sign, so
// -c4.w gives 0.5 too. expp of -1.75 gives 2^-2 = 0.25, the fraction 0.25, 2^-1.75 = 0.297 and 1.
// logp of 6 gives exponent 2, mantissa 1.5, log 2.585 and 1, scaled by c6 to fit a colour. The
// short matrix macros leave the rest of r0 alone, hence the 51 from c3. Index 2 + 200 is past the
// constants and reads zero.
const DrawCase VERTEX_CASES[] = {
    // v1 = (0.5, 0.25, 0.75, 1); the diffuse colour is drawn.
    {"mov oD0, v1", nullptr, {128, 64, 191, 255}},
    {"add oD0, v1, c0", nullptr, {191, 191, 223, 255}},
    {"sub oD0, v1, c0", nullptr, {64, 0, 159, 0}},
    {"mul oD0, v1, c1", nullptr, {255, 255, 96, 64}},
    {"mad oD0, v1, c0, c0", nullptr, {96, 159, 56, 255}},
    {"dp3 oD0, v1, c0", nullptr, {88, 88, 88, 88}},
    {"dp4 oD0, v1, c3", nullptr, {128, 128, 128, 128}},
    {"rcp r0.x, c4.x\nrcp r0.y, c4\nrcp r0.z, c4.y\nmov r0.w, c0.w\nmov oD0, r0", nullptr, {32, 64, 128, 255}},
    {"rsq r0.x, c4.z\nrsq r0.y, c4\nrsq r0.z, -c4.w\nmov r0.w, c0.w\nmov oD0, r0", nullptr, {64, 128, 128, 255}},
    {"min oD0, v1, c0", nullptr, {64, 64, 32, 255}},
    {"max oD0, v1, c0", nullptr, {128, 128, 191, 255}},
    {"slt oD0, v1, c0", nullptr, {0, 255, 0, 0}},
    {"sge oD0, v1, c0", nullptr, {255, 0, 255, 255}},
    {"exp oD0, -c1.x", nullptr, {64, 64, 64, 64}},
    {"expp oD0, c5.x", nullptr, {64, 64, 76, 255}},
    {"log oD0, c5.y", nullptr, {128, 128, 128, 128}},
    {"logp r0, c5.z\nmul oD0, r0, c6", nullptr, {128, 96, 165, 128}},
    {"lit oD0, c7", nullptr, {255, 128, 64, 255}},
    {"lit oD0, c8", nullptr, {255, 0, 0, 255}},
    {"dst oD0, c9, c10", nullptr, {255, 64, 64, 191}},
    {"frc oD0, c11", nullptr, {64, 191, 128, 0}},
    {"m4x4 oD0, v1, c12", nullptr, {128, 191, 64, 255}},
    {"mov r0, c0\nm3x3 r0.xyz, v1, c12\nmov oD0, r0", nullptr, {128, 191, 64, 255}},
    {"mov r0, c3\nm3x2 r0, v1, c12\nmov oD0, r0", nullptr, {128, 191, 51, 51}},
    {"mov r0, c3\nm4x3 r0.xyz, v1, c12\nmov oD0, r0", nullptr, {128, 191, 64, 51}},
    {"m3x4 oD0, v1, c12", nullptr, {128, 191, 64, 0}},
    {"mov oD0, -c16.wzyx", nullptr, {64, 128, 191, 255}},
    {"mov oD0, c0\nmov oD0.yw, v1", nullptr, {64, 64, 32, 255}},
    {"mov oD0, c[-96]", nullptr, {191, 0, 0, 255}},
    {"mov oD0, c95", nullptr, {0, 191, 0, 255}},
    {"mov a0.x, c17.x\nmov oD0, c[a0.x + 1]", nullptr, {51, 51, 51, 51}},
    {"mov a0.x, c17.x\nmov oD0, c[a0.x + 200]", nullptr, {0, 0, 0, 0}},
    {"def c20, 0.25, 0.5, 0.75, 1\nmov oD0, c20", nullptr, {64, 128, 191, 255}},
    {"def c20, 0.25, 0.5, 0.75, 1\nmov a0.x, c17.x\nmov oD0, c[a0.x + 18]", nullptr, {64, 128, 191, 255}},
    {"nop\nmov oD0, v1 ; a comment\n// a line of comment", nullptr, {128, 64, 191, 255}},
    {"mov oD0, c1", nullptr, {255, 255, 128, 64}},
    // Without a pixel shader stage 0 draws the diffuse colour: 1, 1, 1, 1 when none is written.
    {"mov r0, v1", nullptr, {255, 255, 255, 255}},
};

const DrawCase PIXEL_CASES[] = {
    // v0 = (0.5, 0.25, 0.75, 1), v1 = (0.25, 0.5, 0.125, 0.5).
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmov r0, v0", {128, 64, 191, 255}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmov r0, v1", {64, 128, 32, 128}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nadd r0, v0, v1", {191, 191, 223, 255}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nsub r0, v0, v1", {64, 0, 159, 128}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmul r0, v0, c0", {64, 32, 96, 128}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmad r0, v0, c0, v1", {128, 159, 128, 255}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nlrp r0, c0, v0, v1", {96, 96, 112, 191}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\ndp3 r0, v0, v1", {88, 88, 88, 88}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmul_x2 r0, v0, c0", {128, 64, 191, 255}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmul_d2 r0, v0, c0", {32, 16, 48, 64}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nadd_x4 r0, v1, c1", {0, 255, 255, 255}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nsub_sat r0, v1, v0", {0, 64, 0, 0}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmov r0, 1-v0", {128, 191, 64, 0}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmov r0, v0_bias", {0, 0, 64, 128}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmov r0, v0_bx2", {0, 0, 128, 255}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmov r0, -v0_bx2", {0, 128, 0, 0}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nadd r0, -v1, v0", {64, 0, 159, 128}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmov r0, v1.a", {128, 128, 128, 128}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmov r0, v0.b", {191, 191, 191, 191}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmov r0.rgb, v0\n+mov r0.a, v1.b", {128, 64, 191, 32}},
    // A pair reads what both found: the colour half sees the alpha from before.
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmov r0, c0\nmov r0.a, v1.b\n+mul r0.rgb, r0, r0.a", {64, 64, 64, 32}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmov r0, v1\ncnd r0, r0.a, v0, c1", {0, 64, 255, 64}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmov r0, v0\ncnd r0, r0.a, v1, c1", {64, 128, 32, 128}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.2\ncmp r0, c1, v0, v1", {64, 64, 191, 255}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.3\ndp4 r0, v1, c0", {175, 175, 175, 175}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmov r0, c2", {255, 0, 128, 255}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\ndef c2, 0.25, 0.5, 0.75, 1.0\nmov r0, c2", {64, 128, 191, 255}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\nmov r1, v0\nmov t3, v1\nadd r0, r1, t3", {191, 191, 223, 255}},
    // Stages 2 and 3 hold red, green above blue, half-transparent white; oT2 points at green,
    // oT3 at red.
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\ntex t3\nmov r0, t3", {255, 0, 0, 255}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\ntex t0\nmov r0, t0", {0, 0, 0, 255}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\ntex t2\nmul r0, t2, v0", {0, 64, 0, 255}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\ntexcoord t1\nmov r0, t1", {255, 64, 0, 255}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\ntexkill t1\nmov r0, v0", {0x10, 0x20, 0x30, 0xFF}},
    {PIXEL_CASE_VERTEX_SHADER, "ps.1.1\ntexkill t0\nmov r0, v0", {128, 64, 191, 255}},
    {PIXEL_CASE_VERTEX_SHADER, "PS.1.1\nMOV R0, V0.A", {255, 255, 255, 255}},
};

// Loads the shared constants and a small texture before each test, and offers draws with shaders
// that live for one case or for several. The class has no teardown of its own, so every test must
// release m_hTexture at its end; DrawCases does it for the two table tests.
class ShaderDraw : public DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        // A failed assertion or a skip in the base SetUp returns only from that function, so the
        // missing device has to be caught here before it is used.
        if (m_pDevice == nullptr)
            return;
        ShaderSlots& shaders = m_pDevice->Shaders();
        for (const Constant& constant : VERTEX_CONSTANTS)
            shaders.SetVertexShaderConstant(static_cast<uint32_t>(constant.nRegister + 96), constant.a, 1);
        // Uploads all eight, so the zero ones are set as well and nothing depends on what was
        // there before.
        shaders.SetPixelShaderConstant(0, &PIXEL_CONSTANTS[0][0], 8);
        ASSERT_EQ(RESULT_OK, m_pDevice->Textures().Create(2, 2, m_hTexture));
        void* pData = nullptr;
        uint32_t nPitch = 0;
        m_pDevice->Textures().Lock(m_hTexture, pData, nPitch);
        // Rows from the top: red, green, then blue and white at alpha 0x80. Coordinates (0.25,
        // 0.25) hit the centre of red and (0.75, 0.25) the centre of green.
        const uint32_t aTexels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};
        // Copies both rows in one go, which relies on a pitch of 8 bytes, two texels of 4.
        std::memcpy(pData, aTexels, sizeof(aTexels));
        m_pDevice->Textures().Unlock(m_hTexture);
        // The same texture goes to stages 2 and 3, so a case shows by its coordinates, red or
        // green, which stage it read. Stages 0 and 1 stay empty.
        m_pDevice->SetTexture(2, m_hTexture);
        m_pDevice->SetTexture(3, m_hTexture);
    }

    // The pixel in the middle after the draw, or the clear colour when the draw was refused.
    Pixel Draw(const std::string& sVertex, const char* pPixel)
    {
        const uint32_t hVertex = CreateVertexShader(sVertex);
        // Handle 0 stands for no pixel shader, and the diffuse colour is drawn then.
        const uint32_t hPixel = pPixel != nullptr ? CreatePixelShader(pPixel) : 0;
        const Pixel actual = DrawWith(hVertex, hPixel);
        // DrawWith has already set both shaders back to 0, so neither is current when it is
        // deleted.
        m_pDevice->Shaders().DeleteVertexShader(hVertex);
        if (hPixel != 0)
            m_pDevice->Shaders().DeletePixelShader(hPixel);
        return actual;
    }

    // The checks are EXPECT because the function returns a value, and gtest's ASSERT only works in
    // functions returning void. After a failure the handle may still be 0, and the draw goes on
    // with that.
    uint32_t CreateVertexShader(const std::string& sVertex)
    {
        std::vector<uint32_t> code;
        std::string sError;
        EXPECT_TRUE(AssembleShader("case.vsh", sVertex, 1, code, sError)) << sError;
        uint32_t hVertex = 0;
        // The code is passed whole and without a length: its first word holds the count of the
        // rest.
        EXPECT_EQ(RESULT_OK, m_pDevice->Shaders().CreateVertexShader(DECLARATION, code.data(), hVertex));
        return hVertex;
    }

    uint32_t CreatePixelShader(const char* pPixel)
    {
        std::vector<uint32_t> code;
        std::string sError;
        EXPECT_TRUE(AssembleShader("case.psh", pPixel, 1, code, sError)) << sError;
        uint32_t hPixel = 0;
        EXPECT_EQ(RESULT_OK, m_pDevice->Shaders().CreatePixelShader(code.data(), hPixel));
        return hPixel;
    }

    // The pixel in the middle after a draw through shaders that stay.
    Pixel DrawWith(uint32_t hVertex, uint32_t hPixel)
    {
        // Depth is cleared to 1, so the triangle at 0.5 passes the less-or-equal test, and no draw
        // sees the colour or depth of the one before.
        m_pDevice->Clear(CLEAR_TARGET | CLEAR_ZBUFFER, CLEAR_COLOR, 1.0f, 0);
        m_pDevice->SetVertexShader(hVertex);
        m_pDevice->SetPixelShader(hPixel);
        EXPECT_EQ(RESULT_OK, m_pDevice->DrawVerticesUP(Primitive::TRIANGLE_LIST, 3, SCREEN_TRIANGLE, sizeof(Vertex)));
        // Back to 0 at once, so that callers can delete the handles or set up the next draw
        // without a shader of this one being current.
        m_pDevice->SetVertexShader(0);
        m_pDevice->SetPixelShader(0);
        std::vector<uint8_t> pixels = DisplayReadBackBuffer();
        // (360, 240) is the middle of the 720 by 480 back buffer.
        return TestSupport::PixelAt(pixels, DisplayGetWidth(), 360, 240);
    }

    // Faces +x, -x, +y, -y, +z, -z of one texel each: red, green, blue, yellow, cyan, magenta.
    uint32_t CreateCubeTexture()
    {
        const uint32_t aFaces[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
        uint32_t hCube = 0;
        EXPECT_EQ(RESULT_OK, m_pDevice->Textures().Create({1, 1, 1, TextureFormat::A8R8G8B8, true}, hCube));
        // The faces are locked one at a time by index, in the order of aFaces, each at level 0; a
        // face is unlocked before the next one is locked.
        for (uint32_t nFace = 0; nFace < 6; ++nFace) {
            void* pData = nullptr;
            uint32_t nPitch = 0;
            m_pDevice->Textures().LockLevel(hCube, nFace, 0, pData, nPitch);
            std::memcpy(pData, &aFaces[nFace], 4);
            m_pDevice->Textures().UnlockLevel(hCube);
        }
        return hCube;
    }

    void DrawCases(std::span<const DrawCase> cases)
    {
        for (const DrawCase& test : cases) {
            // The position is written after the case's own instructions, so a def at the start of
            // the body still comes before the first instruction, as the assembler demands.
            std::string sVertex = std::string("vs.1.1\n") + test.pVertex + "\nmov oPos, v0\n";
            // The trace prints the full source of both shaders, the only way to tell which table
            // row failed.
            SCOPED_TRACE(sVertex + (test.pPixel != nullptr ? test.pPixel : ""));
            Pixel actual = Draw(sVertex, test.pPixel);
            EXPECT_TRUE(PixelNear(actual, test.expected)) << actual << " instead of " << test.expected;
        }
        // The texture is gone after this, so a test can call DrawCases only once.
        m_pDevice->Textures().Release(m_hTexture);
    }

    uint32_t m_hTexture = 0;
};

TEST_F(ShaderDraw, EachVertexShaderInstructionDrawsItsResult) { DrawCases(VERTEX_CASES); }

TEST_F(ShaderDraw, EachPixelShaderInstructionDrawsItsResult) { DrawCases(PIXEL_CASES); }

TEST_F(ShaderDraw, PackedNormalsUnpackToSignedComponents)
{
    // x 511 of 1023, y -1023 of 1023, z 255 of 511: about 0.5, -1 and 0.5.
    constexpr uint32_t PACKED = 511u | ((2048u - 1023u) << 11) | (255u << 22);
    // 16 bytes: the three floats of the position and one word that holds all three components of
    // the normal.
    struct PackedVertex {
        float x, y, z;
        uint32_t nNormal;
    };
    const PackedVertex aVertices[3] = {{-1, -1, 0.5f, PACKED}, {-1, 3, 0.5f, PACKED}, {3, -1, 0.5f, PACKED}};
    // Differs from DECLARATION in its second entry, which feeds the packed word to v3, the
    // register this shader reads.
    const uint32_t aDeclaration[] = {0x20000000, 0x40320000, 0x40160003, 0xFFFFFFFF};
    std::vector<uint32_t> code;
    std::string sError;
    // Half of v3 plus a half moves -1 to 1 into 0 to 1, so negative components stay visible in a
    // colour: 0.5 gives 0.75 (191) and -1 gives 0.
    ASSERT_TRUE(AssembleShader("packed.vsh", "vs.1.1\nmov oPos, v0\nmad oD0, v3, c18, c18", 1, code, sError));
    uint32_t hVertex = 0;
    ASSERT_EQ(RESULT_OK, m_pDevice->Shaders().CreateVertexShader(aDeclaration, code.data(), hVertex));
    m_pDevice->Clear(CLEAR_TARGET | CLEAR_ZBUFFER, CLEAR_COLOR, 1.0f, 0);
    m_pDevice->SetVertexShader(hVertex);
    EXPECT_EQ(RESULT_OK, m_pDevice->DrawVerticesUP(Primitive::TRIANGLE_LIST, 3, aVertices, sizeof(PackedVertex)));
    std::vector<uint8_t> pixels = DisplayReadBackBuffer();
    Pixel actual = TestSupport::PixelAt(pixels, DisplayGetWidth(), 360, 240);
    // Alpha 255 shows that the w missing from the packed word reads as 1: 1 * 0.5 + 0.5 = 1.
    EXPECT_TRUE(PixelNear(actual, {191, 0, 191, 255})) << actual;
    m_pDevice->SetVertexShader(0);
    m_pDevice->Shaders().DeleteVertexShader(hVertex);
    m_pDevice->Textures().Release(m_hTexture);
}

TEST_F(ShaderDraw, DifferentEffectsMeetTheSameDepth)
{
    // The second effect computes its position with the same instructions among others, and draws
    // only where the depth equals what the first wrote.
    const char* const aShaders[] = {"vs.1.1\nm4x4 oPos, v0, c12\nmov oD0, c0",
                                    "vs.1.1\nmul r1, v1, c3\nm4x4 oPos, v0, c12\nadd oD0, r1, c16"};
    // The tilt gives depth and w a slope, so that rounding would show up. At (-1, -1, 0.5) z / w
    // is 0.2 / 0.98, about 0.20; at (3, -1, 0.5) it is 0.6 / 1.18, about 0.51. A flat triangle
    // could match by luck.
    const float aTilted[4][4] = {
        {0.9f, 0.1f, 0, 0}, {-0.1f, 0.9f, 0, 0}, {0.1f, 0.05f, 0.3f, 0.2f}, {0.05f, 0.02f, 0.1f, 1}};
    // Replaces c12 to c15 for this test only; SetUp loads the table again for the next one.
    m_pDevice->Shaders().SetVertexShaderConstant(12 + 96, &aTilted[0][0], 4);
    m_pDevice->Clear(CLEAR_TARGET | CLEAR_ZBUFFER, CLEAR_COLOR, 1.0f, 0);
    uint32_t hShaders[2] = {};
    for (int i = 0; i < 2; ++i) {
        std::vector<uint32_t> code;
        std::string sError;
        ASSERT_TRUE(AssembleShader("depth.vsh", aShaders[i], 1, code, sError)) << sError;
        ASSERT_EQ(RESULT_OK, m_pDevice->Shaders().CreateVertexShader(DECLARATION, code.data(), hShaders[i]));
        m_pDevice->SetVertexShader(hShaders[i]);
        if (i == 1) {
            // From here only equal depths pass, and with depth writes off the first effect's
            // values stay the measure for the whole second draw.
            m_pDevice->SetRenderState(RenderState::Z_FUNC, 0x202);
            m_pDevice->SetRenderState(RenderState::Z_WRITE_ENABLE, 0);
        }
        EXPECT_EQ(RESULT_OK, m_pDevice->DrawVerticesUP(Primitive::TRIANGLE_LIST, 3, SCREEN_TRIANGLE, sizeof(Vertex)));
    }
    m_pDevice->SetRenderState(RenderState::Z_FUNC, CMP_LESS_EQUAL);
    m_pDevice->SetRenderState(RenderState::Z_WRITE_ENABLE, 1);
    m_pDevice->SetVertexShader(0);
    std::vector<uint8_t> pixels = DisplayReadBackBuffer();
    // Samples left, middle and right, since the depth differs across the screen.
    for (uint32_t nX : {100u, 360u, 600u}) {
        Pixel actual = TestSupport::PixelAt(pixels, DisplayGetWidth(), nX, 240);
        // The second effect adds c16 to v1 * 0.2, for example -1 + 0.1 in red, and all four sums
        // are below 0, so it draws zeros. Where the depths differ, the first effect's c0 (64, 128,
        // 32, 255) would remain.
        EXPECT_TRUE(PixelNear(actual, {0, 0, 0, 0})) << "at x " << nX << ": " << actual;
    }
    for (uint32_t hShader : hShaders)
        m_pDevice->Shaders().DeleteVertexShader(hShader);
    m_pDevice->Textures().Release(m_hTexture);
}

TEST_F(ShaderDraw, FogReadsTheFactorOfTheFogStatesAtTheVertexShadersDistance)
{
    // oFog 0.5 (c18.x); density 1, start 0, end 2.
    const struct {
        uint32_t nEnable, nMode;
        uint8_t nExpected;
    } aCases[] = {{0, FOG_EXP2, 255}, {1, FOG_EXP2, 199}, {1, FOG_EXP, 155}, {1, FOG_LINEAR, 191}, {1, FOG_NONE, 128}};
    // Render states are 32-bit words, so floats go in as their bit pattern; the 0 for the start
    // needs no cast, since 0.0f has no bits set.
    m_pDevice->SetRenderState(RenderState::FOG_DENSITY, std::bit_cast<uint32_t>(1.0f));
    m_pDevice->SetRenderState(RenderState::FOG_START, 0);
    m_pDevice->SetRenderState(RenderState::FOG_END, std::bit_cast<uint32_t>(2.0f));
    for (const auto& test : aCases) {
        SCOPED_TRACE(test.nMode);
        m_pDevice->SetRenderState(RenderState::FOG_ENABLE, test.nEnable);
        m_pDevice->SetRenderState(RenderState::FOG_TABLE_MODE, test.nMode);
        // The pixel shader copies the factor to all four components, so it can be read directly,
        // with no fog colour mixed in.
        const Pixel actual = Draw("vs.1.1\nmov oPos, v0\nmov oFog.x, c18.x", "ps.1.1\nmov r0, fog");
        EXPECT_TRUE(PixelNear(actual, {test.nExpected, test.nExpected, test.nExpected, test.nExpected})) << actual;
    }
    m_pDevice->SetRenderState(RenderState::FOG_ENABLE, 0);
    m_pDevice->Textures().Release(m_hTexture);
}

TEST_F(ShaderDraw, CubeTexturesAreSampledByDirection)
{
    const uint32_t hCube = CreateCubeTexture();
    m_pDevice->SetTexture(2, hCube);
    // c13 (0, 0, 1): +z; c15 (0, 0, 0, 1) negated in z: nothing; c12 (1, 0, 0): +x.
    const struct {
        const char* pDirection;
        Pixel expected;
    } aCases[] = {{"c12", {255, 0, 0, 255}}, {"c13", {0, 255, 255, 255}}, {"-c13", {255, 0, 255, 255}},
                  {"c14", {0, 0, 255, 255}}};
    for (const auto& test : aCases) {
        SCOPED_TRACE(test.pDirection);
        // The constants serve as directions: each lies along one axis and points at the centre of
        // a face.
        const std::string sVertex = std::string("vs.1.1\nmov oPos, v0\nmov oT2, ") + test.pDirection;
        const Pixel actual = Draw(sVertex, "ps.1.1\ntex t2\nmov r0, t2");
        EXPECT_TRUE(PixelNear(actual, test.expected)) << actual;
    }
    // A 2-D texture on the same stage is read by x and y again.
    m_pDevice->SetTexture(2, m_hTexture);
    // Draw makes new shaders here, so this checks that the stage follows the texture now bound and
    // not the cube before it.
    EXPECT_TRUE(PixelNear(Draw("vs.1.1\nmov oPos, v0\nmov oT2, c44", "ps.1.1\ntex t2\nmov r0, t2"), {0, 255, 0, 255}));
    m_pDevice->SetTexture(2, 0);
    m_pDevice->Textures().Release(hCube);
    m_pDevice->Textures().Release(m_hTexture);
}

TEST_F(ShaderDraw, ShadersKeptAcrossDrawsReadTheTextureKindsAndFogOfEachDraw)
{
    // One pair of shaders, drawn again as the states change: each draw reads what a pair made for
    // its states alone reads. oT2 = c44 (0.75, 0.25, 0): red on the cube, green on the 2-D texture.
    const uint32_t hCube = CreateCubeTexture();
    const uint32_t hTextureVertex = CreateVertexShader("vs.1.1\nmov oPos, v0\nmov oT2, c44");
    const uint32_t hTexturePixel = CreatePixelShader("ps.1.1\ntex t2\nmov r0, t2");
    const Pixel RED{255, 0, 0, 255};
    const Pixel GREEN{0, 255, 0, 255};
    const struct {
        bool bCube;
        // Each kind comes twice, alternating: the first round meets a new state, the second goes
        // back to one these shaders were already drawn with.
        Pixel expected;
    } aTextureCases[] = {{false, GREEN}, {true, RED}, {false, GREEN}, {true, RED}};
    for (const auto& test : aTextureCases) {
        SCOPED_TRACE(test.bCube ? "cube" : "2-D");
        m_pDevice->SetTexture(2, test.bCube ? hCube : m_hTexture);
        // DrawWith, not Draw, because Draw would create fresh shaders each time and nothing would
        // be kept across the draws. The cube takes c44 as a direction whose largest part is x =
        // 0.75, so it reads the +x face.
        const Pixel actual = DrawWith(hTextureVertex, hTexturePixel);
        EXPECT_TRUE(PixelNear(actual, test.expected)) << actual;
    }
    // oFog 0.5 (c18.x); density 1, start 0, end 2, as the fog test above.
    const uint32_t hFogVertex = CreateVertexShader("vs.1.1\nmov oPos, v0\nmov oFog.x, c18.x");
    const uint32_t hFogPixel = CreatePixelShader("ps.1.1\nmov r0, fog");
    m_pDevice->SetRenderState(RenderState::FOG_DENSITY, std::bit_cast<uint32_t>(1.0f));
    m_pDevice->SetRenderState(RenderState::FOG_START, 0);
    m_pDevice->SetRenderState(RenderState::FOG_END, std::bit_cast<uint32_t>(2.0f));
    const struct {
        uint32_t nEnable, nMode;
        // Squared exponential returns after two other settings, so a factor left over from an
        // earlier draw would show as 255 or 155 instead of 199.
        uint8_t nExpected;
    } aFogCases[] = {{1, FOG_EXP2, 199}, {0, FOG_EXP2, 255}, {1, FOG_EXP, 155}, {1, FOG_EXP2, 199}, {1, FOG_LINEAR, 191}};
    for (const auto& test : aFogCases) {
        SCOPED_TRACE(testing::Message() << "fog " << test.nEnable << " mode " << test.nMode);
        m_pDevice->SetRenderState(RenderState::FOG_ENABLE, test.nEnable);
        m_pDevice->SetRenderState(RenderState::FOG_TABLE_MODE, test.nMode);
        // The same two handles serve all five draws; only the render states set just above differ.
        const Pixel actual = DrawWith(hFogVertex, hFogPixel);
        EXPECT_TRUE(PixelNear(actual, {test.nExpected, test.nExpected, test.nExpected, test.nExpected})) << actual;
    }
    m_pDevice->SetRenderState(RenderState::FOG_ENABLE, 0);
    // Takes the last texture off the stage before both textures are released.
    m_pDevice->SetTexture(2, 0);
    for (uint32_t hVertex : {hTextureVertex, hFogVertex})
        m_pDevice->Shaders().DeleteVertexShader(hVertex);
    for (uint32_t hPixel : {hTexturePixel, hFogPixel})
        m_pDevice->Shaders().DeletePixelShader(hPixel);
    m_pDevice->Textures().Release(hCube);
    m_pDevice->Textures().Release(m_hTexture);
}

TEST_F(ShaderDraw, ConstantsSetBetweenDrawsOfTheSameShadersAreRead)
{
    // c40 reaches the pixel shader as v0 and c[-96] as v1, and the pixel shader adds its own c3.
    // Each source of constants therefore adds its own share to the one pixel read back.
    const uint32_t hVertex = CreateVertexShader("vs.1.1\nmov oPos, v0\nmov oD0, c40\nmov oD1, c[-96]");
    const uint32_t hPixel = CreatePixelShader("ps.1.1\nadd r0, v0, v1\nadd r0, r0, c3");
    const struct {
        float afVertexFirst[4];  // c[-96]
        float afVertex[4];       // c40
        float afPixel[4];        // c3
        // Row 2 changes only c40 and row 3 only c3. Row 4 clears c3 and sets c[-96]: 0.25 red from
        // there and 0.5 green from c40 give (64, 128, 0, 255). A draw that kept old constants
        // would repeat the colour of the row before.
        Pixel expected;
    } aCases[] = {
        {{0, 0, 0, 0}, {0.5f, 0, 0, 1}, {0, 0, 0, 0}, {128, 0, 0, 255}},
        {{0, 0, 0, 0}, {0, 0.5f, 0, 1}, {0, 0, 0, 0}, {0, 128, 0, 255}},
        {{0, 0, 0, 0}, {0, 0.5f, 0, 1}, {0, 0, 0.5f, 0}, {0, 128, 128, 255}},
        {{0.25f, 0, 0, 0}, {0, 0.5f, 0, 1}, {0, 0, 0, 0}, {64, 128, 0, 255}},
    };
    for (const auto& test : aCases) {
        SCOPED_TRACE(testing::Message() << "expected " << test.expected);
        // Slot 0 is c[-96], the very first one, and slot 136 is c40, so the changes lie far apart
        // in the vertex constants.
        m_pDevice->Shaders().SetVertexShaderConstant(0, test.afVertexFirst, 1);
        m_pDevice->Shaders().SetVertexShaderConstant(40 + 96, test.afVertex, 1);
        m_pDevice->Shaders().SetPixelShaderConstant(3, test.afPixel, 1);
        const Pixel actual = DrawWith(hVertex, hPixel);
        EXPECT_TRUE(PixelNear(actual, test.expected)) << actual;
    }
    m_pDevice->Shaders().DeleteVertexShader(hVertex);
    m_pDevice->Shaders().DeletePixelShader(hPixel);
    m_pDevice->Textures().Release(m_hTexture);
}

} // namespace
