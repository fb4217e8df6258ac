// A frame of 50 spheres under 4 point lights drawn through the shader passes (depth, one pass per
// light, base), against the same triangles drawn once by the kit's own lit path. Each frame ends
// when the device has finished it. The ratio of the two times is the price of the passes.
#include "Game/Graphics/Graphics.h"
#include "Game/Shader/ShaderScene.h"
#include "Kits/RenderWare/RwTexture.h"
#include "Platform/Display/Display.h"
#include "Platform/Display/Gl.h"
#include "Platform/Files/Drive.h"
#include "TAV/Core/PathResolver.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int BODY_COUNT = 50;
constexpr int LIGHT_COUNT = 4;

// The graphics layer open on the demo drive, and the scene.
class ShaderPassWorld {
public:
    ShaderPassWorld()
    {
        Platform::SetDisplaySettings({.bHeadless = true, .bPaceFrames = false});
        Platform::SetDriveFolder(DEMO_DRIVE_FOLDER);
        SetPathResolver(&m_Resolver);
        GraphicsOpen();
        m_pScene = std::make_unique<TestSupport::TShaderScene>();
        m_pTexture = TestSupport::TShaderScene::CreateCheckerTexture("checker", {255, 255, 255, 255},
                                                                     {200, 160, 120, 255});
        m_pNormalMap = TestSupport::TShaderScene::CreateRidgedNormalMap("ridges");
        RpMaterial* pBumpy = m_pScene->AddMaterial(m_pTexture, m_pNormalMap, 8.0f, {1, 1, 1, 1});
        RpMaterial* pPlain = m_pScene->AddMaterial(m_pTexture, nullptr, 0.0f, {1, 1, 1, 1});
        for (int i = 0; i < BODY_COUNT; ++i) {
            const RwV3d position{static_cast<float>(i % 10) * 0.9f - 4.0f, static_cast<float>(i / 10) * 0.9f - 1.8f,
                                 static_cast<float>(i % 3)};
            m_pScene->AddSphere(position, i % 2 == 0 ? pBumpy : pPlain);
        }
        for (int i = 0; i < LIGHT_COUNT; ++i)
            m_pScene->AddLight({{static_cast<float>(i) * 3.0f - 4.5f, 2, -2}, 8, {0.6f, 0.6f, 0.5f, 1}, {1, 1, 1, 1}});
    }

    ~ShaderPassWorld()
    {
        m_pScene.reset();
        RwTextureDestroy(m_pTexture);
        RwTextureDestroy(m_pNormalMap);
        GraphicsClose();
        SetPathResolver(nullptr);
    }

    TestSupport::TShaderScene& Scene() { return *m_pScene; }

private:
    TPathResolver m_Resolver;
    std::unique_ptr<TestSupport::TShaderScene> m_pScene;
    RwTexture* m_pTexture = nullptr;
    RwTexture* m_pNormalMap = nullptr;
};

ShaderPassWorld& World()
{
    static ShaderPassWorld world;
    return world;
}

void BM_ShaderPasses(benchmark::State& state)
{
    ShaderPassWorld& world = World();
    for (auto _ : state) {
        world.Scene().RenderFrame(false);
        glFinish();
    }
}
BENCHMARK(BM_ShaderPasses)->Unit(benchmark::kMillisecond);

void BM_OnePlainPass(benchmark::State& state)
{
    ShaderPassWorld& world = World();
    for (auto _ : state) {
        world.Scene().RenderPlainFrame();
        glFinish();
    }
}
BENCHMARK(BM_OnePlainPass)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
