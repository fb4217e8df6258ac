// The rectangle a point light's pass is drawn in: the light pass drawn inside it leaves the very
// picture the pass gives over the whole viewport, it bounds only the geometry the light reaches,
// and a light that reaches no triangle has no rectangle.
#include "Game/Graphics/Graphics.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Shader/Shader.h"
#include "Game/Shader/ShaderLightScissor.h"
#include "Game/Shader/ShaderRenderState.h"
#include "Game/Shader/ShaderScene.h"
#include "Game/Shader/Xbox/ShaderXboxFogPass.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "Platform/Display/Display.h"

#include <memory>
#include <vector>

namespace {

using TestSupport::TShaderScene;

constexpr RwRGBA SCISSOR_WHITE{255, 255, 255, 255};
constexpr RwRGBAReal SPECULAR{1.0f, 1.0f, 1.0f, 1.0f};

class ShaderLightScissor : public OpenGraphics {
protected:
    void SetUp() override
    {
        OpenGraphics::SetUp();
        m_pScene = std::make_unique<TShaderScene>();
        m_pTexture = TShaderScene::CreateCheckerTexture("checker", SCISSOR_WHITE, {200, 160, 120, 255});
        m_pNormalMap = TShaderScene::CreateRidgedNormalMap("ridges");
        RpMaterial* pBumpy = m_pScene->AddMaterial(m_pTexture, m_pNormalMap, 8.0f, SPECULAR);
        RpMaterial* pPlain = m_pScene->AddMaterial(m_pTexture, nullptr, 0.0f, SPECULAR);
        // Spheres along the picture's width; coarse ones, whose triangles reach beyond a light
        // that meets only their nearest corners.
        m_Atomics.push_back(m_pScene->AddSphere({-2.5f, 0, 0}, pBumpy, 4, 6));
        m_Atomics.push_back(m_pScene->AddSphere({0, 0, 0}, pPlain, 4, 6));
        m_Atomics.push_back(m_pScene->AddSphere({2.5f, 0, 0}, pBumpy, 12, 16));
    }

    void TearDown() override
    {
        GraphicsSetScissor(nullptr);
        RpShaderSetRenderingMode(eShaderRenderingMode_Base);
        m_pScene.reset();
        RwTextureDestroy(m_pTexture);
        RwTextureDestroy(m_pNormalMap);
        OpenGraphics::TearDown();
    }

    void RenderAll()
    {
        for (RpAtomic* pAtomic : m_Atomics)
            RpAtomicRender(pAtomic);
    }

    // Depth, the light's pass (inside its rectangle when asked), base; the picture. Tells whether
    // the light had a rectangle and which.
    std::vector<uint8_t> Frame(const TestSupport::TScenePointLight& light, bool bScissor, bool& bLit,
                               Platform::DeviceRect& rect)
    {
        RwCamera* pCamera = m_pScene->GetCamera();
        RwCameraBeginUpdate(pCamera);
        const RwRGBA background{16, 24, 48, 255};
        RwCameraClear(pCamera, const_cast<RwRGBA*>(&background), rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
        RwRenderStateSet(rwRENDERSTATECULLMODE, reinterpret_cast<void*>(rwCULLMODECULLBACK));
        ShaderClearFogTexture();
        RpShaderSetRenderingMode(eShaderRenderingMode_Depth);
        RenderAll();
        const float aPosition[4] = {light.position.x, light.position.y, light.position.z, 1.0f / light.fRadius};
        RpShaderSetRS(eShaderRS_LightPosition, aPosition);
        RpShaderSetRS(eShaderRS_LightColor, &light.color.red);
        RpShaderSetRS(eShaderRS_LightSpecColor, &light.specularColor.red);
        TShaderLightScissor scissor;
        scissor.Begin(light.position, aPosition[3]);
        for (RpAtomic* pAtomic : m_Atomics)
            scissor.AddAtomic(pAtomic);
        bLit = scissor.GetRect(rect);
        if (bScissor && bLit)
            GraphicsSetScissor(&rect);
        RpShaderSetRenderingMode(eShaderRenderingMode_PointLight);
        if (!bScissor || bLit)
            RenderAll();
        GraphicsSetScissor(nullptr);
        RpShaderSetRenderingMode(eShaderRenderingMode_Base);
        RenderAll();
        RpShaderSetRenderingMode(eShaderRenderingMode_Disabled);
        RwCameraEndUpdate(pCamera);
        return Platform::DisplayReadBackBuffer();
    }

    std::unique_ptr<TShaderScene> m_pScene;
    RwTexture* m_pTexture = nullptr;
    RwTexture* m_pNormalMap = nullptr;
    std::vector<RpAtomic*> m_Atomics;
};

struct ScissorCase {
    const char* pName;
    TestSupport::TScenePointLight light;
    bool bLit;
};

TEST_F(ShaderLightScissor, LightPassInsideItsRectangleChangesNoPixelOfThePicture)
{
    const ScissorCase cases[] = {
        {"grazing the coarse left sphere", {{-2.5f, 0.0f, -1.6f}, 1.0f, {1, 0.9f, 0.8f, 1}, SPECULAR}, true},
        {"on the fine right sphere", {{2.5f, 1.0f, -1.0f}, 1.5f, {0.3f, 0.5f, 1, 1}, SPECULAR}, true},
        {"over all three", {{0.0f, 2.0f, -3.0f}, 8.0f, {1, 1, 1, 1}, SPECULAR}, true},
        {"round the eye", {{0.0f, 0.0f, -9.0f}, 12.0f, {1, 1, 1, 1}, SPECULAR}, true},
        {"far from every sphere", {{0.0f, 6.0f, 0.0f}, 2.0f, {1, 1, 1, 1}, SPECULAR}, false},
    };
    const Platform::DeviceViewport& viewport = GraphicsGetDevice()->GetViewport();
    for (const ScissorCase& c : cases) {
        SCOPED_TRACE(c.pName);
        bool bLit = false;
        Platform::DeviceRect rect{};
        const std::vector<uint8_t> whole = Frame(c.light, false, bLit, rect);
        const std::vector<uint8_t> cut = Frame(c.light, true, bLit, rect);
        EXPECT_EQ(c.bLit, bLit);
        EXPECT_TRUE(whole == cut) << "the rectangle " << rect.nX << ", " << rect.nY << " " << rect.nWidth << " x "
                                  << rect.nHeight << " left out lit pixels";
        // The spheres fill a band across the middle of the picture, and no more is drawn.
        if (bLit) {
            EXPECT_LT(rect.nHeight, viewport.nHeight) << rect.nWidth << " x " << rect.nHeight;
        }
    }
}

TEST_F(ShaderLightScissor, CornerInsideTheSphereBringsItsWholeTriangle)
{
    // A light that reaches only the nearest corners of the coarse middle sphere: its rectangle
    // spans the triangles of those corners, wider than the light's own sphere on the screen.
    const TestSupport::TScenePointLight light{{0.0f, 0.0f, -1.0f}, 0.6f, {1, 1, 1, 1}, SPECULAR};
    bool bLit = false;
    Platform::DeviceRect rect{};
    Frame(light, true, bLit, rect);
    ASSERT_TRUE(bLit);
    // The camera 8 back, the window 0.4 wide over 720 pixels: the light's sphere of 0.6 at 7
    // spans about 154 pixels; the coarse sphere's triangles round its two front corners span its
    // whole width, about 225.
    EXPECT_GT(rect.nWidth, 190u);
    EXPECT_LT(rect.nWidth, 720u);
}

TEST_F(ShaderLightScissor, OneScissorBegunLightAfterLightBoundsAsANewOneDoes)
{
    // The light round the eye widens to the whole viewport and the far one reaches nothing: what
    // one light left must not reach the next.
    const TestSupport::TScenePointLight lights[] = {
        {{0.0f, 0.0f, -9.0f}, 12.0f, {1, 1, 1, 1}, SPECULAR}, {{0.0f, 6.0f, 0.0f}, 2.0f, {1, 1, 1, 1}, SPECULAR},
        {{-2.5f, 0.0f, -1.6f}, 1.0f, {1, 1, 1, 1}, SPECULAR}, {{2.5f, 1.0f, -1.0f}, 1.5f, {1, 1, 1, 1}, SPECULAR},
        {{0.0f, 6.0f, 0.0f}, 2.0f, {1, 1, 1, 1}, SPECULAR}};
    RwCamera* pCamera = m_pScene->GetCamera();
    RwCameraBeginUpdate(pCamera);
    TShaderLightScissor reused;
    for (const TestSupport::TScenePointLight& light : lights) {
        SCOPED_TRACE(testing::Message() << "light at " << light.position.x << ", " << light.position.y << ", "
                                        << light.position.z);
        TShaderLightScissor fresh;
        fresh.Begin(light.position, 1.0f / light.fRadius);
        reused.Begin(light.position, 1.0f / light.fRadius);
        for (RpAtomic* pAtomic : m_Atomics) {
            fresh.AddAtomic(pAtomic);
            reused.AddAtomic(pAtomic);
        }
        Platform::DeviceRect freshRect{};
        Platform::DeviceRect reusedRect{};
        const bool bFresh = fresh.GetRect(freshRect);
        ASSERT_EQ(bFresh, reused.GetRect(reusedRect));
        if (bFresh) {
            EXPECT_EQ(freshRect.nX, reusedRect.nX);
            EXPECT_EQ(freshRect.nY, reusedRect.nY);
            EXPECT_EQ(freshRect.nWidth, reusedRect.nWidth);
            EXPECT_EQ(freshRect.nHeight, reusedRect.nHeight);
        }
    }
    RwCameraEndUpdate(pCamera);
}

} // namespace
