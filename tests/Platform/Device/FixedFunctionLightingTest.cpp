// The fixed-function path's lighting: lights, material, material sources and texture sampling.
#include "Platform/Device/Device.h"

#include "Platform/Device/DeviceFixture.h"
#include "Platform/Display/Display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace Platform;
using TestSupport::Pixel;
using TestSupport::PixelAt;
using TestSupport::PixelNear;

// Drawn as raw bytes with sizeof(LitVertex) as the stride, so the members must stay in the order
// position, normal, colour, as LIT_VERTEX_FORMAT describes them. Seven four-byte members make 28
// bytes without padding.
struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t nColor;
};
constexpr uint32_t LIT_VERTEX_FORMAT = FORMAT_XYZ | FORMAT_NORMAL | FORMAT_DIFFUSE;

constexpr float HALF = 0.1f; // the square's half width in clip space, round the screen's centre
constexpr float DEPTH = 0.5f;

// Clamps to 0..1 and rounds to the nearest byte, as expected values need: 0.5 gives 127.5, which
// becomes 128.
uint8_t LitByte(float f) { return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(f, 0.0f), 1.0f) * 255.0f)); }

class FixedFunctionLighting : public DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so this one goes
        // on running and must not touch a device that was never created.
        if (m_pDevice == nullptr)
            return;
        // Cleared once per test, not per draw. Repeated squares at the same DEPTH still show,
        // because the default depth test is less-or-equal.
        m_pDevice->Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        // Without culling, the order of the corners can't hide the square.
        m_pDevice->SetRenderState(RenderState::CULL_MODE, CULL_NONE);
        m_pDevice->SetRenderState(RenderState::LIGHTING, 1);
    }

    // A small square facing +z (all its corners equally lit by the lights below), then the
    // colour at the screen's centre.
    Pixel DrawSquare(uint32_t nVertexColor)
    {
        // The transforms are left at identity, so the positions are already clip space: 0.1
        // reaches 36 pixels to each side of the centre on a screen 720 wide.
        LitVertex aVertices[4] = {{-HALF, -HALF, DEPTH, 0, 0, 1, nVertexColor},
                                  {HALF, -HALF, DEPTH, 0, 0, 1, nVertexColor},
                                  {HALF, HALF, DEPTH, 0, 0, 1, nVertexColor},
                                  {-HALF, HALF, DEPTH, 0, 0, 1, nVertexColor}};
        m_pDevice->SetVertexShader(LIT_VERTEX_FORMAT);
        EXPECT_EQ(RESULT_OK,
                  m_pDevice->DrawVerticesUP(Primitive::TRIANGLE_FAN, 4, aVertices, sizeof(LitVertex)));
        return PixelAt(DisplayReadBackBuffer(), DisplayGetWidth(), 360, 240);
    }
};

TEST_F(FixedFunctionLighting, ColourSumsEmissionAmbientAndLitDiffuse)
{
    // A point light straight above the square's centre, at distance d, range r: each corner is
    // sqrt(2 h^2 + d^2) away and sees the light at cos = d / distance.
    const float d = 0.5f, r = 2.0f;
    // Lighting is worked out at the corners and interpolated, so the centre shows the corners'
    // value and not that of a point right below the light. Here the distance is sqrt(0.02 + 0.25),
    // about 0.52, the cosine about 0.962 and the fade 1 - 0.52 / 2, about 0.74. Their product is
    // about 0.712, or byte 182.
    const float fCornerDistance = std::sqrt(2 * HALF * HALF + d * d);
    const float fPointLit = (d / fCornerDistance) * (1.0f - fCornerDistance / r);
    // A material lists its diffuse colour first, then its ambient one. Ambient light 0x80 times
    // ambient material 1, 0.5 and 0 gives 128, 64 and 0; times the vertex colour 40 FF 80 it gives
    // 32, 128 and 64. Alpha comes from the diffuse material, so the emission case with diffuse
    // alpha 0.5 expects 128 although its vertex alpha is 0xFF.
    const struct Case {
        const char* pName;
        uint32_t nAmbient;
        DeviceMaterial material;
        bool bDirectional;
        bool bPoint;
        uint32_t nEmissiveSource;
        uint32_t nAmbientSource;
        uint32_t nVertexColor;
        Pixel expected;
    } cases[] = {
        {"ambient light times ambient material", 0xFF808080, {{1, 1, 1, 1}, {1, 0.5f, 0, 1}}, false, false,
         MATERIAL_SOURCE_MATERIAL, MATERIAL_SOURCE_MATERIAL, 0xFFFFFFFF, {128, 64, 0, 255}},
        {"a directional light shining onto the face", 0xFF000000, {{0, 1, 0, 1}, {0, 0, 0, 1}}, true, false,
         MATERIAL_SOURCE_MATERIAL, MATERIAL_SOURCE_MATERIAL, 0xFFFFFFFF, {0, 128, 0, 255}},
        {"a point light fading with distance", 0xFF000000, {{1, 1, 1, 1}, {0, 0, 0, 1}}, false, true,
         MATERIAL_SOURCE_MATERIAL, MATERIAL_SOURCE_MATERIAL, 0xFFFFFFFF,
         {LitByte(fPointLit), LitByte(fPointLit), LitByte(fPointLit), 255}},
        {"the vertex colour emitted", 0xFF000000, {{1, 1, 1, 0.5f}, {0, 0, 0, 1}}, false, false,
         MATERIAL_SOURCE_COLOR1, MATERIAL_SOURCE_MATERIAL, 0xFF2040C0, {0x20, 0x40, 0xC0, 128}},
        {"the vertex colour as ambient material", 0xFF808080, {{1, 1, 1, 1}, {1, 1, 1, 1}}, false, false,
         MATERIAL_SOURCE_MATERIAL, MATERIAL_SOURCE_COLOR1, 0xFF40FF80, {32, 128, 64, 255}},
        {"light beyond one saturates", 0xFFFFFFFF, {{1, 1, 1, 1}, {1, 1, 1, 1}}, true, false,
         MATERIAL_SOURCE_MATERIAL, MATERIAL_SOURCE_MATERIAL, 0xFFFFFFFF, {255, 255, 255, 255}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pName);
        // The cases share one device, so each sets every state that the table varies; otherwise a
        // value from the case before would leak in.
        m_pDevice->SetRenderState(RenderState::AMBIENT, test.nAmbient);
        m_pDevice->SetMaterial(test.material);
        m_pDevice->SetRenderState(RenderState::EMISSIVE_MATERIAL_SOURCE, test.nEmissiveSource);
        m_pDevice->SetRenderState(RenderState::AMBIENT_MATERIAL_SOURCE, test.nAmbientSource);
        // The directional light is half bright and travels down -z, onto the face.
        ASSERT_EQ(RESULT_OK, m_pDevice->SetLight(0, {LIGHT_DIRECTIONAL, {0.5f, 0.5f, 0.5f, 1}, {}, {0, 0, -1}, 0}));
        // The point light sits at z = 1, which is d in front of the face at DEPTH, on the side its
        // normal points to.
        ASSERT_EQ(RESULT_OK, m_pDevice->SetLight(1, {LIGHT_POINT, {1, 1, 1, 1}, {0, 0, DEPTH + d}, {}, r}));
        // Both lights are defined in each case, and these switches alone decide which of them adds
        // to the colour.
        m_pDevice->LightEnable(0, test.bDirectional);
        m_pDevice->LightEnable(1, test.bPoint);
        const Pixel pixel = DrawSquare(test.nVertexColor);
        EXPECT_TRUE(PixelNear(pixel, test.expected)) << pixel << " instead of " << test.expected;
    }
}

TEST_F(FixedFunctionLighting, LightsFacingAwayOrOutOfRangeGiveNothing)
{
    m_pDevice->SetRenderState(RenderState::AMBIENT, 0xFF000000);
    // The ambient material is white, but the ambient light is black, so the material adds nothing
    // and any brightness would have to come from the two lights.
    m_pDevice->SetMaterial({{1, 1, 1, 1}, {1, 1, 1, 1}});
    m_pDevice->SetLight(0, {LIGHT_DIRECTIONAL, {1, 1, 1, 1}, {}, {0, 0, 1}, 0}); // shining from behind
    // The light is 2 away from the face with a range of 1, so it must give nothing rather than a
    // negative amount.
    m_pDevice->SetLight(1, {LIGHT_POINT, {1, 1, 1, 1}, {0, 0, DEPTH + 2.0f}, {}, 1.0f}); // too far
    m_pDevice->LightEnable(0, true);
    m_pDevice->LightEnable(1, true);
    EXPECT_TRUE(PixelNear(DrawSquare(0xFFFFFFFF), {0, 0, 0, 255}));

    // Unlit, the same square shows its vertex colour.
    m_pDevice->SetRenderState(RenderState::LIGHTING, 0);
    EXPECT_TRUE(PixelNear(DrawSquare(0xFF102030), {0x10, 0x20, 0x30, 255}));
}

TEST_F(FixedFunctionLighting, LightsAreCheckedAndKept)
{
    // The fields have different values, so a swapped or dropped one would show in the comparison
    // of the whole struct.
    const DeviceLight light{LIGHT_POINT, {0.25f, 0.5f, 0.75f, 1}, {1, 2, 3}, {}, 4.0f};
    EXPECT_EQ(RESULT_OK, m_pDevice->SetLight(7, light));
    DeviceLight back{};
    EXPECT_EQ(RESULT_OK, m_pDevice->GetLight(7, back));
    EXPECT_EQ(0, std::memcmp(&light, &back, sizeof(light)));
    // Setting a light does not switch it on; LightEnable is a separate step.
    EXPECT_FALSE(m_pDevice->GetLightEnable(7));
    EXPECT_EQ(RESULT_OK, m_pDevice->LightEnable(7, true));
    EXPECT_TRUE(m_pDevice->GetLightEnable(7));

    // Index 7 was accepted above and 8 is refused, so valid light numbers end at 7.
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->SetLight(8, light));
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->LightEnable(8, true));
    // Index 0 is valid, so it is the type value 2 that is refused.
    EXPECT_EQ(RESULT_INVALID_ARGUMENT, m_pDevice->SetLight(0, {static_cast<DeviceLightType>(2), {}, {}, {}, 0}));
}

TEST_F(FixedFunctionLighting, StageStatesChooseAddressingOfTheFirstTexture)
{
    // Texels: red at the left, green at the right. Coordinates 1.25 .. 1.75 repeat into the
    // texture's left half (red) or, clamped, stay on its right edge (green).
    uint32_t hTexture = INVALID_HANDLE;
    ASSERT_EQ(RESULT_OK, m_pDevice->Textures().Create(2, 1, hTexture));
    void* pData = nullptr;
    uint32_t nPitch = 0;
    ASSERT_EQ(RESULT_OK, m_pDevice->Textures().Lock(hTexture, pData, nPitch));
    const uint32_t aTexels[2] = {0xFFFF0000, 0xFF00FF00};
    // The texture has a single row, so both texels can be copied at once without using the pitch.
    std::memcpy(pData, aTexels, sizeof(aTexels));
    m_pDevice->Textures().Unlock(hTexture);
    m_pDevice->SetTexture(0, hTexture);
    m_pDevice->SetRenderState(RenderState::LIGHTING, 0);
    struct TexturedVertex {
        float x, y, z, u, v;
    };
    // u runs from 1.25 to 1.45, so the centre pixel sees about 1.35. Wrapped, that is 0.35, in the
    // red left half; clamped, it is held at the right edge, which is green.
    const TexturedVertex aVertices[4] = {{-HALF, -HALF, DEPTH, 1.25f, 0.5f},
                                         {HALF, -HALF, DEPTH, 1.45f, 0.5f},
                                         {HALF, HALF, DEPTH, 1.45f, 0.5f},
                                         {-HALF, HALF, DEPTH, 1.25f, 0.5f}};
    const struct {
        uint32_t nAddress;
        Pixel expected;
    } cases[] = {{TADDRESS_WRAP, {255, 0, 0, 255}}, {TADDRESS_CLAMP, {0, 255, 0, 255}}};
    for (const auto& test : cases) {
        m_pDevice->SetTextureStageState(0, TextureStageState::ADDRESS_U, test.nAddress);
        // The format has a position and one set of texture coordinates, matching TexturedVertex;
        // there is no normal or colour in it.
        m_pDevice->SetVertexShader(FORMAT_XYZ | (1u << FORMAT_TEXCOUNT_SHIFT));
        ASSERT_EQ(RESULT_OK, m_pDevice->DrawVerticesUP(Primitive::TRIANGLE_FAN, 4, aVertices, sizeof(TexturedVertex)));
        const Pixel pixel = PixelAt(DisplayReadBackBuffer(), DisplayGetWidth(), 360, 240);
        EXPECT_TRUE(PixelNear(pixel, test.expected)) << test.nAddress << ": " << pixel;
    }
    m_pDevice->Textures().Release(hTexture);
}

} // namespace
