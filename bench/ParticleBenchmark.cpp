// 10 000 live particles a frame: moved and recoloured by their emitter, copied into its pool's
// tank and drawn through it, against 10 000 quads built once and drawn with one plain device
// call. Both draw onto the headless 720 x 480 back buffer and wait for the picture
// (one read-back a frame), so the ratio of the two is what the emitter, pool and tank add to a bare draw.
#include "DdsWriter.h"
#include "Game/Engine/ParticleSystem/ParticleEmitter.h"
#include "Game/Engine/ParticleSystem/ParticlePool.h"
#include "Game/Engine/ParticleSystem/ParticleSystem.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Graphics/Graphics.h"
#include "Kits/RenderWare/RwXboxTextureState.h"
#include "Platform/Display/Display.h"
#include "Platform/Files/Drive.h"
#include "Platform/System/Random.h"
#include "Platform/Textures/PixelFormats.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/PathResolver.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t PARTICLE_COUNT = 10000;
constexpr float FRAME_TIME = 1.0f / 60.0f;

// The graphics layer open on a temporary drive that holds the particle texture.
class Stage {
public:
    Stage()
    {
        std::string sFolder = (std::filesystem::temp_directory_path() / "dravelin-bench-XXXXXX").string();
        if (mkdtemp(sFolder.data()) != nullptr)
            m_sFolder = sFolder;
        Platform::SetDriveFolder(m_sFolder);
        const DdsWriter::DdsContent content{Platform::TextureFormat::A8R8G8B8, 1,
                                           {DdsWriter::SolidImage(16, 16, 0x80FFFFFF)}};
        std::vector<uint8_t> file;
        std::string sError;
        DdsWriter::EncodeDds(content, file, sError);
        std::filesystem::create_directories(m_sFolder + "/Data");
        std::ofstream(m_sFolder + "/Data/Spark.dds", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        Platform::SetDisplaySettings({.bHeadless = true, .bPaceFrames = false});
        SetPathResolver(&m_Resolver);
        GraphicsOpen();
        CreateAllFactories();
    }

    ~Stage()
    {
        DestroyInstances(ALL_CONTEXTS);
        TerminateAllFactories();
        GraphicsClose();
        SetPathResolver(nullptr);
        std::error_code error;
        std::filesystem::remove_all(m_sFolder, error);
    }

    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

private:
    std::string m_sFolder;
    TPathResolver m_Resolver;
};

// A system of one emitter whose pool holds PARTICLE_COUNT particles that never die: the first two
// frames fill it, every later one moves and colours them all and copies them into the tank.
TParticleSystem* MakeFullSystem()
{
    auto* pRoot = static_cast<TSceneRoot*>(TSceneRoot::GetFactory()->CreateInstance(0));
    pRoot->Initialize(false);
    const auto MakeNode = [pRoot](TSceneNode* pParent) {
        auto* pNode = static_cast<TSceneNode*>(TSceneNode::GetFactory()->CreateInstance(0));
        pNode->SetRoot(pRoot);
        pNode->SetParent(pParent);
        pNode->Initialize(false);
        return pNode;
    };
    TSceneNode* pSystemNode = MakeNode(nullptr);
    auto* pSystem = static_cast<TParticleSystem*>(TParticleSystem::GetFactory()->CreateInstance(0));
    pSystem->SetSceneElement(pSystemNode);
    pSystem->Initialize(false);
    auto* pPool = static_cast<TParticlePool*>(TParticlePool::GetFactory()->CreateInstance(0));
    pPool->SetMaxPoolSize(PARTICLE_COUNT);
    pPool->SetSize(0.02f);
    pPool->SetTexturePath("Data\\Spark");
    pPool->Initialize(false);
    auto* pEmitter = static_cast<TParticleEmitter*>(TParticleEmitter::GetFactory()->CreateInstance(0));
    pEmitter->SetSceneElement(MakeNode(pSystemNode));
    pEmitter->SetParentActivity(pSystem);
    pEmitter->SetPool(pPool);
    pEmitter->SetLife(1.0e6f);
    pEmitter->SetVelocity(0.01f);
    pEmitter->SetVelocityVariation(0.005f);
    pEmitter->SetLoop(true);
    pEmitter->AddParticleRateKey(0.0f, 1.0e7f);
    pEmitter->AddParticleRateKey(1.0f, 1.0e7f);
    pEmitter->AddColorKey(1.0f, {1.0f, 0.3f, 0.1f, 0.2f});
    pEmitter->Initialize(false);
    pSystem->Restart();
    return pSystem;
}

void Frame(TParticleSystem* pSystem)
{
    pSystem->BeginFrame(FRAME_TIME);
    pSystem->Update(FRAME_TIME);
    pSystem->EndFrame(FRAME_TIME);
}

void BM_SystemUpdateAndDraw(benchmark::State& state)
{
    Stage stage;
    Platform::SeedRand(1);
    TParticleSystem* pSystem = MakeFullSystem();
    Frame(pSystem);
    Frame(pSystem);
    for (auto _ : state) {
        Frame(pSystem);
        GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
        pSystem->Render();
        benchmark::DoNotOptimize(Platform::DisplayReadBackBuffer());
    }
    state.SetItemsProcessed(state.iterations() * PARTICLE_COUNT);
}

// Where quad n of the plain draw lies: a cloud in front of the device's identity view.
RwV3d PlainQuadAt(int32_t n)
{
    const float fAngle = 0.0137f * static_cast<float>(n);
    const float fRadius = 0.9f * static_cast<float>(n % 100) / 100.0f;
    return {fRadius * std::cos(fAngle), fRadius * std::sin(fAngle), 0.5f};
}

// The vertices of the plain draw: position, colour and texture coordinates, six per quad.
struct PlainVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

void BM_PlainQuadsOneCall(benchmark::State& state)
{
    Stage stage;
    std::vector<PlainVertex> vertices;
    const float fHalf = 0.01f;
    const float aCornerX[6] = {-fHalf, fHalf, fHalf, -fHalf, fHalf, -fHalf};
    const float aCornerY[6] = {fHalf, fHalf, -fHalf, fHalf, -fHalf, -fHalf};
    const float aU[6] = {0, 1, 1, 0, 1, 0};
    const float aV[6] = {0, 0, 1, 0, 1, 1};
    for (int32_t n = 0; n < PARTICLE_COUNT; ++n) {
        const RwV3d p = PlainQuadAt(n);
        for (int i = 0; i < 6; ++i)
            vertices.push_back({p.x + aCornerX[i], p.y + aCornerY[i], p.z, 0xFFFF9933, aU[i], aV[i]});
    }
    // The same texture, blending and depth state as the pool's draw.
    auto* pPool = static_cast<TParticlePool*>(TParticlePool::GetFactory()->CreateInstance(0));
    pPool->SetTexturePath("Data\\Spark");
    pPool->Initialize(false);
    const uint32_t nFormat = 0x002 | 0x040 | 0x100; // position, diffuse colour, one texture set
    for (auto _ : state) {
        GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
        GraphicsSetVertexShader(nFormat);
        GraphicsSetRenderState(Platform::RenderState::ALPHA_BLEND_ENABLE, 1);
        GraphicsSetRenderState(Platform::RenderState::Z_ENABLE, 0);
        GraphicsSetRenderState(Platform::RenderState::SRC_BLEND, Platform::BLEND_SRC_ALPHA);
        GraphicsSetRenderState(Platform::RenderState::DEST_BLEND, Platform::BLEND_INV_SRC_ALPHA);
        RwXboxRenderStateSetTexture(pPool->GetTexture(), 0);
        GraphicsFlushRenderStates();
        GraphicsDrawVerticesUP(5, static_cast<uint32_t>(vertices.size()), vertices.data(), sizeof(PlainVertex));
        benchmark::DoNotOptimize(Platform::DisplayReadBackBuffer());
    }
    state.SetItemsProcessed(state.iterations() * PARTICLE_COUNT);
}

} // namespace

BENCHMARK(BM_SystemUpdateAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQuadsOneCall)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
