/*
 * Writes small effect files to a temporary drive, builds TShaderEffect objects from them on an
 * open graphics device, and checks the shader handles, constants and pixels that result. A good
 * effect is followed from its text through Apply and a drawn triangle to the release of its
 * shaders. Bad ones must show it through IsOK, except for a shader that does not assemble, which
 * ends the process. The tests that apply good effects set the device's shaders back to 0 before
 * those effects go.
 */
#include "Game/Shader/ShaderEffect.h"

#include "Game/Graphics/OpenGraphics.h"
#include "Platform/System/FatalExit.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "Support/TempDrive.h"
#include "Support/TestDisplay.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using TestSupport::ExpectAssertions;
using TestSupport::Pixel;

constexpr uint32_t EFFECT_FORMAT = 0xE112;

// Position; the normal, binormal and tangent packed; one set of texture coordinates.
struct EffectVertex {
    float x, y, z;
    uint32_t nNormal;
    float u, v;
    uint32_t nBinormal;
    uint32_t nTangent;
};

// The identity transform in c0 to c3 passes positions through unchanged, and register 5 supplies
// the colour. Colour has three values and Unused has none, to cover a short and an absent Values
// element.
constexpr const char* FULL_EFFECT = R"(<Effect>
  <VertexShaderASM><![CDATA[
    vs.1.1
    m4x4 oPos, v0, c0   ; the whole transform
    mov oD0, c5
    mov oT0, v7
  ]]></VertexShaderASM>
  <PixelShaderASM>
    ps.1.1
    mul r0, v0, c0
  </PixelShaderASM>
  <Uniforms>
    <Uniform Name="Transform">
      <ID>0</ID>
      <Values Count="16">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</Values>
    </Uniform>
    <Uniform Name="Colour">
      <ID>5</ID>
      <Values Count="3">0.5 1 0.25</Values>
    </Uniform>
    <Uniform Name="Unused"><ID>6</ID></Uniform>
  </Uniforms>
</Effect>
)";

class ShaderEffectFixture : public OpenGraphics {
protected:
    std::string Write(const char* pName, const std::string& sText)
    {
        m_Drive.WriteFile(std::string("Data/shaders/") + pName, sText);
        return std::string("D:\\Data\\shaders\\") + pName;
    }

    Platform::ShaderSlots& Shaders() { return GraphicsGetDevice()->Shaders(); }

    TestSupport::TempDrive m_Drive;
};

TEST_F(ShaderEffectFixture, AnEffectLoadsAppliesAndDrawsItsShadersAndUniforms)
{
    std::string sFile = Write("full.shd", FULL_EFFECT);
    // Held in an optional so that the effect can be destroyed in mid-test while its handles are
    // still at hand for the final lookups.
    std::optional<TShaderEffect> loaded(std::in_place, sFile.c_str(), EFFECT_FORMAT, 0);
    TShaderEffect& effect = *loaded;
    {
        ASSERT_TRUE(effect.IsOK());
        ASSERT_EQ(3u, effect.GetUniforms().size());
        EXPECT_EQ(16u, effect.GetUniforms()[0].m_Values.size());
        // Three values are filled up to a whole register of four: 0.5, 1, 0.25, 0.
        EXPECT_EQ(4u, effect.GetUniforms()[1].m_Values.size());
        const uint32_t hVS = effect.GetVertexShader();
        const uint32_t hPS = effect.GetPixelShader();
        ASSERT_NE(nullptr, Shaders().FindVertexShader(hVS));
        ASSERT_NE(nullptr, Shaders().FindPixelShader(hPS));

        // The pixel shader's own c0 is set by the test. The Transform with ID 0 must reach the
        // vertex constants and leave this one alone, or the pixel below would differ.
        const float aHalf[4] = {0.5f, 0.5f, 0.5f, 0.5f};
        GraphicsSetPixelShaderConstant(0, aHalf, 1);
        effect.Apply();
        EXPECT_EQ(hVS, GraphicsGetDevice()->GetVertexShader());
        EXPECT_EQ(hPS, GraphicsGetDevice()->GetPixelShader());
        // Register c5 lies at index 101, as the device's table starts 96 registers below c0.
        EXPECT_EQ(0.25f, Shaders().GetVertexShaderConstant(5 + 96)[2]);
        EXPECT_EQ(0.0f, Shaders().GetVertexShaderConstant(5 + 96)[3]);

        // One triangle reaching out to 3 covers the whole square from -1 to 1, so the middle pixel
        // lies inside it.
        const EffectVertex aVertices[3] = {
            {-1, -1, 0.5f, 0, 0, 0, 0, 0}, {-1, 3, 0.5f, 0, 0, 0, 0, 0}, {3, -1, 0.5f, 0, 0, 0, 0, 0}};
        GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
        GraphicsDrawVerticesUP(5, 3, aVertices, sizeof(EffectVertex));
        std::vector<uint8_t> pixels = Platform::DisplayReadBackBuffer();
        Pixel actual = TestSupport::PixelAt(pixels, Platform::DisplayGetWidth(), 360, 240);
        // The colour times one half: 0.5, 1, 0.25, 0 becomes 0.25, 0.5, 0.125, 0, which is 64,
        // 128, 32, 0 in bytes.
        EXPECT_TRUE(TestSupport::PixelNear(actual, {64, 128, 32, 0})) << actual;
        GraphicsSetVertexShader(0);
        GraphicsSetPixelShader(0);

        // The effect goes with its shaders.
        loaded.reset();
        EXPECT_EQ(nullptr, Shaders().FindVertexShader(hVS));
        EXPECT_EQ(nullptr, Shaders().FindPixelShader(hPS));
    }
}

TEST_F(ShaderEffectFixture, AnEffectWithoutPixelShaderLeavesTheCurrentOne)
{
    std::string sFile = Write("vertex.shd", "<e><VertexShaderASM>vs.1.1\nmov oPos, v0</VertexShaderASM></e>");
    TShaderEffect full(Write("full.shd", FULL_EFFECT).c_str(), EFFECT_FORMAT, 0);
    TShaderEffect effect(sFile.c_str(), EFFECT_FORMAT, 0);
    ASSERT_TRUE(effect.IsOK());
    EXPECT_EQ(INVALID_HANDLE, effect.GetPixelShader());
    // The full effect goes first so that a pixel shader is current for the second to leave in
    // place.
    full.Apply();
    effect.Apply();
    EXPECT_EQ(effect.GetVertexShader(), GraphicsGetDevice()->GetVertexShader());
    EXPECT_EQ(full.GetPixelShader(), GraphicsGetDevice()->GetPixelShader());
    GraphicsSetVertexShader(0);
    GraphicsSetPixelShader(0);
}

TEST_F(ShaderEffectFixture, EffectsThatCannotBeMadeAreNotOK)
{
    {
        ExpectAssertions assertions;
        TShaderEffect effect(Write("none.shd", "<e><PixelShaderASM>ps.1.1\nmov r0, v0</PixelShaderASM></e>").c_str(),
                             EFFECT_FORMAT, 0);
        EXPECT_FALSE(effect.IsOK());
        ASSERT_EQ(1u, assertions.Count()) << assertions.Expressions();
        EXPECT_EQ("pEl", assertions.Captured()[0].sExpression);
    }
    {
        // A pixel shader where the vertex shader belongs: the device refuses it.
        ExpectAssertions assertions;
        TShaderEffect effect(Write("swapped.shd", "<e><VertexShaderASM>ps.1.1\nmov r0, v0</VertexShaderASM></e>").c_str(),
                             EFFECT_FORMAT, 0);
        EXPECT_FALSE(effect.IsOK());
        EXPECT_TRUE(assertions.Saw("IS_VALID_HANDLE(m_hVS)")) << assertions.Expressions();
        EXPECT_EQ(INVALID_HANDLE, effect.GetVertexShader());
        // Applying an effect that is not OK has only to return; nothing is checked after it.
        effect.Apply();
    }
    {
        TestSupport::DebugOutputCapture output;
        // The format 0x502, with its five coordinate sets, is what gets refused here, not the
        // shader.
        TShaderEffect effect(Write("fivesets.shd", "<e><VertexShaderASM>vs.1.1\nmov oPos, v0</VertexShaderASM></e>").c_str(),
                             0x502, 0);
        EXPECT_FALSE(effect.IsOK());
        EXPECT_NE(std::string::npos, output.Text().find("has more than four texture-coordinate sets")) << output.Text();
    }
    {
        ExpectAssertions assertions;
        TestSupport::DebugOutputCapture output;
        TShaderEffect effect("D:\\Data\\shaders\\missing.shd", EFFECT_FORMAT, 0);
        EXPECT_FALSE(effect.IsOK());
        EXPECT_TRUE(assertions.Saw("pEl")) << assertions.Expressions();
        EXPECT_FALSE(assertions.Saw("pRoot != NULL")) << assertions.Expressions();
    }
}

TEST_F(ShaderEffectFixture, AShaderThatDoesNotAssembleEndsTheProgramWithItsLineAndSource)
{
    std::string sFile = Write("bad.shd", "<e>\n<VertexShaderASM>\nvs.1.1\nmov oPos, v0\nfrobnicate r0\n</VertexShaderASM>\n</e>");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The line is counted in the file, not in the shader: frobnicate stands third in its shader
    // but fifth in bad.shd.
    EXPECT_EXIT(TShaderEffect(sFile.c_str(), EFFECT_FORMAT, 0), testing::ExitedWithCode(Platform::FATAL_EXIT_STATUS),
                "bad.shd\\(5\\): unknown instruction: frobnicate r0(.|\n)*Vertex Shader compilation failed:\n"
                "vs.1.1\nmov oPos, v0\nfrobnicate r0");
}

} // namespace
