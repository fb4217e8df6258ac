// The shader pipeline's passes on the device: the effect each pass and material draws with, the
// vertex-shader constants, the glow, the states every atomic and the fog pass leave behind, the
// effects' life with the plug-in, and pictures of lit, normal-mapped and fogged models.
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Shader/Shader.h"
#include "Game/Shader/ShaderRenderState.h"
#include "Game/Shader/ShaderScene.h"
#include "Game/Shader/Xbox/ShaderXbox.h"
#include "Game/Shader/Xbox/ShaderXboxEffects.h"
#include "Game/Shader/Xbox/ShaderXboxFog.h"
#include "Game/Shader/Xbox/ShaderXboxFogPass.h"
#include "Game/Shader/Xbox/ShaderXboxGlow.h"
#include "Game/Shader/Xbox/ShaderXboxSkin.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "Kits/RenderWare/RwXboxTextureState.h"
#include "Platform/Display/Display.h"
#include "Support/AssertionCapture.h"
#include "Support/GoldenImage.h"

#include <array>
#include <bit>

namespace {

namespace RS = Platform::RenderState;
namespace TSS = Platform::TextureStageState;
using Vec4 = std::array<float, 4>;
using TestSupport::TShaderScene;

// The light test's specular colours are this half grey multiplied by the light's own: light 1,
// 0.5, 0 gives 0.5, 0.25, 0 in c15.
constexpr RwRGBA PASS_WHITE{255, 255, 255, 255};
constexpr RwRGBAReal MATERIAL_SPECULAR{0.5f, 0.5f, 0.5f, 1.0f};

// The shader's register numbers are signed and the device's store starts at c-96, so 96 is added
// to reach the slot. A value written as register 15 is read back from slot 111. The tests write
// through GraphicsSetVertexShaderConstant with the unshifted number, so the two sides must not be
// mixed up.
Vec4 VertexConstant(int nRegister)
{
    return GraphicsGetDevice()->Shaders().GetVertexShaderConstant(static_cast<uint32_t>(nRegister + 96));
}

// Every test here gets an open graphics layer, an empty scene and two textures. The order matters:
// the layer opens first because the scene and textures are made through it, and it closes last,
// after both are gone. Spheres and materials are added through the scene, so tests do not destroy
// them; an atomic a test creates itself has to be destroyed by that test.
class ShaderPasses : public OpenGraphics {
protected:
    void SetUp() override
    {
        OpenGraphics::SetUp();
        m_pScene = std::make_unique<TShaderScene>();
        m_pTexture = TShaderScene::CreateCheckerTexture("checker", PASS_WHITE, {200, 160, 120, 255});
        m_pNormalMap = TShaderScene::CreateRidgedNormalMap("ridges");
    }

    void TearDown() override
    {
        // The rendering mode and the glow are global and outlive the scene. TearDown also runs
        // after a failed ASSERT, so resetting them here keeps a test that stopped halfway from
        // changing the next one. The glow is ended even if the test never began it.
        RpShaderSetRenderingMode(eShaderRenderingMode_Base);
        ShaderEndGlow();
        // The scene goes before the textures because its materials were made with them.
        m_pScene.reset();
        RwTextureDestroy(m_pTexture);
        RwTextureDestroy(m_pNormalMap);
        OpenGraphics::TearDown();
    }

    // One small sphere drawn in the mode, inside the camera's update.
    RpAtomic* DrawSphere(RpShaderRenderingMode eMode, RpMaterial* pMaterial)
    {
        RpAtomic* pAtomic = m_pScene->AddSphere({0, 0, 0}, pMaterial, 3, 4);
        Draw(eMode, pAtomic);
        return pAtomic;
    }

    // Each call is a whole camera update with one atomic in it, so what a test reads afterwards is
    // what was left behind once the update had ended. The mode is set after the fog texture is
    // cleared and before the atomic is rendered, since the mode in force at that moment picks the
    // effect.
    void Draw(RpShaderRenderingMode eMode, RpAtomic* pAtomic)
    {
        RwCameraBeginUpdate(m_pScene->GetCamera());
        ShaderClearFogTexture();
        RpShaderSetRenderingMode(eMode);
        RpAtomicRender(pAtomic);
        RwCameraEndUpdate(m_pScene->GetCamera());
    }

    // With no normal map and a specular power of 0, this material takes the simplest light effect,
    // eShaderEffect_PointAtt, and its specular colour does not reach c15.
    RpMaterial* PlainMaterial() { return m_pScene->AddMaterial(m_pTexture, nullptr, 0.0f, MATERIAL_SPECULAR); }

    std::unique_ptr<TShaderScene> m_pScene;
    RwTexture* m_pTexture = nullptr;
    RwTexture* m_pNormalMap = nullptr;
};

// The graphics layer's own open has already brought the count to 1. The test goes to 2, back to 1,
// then to 0, where the effects, the cube map, the fog pass and the pipelines must all be gone, and
// finally opens again so that the layer's close in TearDown finds something to close.
TEST_F(ShaderPasses, EffectsLoadOnceAndGoWhenTheOpenCountReachesZero)
{
    for (TShaderEffect* pEffect : _pShaderEffects) {
        ASSERT_NE(nullptr, pEffect);
        EXPECT_TRUE(pEffect->IsOK());
    }
    ASSERT_NE(nullptr, _pNormalizeCubeMap);
    EXPECT_TRUE(_pNormalizeCubeMap->IsCubeMap());
    TShaderEffect* pDepth = _pShaderEffects[eShaderEffect_Depth];
    // Only the address matters: open and close hand back the instance pointer they were given.
    int nInstance = 0;
    EXPECT_EQ(&nInstance, _rpShaderOpen(&nInstance, 0, 0));
    // The pointer is compared, not just tested for null, because a reload could leave a different
    // effect in the same slot.
    EXPECT_EQ(pDepth, _pShaderEffects[eShaderEffect_Depth]) << "a second open loads nothing";
    EXPECT_EQ(&nInstance, _rpShaderClose(&nInstance, 0, 0));
    EXPECT_EQ(pDepth, _pShaderEffects[eShaderEffect_Depth]) << "one open is left";

    // Clearing the fog texture sets up the fog pass, so that the check after the last close can
    // show that closing takes it down as well.
    ShaderClearFogTexture();
    ASSERT_TRUE(ShaderIsFogPassInitialized());
    _rpShaderClose(&nInstance, 0, 0);
    for (TShaderEffect* pEffect : _pShaderEffects)
        EXPECT_EQ(nullptr, pEffect);
    EXPECT_EQ(nullptr, _pNormalizeCubeMap);
    EXPECT_FALSE(ShaderIsFogPassInitialized());
    EXPECT_EQ(nullptr, RpNormMapGetAtomicPipeline(eShaderAtomicPipeline_Static));
    _rpShaderClose(&nInstance, 0, 0); // a close too many takes nothing down twice
    // The graphics layer closes what it opened.
    EXPECT_EQ(&nInstance, _rpShaderOpen(&nInstance, 0, 0));
    EXPECT_NE(nullptr, _pShaderEffects[eShaderEffect_Depth]);
}

// One material variant, with the effect it must select and the value it must leave in c15.
struct LightCase {
    const char* pName;
    bool bNormalMap;
    float fSpecularPower;
    uint32_t nEffect;
    Vec4 c15; // the sentinel when not written
};

TEST_F(ShaderPasses, LightPassChoosesTheEffectByNormalMapAndSpecularPower)
{
    // No case expects 9 in a specular constant, so finding it again in c15 proves that the pass
    // did not write the register.
    const Vec4 sentinel{9, 9, 9, 9};
    const LightCase aCases[] = {
        {"plain", false, 0.0f, eShaderEffect_PointAtt, sentinel},
        {"specular", false, 1.0f, eShaderEffect_PointAttSpec, {0.5f, 0.25f, 0.0f, 0.03125f}},
        {"normal map", true, 0.0f, eShaderEffect_PointAttNmap, sentinel},
        {"normal map and specular", true, 1.0f, eShaderEffect_PointAttNmapSpec, {0.5f, 0.25f, 0.0f, 0.125f}},
    };
    // The first three values of c15 are the light's times the material's: 1 * 0.5, 0.5 * 0.5 and 0
    // * 0.5. The fourth does not follow this colour: at the same specular power of 1 it is 0.03125
    // without a normal map and 0.125 with one.
    const float aLightSpecular[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    RpShaderSetRS(eShaderRS_LightSpecColor, aLightSpecular);
    for (const LightCase& test : aCases) {
        SCOPED_TRACE(test.pName);
        // The register is refilled for each case. Otherwise the normal map case, which writes
        // nothing, would still show the constant of the specular case before it.
        GraphicsSetVertexShaderConstant(15, sentinel.data(), 1);
        RpMaterial* pMaterial = m_pScene->AddMaterial(m_pTexture, test.bNormalMap ? m_pNormalMap : nullptr,
                                                      test.fSpecularPower, MATERIAL_SPECULAR);
        DrawSphere(eShaderRenderingMode_PointLight, pMaterial);
        EXPECT_EQ(test.nEffect, ShaderGetCurrentEffect());
        EXPECT_EQ(test.c15, VertexConstant(15));
    }
}

// The register layout under test is c0 to c3 for World x View x Projection, c4 to c7 for World, c8
// to c11 for World x View, and c12 to c14 for the first three entries of the render-state table.
// The expected matrices are worked out by hand from the device's transforms, so the test does not
// lean on the pipeline's own multiplication.
TEST_F(ShaderPasses, EachPassWritesTheTransformsAndTheLightAndUsesItsEffect)
{
    // The three rows differ, so entries that landed in each other's registers would be noticed.
    const float aLight[3][4] = {{7, 7, 7, 7}, {1, 2, 3, 0.25f}, {0.5f, 0.6f, 0.7f, 1.0f}};
    for (uint32_t i = 0; i < 3; ++i)
        RpShaderSetRS(static_cast<RpShaderRS>(i), aLight[i]);
    // The disabled mode is expected to end on the depth effect too, so it shares that effect with
    // the depth mode.
    const struct {
        RpShaderRenderingMode eMode;
        uint32_t nEffect;
    } aCases[] = {{eShaderRenderingMode_Depth, eShaderEffect_Depth},
                  {eShaderRenderingMode_Base, eShaderEffect_Base},
                  {eShaderRenderingMode_Disabled, eShaderEffect_Depth}};
    for (const auto& test : aCases) {
        SCOPED_TRACE(test.eMode);
        // Zeroing c0 keeps the transform of the previous case from passing for one written by this
        // draw.
        GraphicsSetVertexShaderConstant(0, Vec4{}.data(), 1);
        DrawSphere(test.eMode, PlainMaterial());
        EXPECT_EQ(test.nEffect, ShaderGetCurrentEffect());
        Platform::DeviceMatrix world, view, projection;
        // The transforms are read after the camera's update has ended, so the comparison relies on
        // them staying set until the next draw.
        GraphicsGetTransform(Platform::Transform::WORLD, &world);
        GraphicsGetTransform(Platform::Transform::VIEW, &view);
        GraphicsGetTransform(Platform::Transform::PROJECTION, &projection);
        // Row vectors: the constants hold the columns of World x View (x Projection).
        for (int nColumn = 0; nColumn < 4; ++nColumn) {
            // Each of these gathers one matrix column, indexed by row. For nColumn 0 they are the
            // expected c0 (allColumn), c4 (worldColumn) and c8 (worldViewColumn).
            Vec4 worldColumn{}, worldViewColumn{}, allColumn{};
            for (int nRow = 0; nRow < 4; ++nRow) {
                worldColumn[nRow] = world.m[nRow][nColumn];
                for (int k = 0; k < 4; ++k)
                    worldViewColumn[nRow] += world.m[nRow][k] * view.m[k][nColumn];
            }
            for (int nRow = 0; nRow < 4; ++nRow)
                for (int k = 0; k < 4; ++k) {
                    // This is element (nRow, k) of World x View, computed afresh because
                    // worldViewColumn holds only the column nColumn, while the product with the
                    // projection needs all four.
                    float fWorldView = 0;
                    for (int l = 0; l < 4; ++l)
                        fWorldView += world.m[nRow][l] * view.m[l][k];
                    allColumn[nRow] += fWorldView * projection.m[k][nColumn];
                }
            for (int i = 0; i < 4; ++i) {
                // The products may be summed in another order than the pipeline does it, so they
                // are compared with a tolerance for rounding. The light entries below are plain
                // copies and must match exactly.
                EXPECT_FLOAT_EQ(allColumn[i], VertexConstant(nColumn)[i]) << "c" << nColumn;
                EXPECT_FLOAT_EQ(worldColumn[i], VertexConstant(4 + nColumn)[i]) << "c" << 4 + nColumn;
                EXPECT_FLOAT_EQ(worldViewColumn[i], VertexConstant(8 + nColumn)[i]) << "c" << 8 + nColumn;
            }
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ((Vec4{aLight[i][0], aLight[i][1], aLight[i][2], aLight[i][3]}), VertexConstant(12 + i));
    }
}

// An atomic must not leak its effect's states into whatever is drawn next. The disabled mode is
// left out because it ends with the kit's own draw, which leaves a vertex shader set; the plain
// pass test covers it.
TEST_F(ShaderPasses, EveryAtomicLeavesTheStatesOfTheReset)
{
    const RpShaderRenderingMode aModes[] = {eShaderRenderingMode_Depth, eShaderRenderingMode_PointLight,
                                            eShaderRenderingMode_Base};
    for (RpShaderRenderingMode eMode : aModes) {
        SCOPED_TRACE(eMode);
        // A normal map together with a specular power selects the fullest light effect, which
        // gives the reset the most to undo.
        RpMaterial* pMaterial = m_pScene->AddMaterial(m_pTexture, m_pNormalMap, 1.0f, MATERIAL_SPECULAR);
        DrawSphere(eMode, pMaterial);
        EXPECT_EQ(0u, GraphicsGetRenderState(RS::ALPHA_BLEND_ENABLE));
        EXPECT_EQ(1u, GraphicsGetRenderState(RS::Z_ENABLE));
        EXPECT_EQ(1u, GraphicsGetRenderState(RS::Z_WRITE_ENABLE));
        EXPECT_EQ(Platform::CMP_LESS_EQUAL, GraphicsGetRenderState(RS::Z_FUNC));
        EXPECT_EQ(Platform::BLEND_SRC_ALPHA, GraphicsGetRenderState(RS::SRC_BLEND));
        EXPECT_EQ(Platform::BLEND_INV_SRC_ALPHA, GraphicsGetRenderState(RS::DEST_BLEND));
        EXPECT_EQ(0u, GraphicsGetRenderState(RS::FOG_ENABLE));
        Platform::Device& device = *GraphicsGetDevice();
        EXPECT_EQ(0u, device.GetVertexShader());
        EXPECT_EQ(0u, device.GetPixelShader());
        for (uint32_t nStage = 0; nStage < 4; ++nStage) {
            // The handle starts at 1 so that a query which wrote nothing would fail the check
            // instead of looking like an empty stage.
            uint32_t hTexture = 1;
            device.GetTexture(nStage, hTexture);
            EXPECT_EQ(0u, hTexture) << "stage " << nStage;
        }
        // Stage 3 keeps the cube map's sampling without the cube map.
        uint32_t nFilter = 0;
        device.GetTextureStageState(3, TSS::MIN_FILTER, nFilter);
        EXPECT_EQ(Platform::TEXF_POINT, nFilter);
    }
}

// The disabled mode first draws with the depth effect and then lets the kit draw over it. Running
// it inside a glow checks both borrowers at once: the pass must return the depth bias, and the
// glow must return the fog states.
TEST_F(ShaderPasses, PlainPassDrawsWithTheKitOnTopAndRestoresBiasAndFog)
{
    // The bias is set before the draw so that the check afterwards tells a restored value from one
    // that was merely reset.
    GraphicsSetRenderState(RS::Z_BIAS, 2);
    ShaderSetGlowIntensity(255);
    ShaderBeginGlow();
    DrawSphere(eShaderRenderingMode_Disabled, PlainMaterial());
    ShaderEndGlow();
    EXPECT_EQ(2u, GraphicsGetRenderState(RS::Z_BIAS));
    EXPECT_EQ(0u, GraphicsGetRenderState(RS::ALPHA_BLEND_ENABLE));
    // The glow gave back the fog states as the depth draw left them.
    EXPECT_EQ(0u, GraphicsGetRenderState(RS::FOG_ENABLE));
    EXPECT_EQ(0xFFFFFFFFu, GraphicsGetRenderState(RS::FOG_COLOR));
    EXPECT_EQ(Platform::FOG_EXP2, GraphicsGetRenderState(RS::FOG_TABLE_MODE));
    // Render states are 32-bit words, so the float density is compared by its bit pattern and not
    // by a converted integer.
    EXPECT_EQ(std::bit_cast<uint32_t>(ShaderGetFogDensity()), GraphicsGetRenderState(RS::FOG_DENSITY));
    // The kit's own draw came last: the device draws without shaders, by the vertex format.
    EXPECT_EQ(0u, GraphicsGetDevice()->GetPixelShader());
    EXPECT_NE(0u, GraphicsGetDevice()->GetVertexShader());
}

TEST_F(ShaderPasses, GlowColourAndDepthWithoutDepthWrites)
{
    // The intensity is clamped to 0 to 255, scaled by 0.5, 0.3 and 0.8 for the three low bytes and
    // truncated, under a fixed top byte of 0x80. At 100 that gives 50, 30 and 80, or 0x321E50; at
    // 255 it gives 127, 76 and 204, or 0x7F4CCC. 300 therefore equals 255, and -5 equals 0.
    const struct {
        int32_t nIntensity;
        uint32_t nColor;
    } aCases[] = {{255, 0x807F4CCC}, {0, 0x80000000}, {100, 0x80321E50}, {300, 0x807F4CCC}, {-5, 0x80000000}};
    for (const auto& test : aCases) {
        ShaderSetGlowIntensity(test.nIntensity);
        EXPECT_EQ(test.nColor, ShaderGetGlowColor()) << test.nIntensity;
    }
    RwCameraBeginUpdate(m_pScene->GetCamera());
    ShaderBeginGlow();
    // The effect is set directly, without an atomic, so that the states can be read while it is
    // still active; after a draw the reset would already have put depth writes back.
    ShaderSetEffect(eShaderEffect_Depth);
    EXPECT_EQ(0u, GraphicsGetRenderState(RS::Z_WRITE_ENABLE));
    // The effect is reset while the glow is still on, and only then does the glow end, so the
    // second half starts from clean states and shows the depth effect without any glow.
    ShaderResetEffect();
    ShaderEndGlow();
    ShaderSetEffect(eShaderEffect_Depth);
    EXPECT_EQ(1u, GraphicsGetRenderState(RS::Z_WRITE_ENABLE));
    EXPECT_EQ(Platform::FOG_EXP2, GraphicsGetRenderState(RS::FOG_TABLE_MODE));
    EXPECT_EQ(std::bit_cast<uint32_t>(ShaderGetFogDensity()), GraphicsGetRenderState(RS::FOG_DENSITY));
    ShaderResetEffect();
    RwCameraEndUpdate(m_pScene->GetCamera());
}

// Two texture sets are allowed only in the disabled mode. The base mode is used here, so the draw
// must raise the assertion.
TEST_F(ShaderPasses, TwoTextureSetsOutsideThePlainPassAssert)
{
    RpGeometry* pGeometry = RpGeometryCreate(3, 1, rpGEOMETRYPOSITIONS | rpGEOMETRYTEXTURED2);
    RpAtomic* pAtomic = RpAtomicCreate();
    RpAtomicSetGeometry(pAtomic, pGeometry, 0);
    // The atomic holds its own reference to the geometry, so the test can give up its reference
    // now; destroying the atomic at the end then frees the geometry too.
    RpGeometryDestroy(pGeometry);
    RpNormMapAtomicInitialize(pAtomic, eShaderAtomicPipeline_Static);
    {
        TestSupport::ExpectAssertions assertions;
        Draw(eShaderRenderingMode_Base, pAtomic);
        // Only the presence of this assertion is checked, not the number of assertions, so others
        // raised by the same draw do not matter.
        EXPECT_TRUE(assertions.Saw("normalmapTexCoors == 0 || RpShaderGetRenderingMode() == eShaderRenderingMode_Disabled"));
    }
    RpAtomicDestroy(pAtomic);
}

TEST_F(ShaderPasses, FadeFactorOutsideItsRangeAssertsAndIsKept)
{
    const struct {
        float fFactor;
        const char* pExpression;
    } aCases[] = {{1.5f, "fFactor <= 1.0f"}, {-0.1f, "fFactor >= 0.0f"}};
    for (const auto& test : aCases) {
        // A new capture for each case starts the count at 0, so exactly one assertion can be
        // demanded every time.
        TestSupport::ExpectAssertions assertions;
        ShaderSetFadeFactor(test.fFactor);
        ASSERT_EQ(1u, assertions.Count());
        EXPECT_EQ(test.pExpression, assertions.Captured()[0].sExpression);
        EXPECT_EQ(test.fFactor, ShaderGetFadeFactor());
    }
    // The factor is global, so it is put back in range for the tests that follow.
    ShaderSetFadeFactor(0.0f);
}

// Normally the depth effect switches to the fog texture when it begins and back to the back buffer
// when it ends. A hold suspends the switch back, so a run of depth draws shares one target until
// the release. The target is checked inside the camera's update, after every step.
TEST_F(ShaderPasses, AHeldFogTextureStaysTheTargetOfEveryDepthDrawUntilReleased)
{
    // The fog texture is linear; the back buffer's colour surface is not.
    const auto drawsIntoFogTexture = [] {
        Platform::Device& device = *GraphicsGetDevice();
        uint32_t hSurface = 0;
        device.GetRenderTarget(hSurface);
        Platform::TextureDesc desc;
        device.GetSurfaceDesc(hSurface, desc);
        // GetRenderTarget hands out a surface that the caller has to release, and this helper runs
        // several times in the test.
        device.ReleaseSurface(hSurface);
        return desc.bLinear;
    };
    RpMaterial* pMaterial = PlainMaterial();
    RpAtomic* pFirst = m_pScene->AddSphere({-1, 0, 0}, pMaterial, 3, 4);
    // A second atomic is needed to show that the hold survives the end of the first depth draw and
    // is not used up by it.
    RpAtomic* pSecond = m_pScene->AddSphere({1, 0, 0}, pMaterial, 3, 4);
    RwCameraBeginUpdate(m_pScene->GetCamera());
    ShaderClearFogTexture();
    RpShaderSetRenderingMode(eShaderRenderingMode_Depth);
    ShaderHoldFogTexture();
    EXPECT_TRUE(drawsIntoFogTexture());
    for (RpAtomic* pAtomic : {pFirst, pSecond}) {
        RpAtomicRender(pAtomic);
        EXPECT_TRUE(drawsIntoFogTexture()) << "the depth effect's end leaves the held texture";
        EXPECT_EQ(0u, GraphicsGetRenderState(RS::FOG_ENABLE)) << "and still switches the device's fog off";
    }
    ShaderReleaseFogTexture();
    EXPECT_FALSE(drawsIntoFogTexture());
    // This draw runs without a hold, so the effect must restore the back buffer by itself again.
    RpAtomicRender(pFirst);
    EXPECT_FALSE(drawsIntoFogTexture()) << "released, each depth draw switches back again";
    RwCameraEndUpdate(m_pScene->GetCamera());
}

// The device's fog must go off even when there is no fog texture to end. The pass is released
// first to create that case, and the fog is switched on by hand so that switching it off can be
// seen.
TEST_F(ShaderPasses, EndingTheFogTextureWithoutOneStillSwitchesTheDevicesFogOff)
{
    ShaderReleaseFogPass();
    GraphicsSetRenderState(RS::FOG_ENABLE, 1);
    TestSupport::ExpectAssertions assertions;
    ShaderEndFogTexture();
    EXPECT_EQ("s_bFogPassInitialized", assertions.Expressions());
    EXPECT_EQ(0u, GraphicsGetRenderState(RS::FOG_ENABLE)) << "later draws are not fogged";
}

// The pass draws over the whole frame, so it has to give back the texture, stage states and render
// states it changes. The test sets recognisable values, runs the pass over an empty frame, then
// checks the states and the picture.
TEST_F(ShaderPasses, FogPassPutsTheFarColourWhereNothingDrewAndRestoresItsStates)
{
    // Three different channel values make a swapped channel visible. They read back as 255, 128
    // and 0, since 0.5 * 255 = 127.5 rounds up.
    ShaderSetFogFarColor(1.0f, 0.5f, 0.0f, 1.0f);
    Platform::Device& device = *GraphicsGetDevice();
    uint32_t hKept = 0;
    device.Textures().Create(4, 4, hKept);
    device.SetTexture(0, hKept);
    device.SetTextureStageState(0, TSS::ADDRESS_U, Platform::TADDRESS_MIRROR);
    device.SetTextureStageState(1, TSS::COLOR_OP, 4);
    GraphicsSetRenderState(RS::CULL_MODE, Platform::CULL_CW);
    GraphicsSetRenderState(RS::SRC_BLEND, Platform::BLEND_ONE);
    GraphicsSetRenderState(RS::Z_ENABLE, 1);
    // The frame is cleared to black at depth 1, the far end, so any orange found later can come
    // only from the fog pass.
    GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    // The fog texture must be cleared before the pass reads it; with no depth draw in between,
    // every pixel counts as one where nothing drew.
    ShaderClearFogTexture();
    ShaderRenderFogPass();

    uint32_t hTexture = 0, nAddress = 0, nOp = 0;
    device.GetTexture(0, hTexture);
    device.GetTextureStageState(0, TSS::ADDRESS_U, nAddress);
    device.GetTextureStageState(1, TSS::COLOR_OP, nOp);
    EXPECT_EQ(hKept, hTexture);
    EXPECT_EQ(Platform::TADDRESS_MIRROR, nAddress);
    EXPECT_EQ(4u, nOp);
    // The pass sent the cached states first and set its own straight on the device.
    auto deviceState = [&](uint32_t nState) {
        // This asks the device itself, since GraphicsGetRenderState could return a cached value
        // and miss a state the pass had changed directly.
        uint32_t nValue = 0;
        device.GetRenderState(nState, nValue);
        return nValue;
    };
    EXPECT_EQ(Platform::CULL_CW, deviceState(RS::CULL_MODE));
    EXPECT_EQ(Platform::BLEND_ONE, deviceState(RS::SRC_BLEND));
    EXPECT_EQ(1u, deviceState(RS::Z_ENABLE));
    EXPECT_EQ(0u, deviceState(RS::FOG_ENABLE));
    const std::vector<uint8_t> pixels = Platform::DisplayReadBackBuffer();
    // The samples are the first pixel, the one in the middle of row 240 and the last of the 720 x
    // 480 frame. Each pixel takes four bytes, red first, hence the factor 4.
    for (size_t nPixel : {size_t{0}, size_t{720 * 240 + 360}, size_t{720 * 480 - 1}}) {
        SCOPED_TRACE(nPixel);
        EXPECT_EQ(255, pixels[4 * nPixel]);
        EXPECT_EQ(128, pixels[4 * nPixel + 1]);
        EXPECT_EQ(0, pixels[4 * nPixel + 2]);
    }
    // The texture is unbound before it is released so that the stage does not keep pointing at it.
    device.SetTexture(0, 0);
    device.Textures().Release(hKept);
    ShaderSetFogFarColor(1.0f, 1.0f, 1.0f, 1.0f);
}

// Two spheres under two point lights: a normal-mapped one with a highlight (on the right, as
// the camera looks along +z) and a plain one. In fog the frame's alpha is the share of the
// frame kept: 0 where only fog is.
class ShaderPicture : public ShaderPasses {
protected:
    void BuildScene()
    {
        // The highlight needs a specular power above 0, so only this sphere shows one; the plain
        // material's power is 0.
        RpMaterial* pBumpy = m_pScene->AddMaterial(m_pTexture, m_pNormalMap, 8.0f, {1, 1, 1, 1});
        RpMaterial* pPlain = PlainMaterial();
        m_pScene->AddSphere({-1.3f, 0, 0}, pBumpy);
        m_pScene->AddSphere({1.3f, 0, 0}, pPlain);
        // The warm light stands on the side of the normal-mapped sphere and the blue one on the
        // side of the plain sphere. Changing any of these numbers changes both reference pictures.
        m_pScene->AddLight({{-3, 2, -3}, 10, {1.0f, 0.9f, 0.8f, 1}, {1, 1, 1, 1}});
        m_pScene->AddLight({{3, -1, -2}, 8, {0.2f, 0.4f, 1.0f, 1}, {0.5f, 0.5f, 1, 1}});
    }
};

TEST_F(ShaderPicture, TwoLitSpheresMatchTheirReference)
{
    BuildScene();
    m_pScene->RenderFrame(false);
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Shader/golden/lit_spheres.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
}

TEST_F(ShaderPicture, TwoLitSpheresInFogMatchTheirReference)
{
    BuildScene();
    // The near and far colours differ, so the picture also depends on how the fog blends between
    // them. They must be set before the frame is rendered.
    ShaderSetFogDensity(0.1f);
    ShaderSetFogNearColor(0.6f, 0.7f, 0.8f, 1.0f);
    ShaderSetFogFarColor(0.5f, 0.55f, 0.6f, 1.0f);
    m_pScene->RenderFrame(true);
    // The fog settings are global and are put back for later tests. The finished frame is already
    // in the back buffer, so this does not alter the picture compared below.
    ShaderSetFogDensity(0.05f);
    ShaderSetFogNearColor(1, 1, 1, 1);
    ShaderSetFogFarColor(1, 1, 1, 1);
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Shader/golden/fogged_spheres.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
}

} // namespace
