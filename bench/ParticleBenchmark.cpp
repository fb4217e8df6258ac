// 10 000 live particles a frame: moved and recoloured as their holders do, copied into a particle
// pool's tank and drawn through it, against the same 10 000 quads built once and drawn with one
// plain device call. Both draw onto the headless 720 x 480 back buffer and wait for the picture
// (one read-back a frame), so the ratio of the two is what the pool and tank add to a bare draw.
#include "DdsWriter.h"
#include "Game/Engine/ParticleSystem/ParticlePool.h"
#include "Game/Graphics/Graphics.h"
#include "Kits/RenderWare/RwXboxTextureState.h"
#include "Platform/Display/Display.h"
#include "Platform/Files/Drive.h"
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
        DdsWriter::DdsContent content{Platform::TextureFormat::A8R8G8B8, 1, {DdsWriter::SolidImage(16, 16, 0x80FFFFFF)}};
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

// Where particle n starts and how it moves: a cloud in front of the device's identity view.
RwV3d StartOf(int32_t n)
{
    const float fAngle = 0.0137f * static_cast<float>(n);
    const float fRadius = 0.9f * static_cast<float>(n % 100) / 100.0f;
    return {fRadius * std::cos(fAngle), fRadius * std::sin(fAngle), 0.5f};
}

void BM_PoolUpdateAndDraw(benchmark::State& state)
{
    Stage stage;
    auto* pPool = static_cast<TParticlePool*>(TParticlePool::GetFactory()->CreateInstance(0));
    pPool->SetMaxPoolSize(PARTICLE_COUNT);
    pPool->SetSize(0.02f);
    pPool->SetTexturePath("Data\\Spark");
    pPool->Initialize(false);
    std::vector<TBasicParticle*> particles;
    std::vector<RwV3d> velocities;
    for (int32_t n = 0; n < PARTICLE_COUNT; ++n) {
        TBasicParticle* pParticle = pPool->AllocateParticle();
        *pParticle = {StartOf(n), 1.0f, 1.0f, 0.6f, 0.2f};
        particles.push_back(pParticle);
        const RwV3d start = StartOf(n);
        velocities.push_back({0.1f * start.x, 0.1f * start.y, 0.0f});
    }
    float fAge = 0.0f;
    for (auto _ : state) {
        fAge += FRAME_TIME;
        const float fFade = 1.0f - std::fmod(fAge, 1.0f);
        for (size_t i = 0; i < particles.size(); ++i) {
            TBasicParticle& particle = *particles[i];
            particle.m_Position.x += velocities[i].x * FRAME_TIME;
            particle.m_Position.y += velocities[i].y * FRAME_TIME;
            particle.m_fAlpha = fFade;
            particle.m_fGreen = 0.6f * fFade;
        }
        GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
        pPool->Render();
        benchmark::DoNotOptimize(Platform::DisplayReadBackBuffer());
    }
    state.SetItemsProcessed(state.iterations() * PARTICLE_COUNT);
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
        const RwV3d p = StartOf(n);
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

BENCHMARK(BM_PoolUpdateAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQuadsOneCall)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
