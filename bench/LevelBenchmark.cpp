// The demo level: segment casts through its parts' octrees against a plain loop over all its
// triangles, and loading its level file against reading the file's bytes. The casts are short
// segments scattered over the level, as a fighter's movement in one frame; a counter gives the
// hits, to compare. The program ends with the ratios of the two pairs.
#include "Game/Engine/ActorSystem/Level.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Platform/Files/Drive.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceWalks.h"
#include "Ratios.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr const char* DEMO_LEVEL = "D:\\Data\\Game\\Levels\\Demo.zel";
constexpr size_t SEGMENTS = 1024;

// The demo level loaded into a scene root's world, for the length of one benchmark.
class DemoLevel {
public:
    DemoLevel()
    {
        Platform::SetDriveFolder(DEMO_DRIVE_FOLDER);
        CreateAllFactories();
        m_pRoot = static_cast<TSceneRoot*>(TSceneRoot::GetFactory()->CreateInstance(0));
        m_pRoot->Initialize(false);
        m_pLevel = MakeLevel(m_pRoot);
    }
    ~DemoLevel()
    {
        DestroyInstances(ALL_CONTEXTS);
        TerminateGarbage();
        TerminateAllFactories();
    }
    DemoLevel(const DemoLevel&) = delete;
    DemoLevel& operator=(const DemoLevel&) = delete;

    static TLevel* MakeLevel(TSceneRoot* pRoot)
    {
        auto* pLevel = static_cast<TLevel*>(TLevel::GetFactory()->CreateInstance(0));
        pLevel->SetSceneRoot(pRoot);
        pLevel->Initialize(false);
        pLevel->Load(DEMO_LEVEL);
        return pLevel;
    }

    TSceneRoot* m_pRoot;
    TLevel* m_pLevel;
};

// Segments of about 4 units from a fixed pseudo-random walk over the level's ground.
std::vector<TLevelCollisionInfo> Segments()
{
    std::vector<TLevelCollisionInfo> segments(SEGMENTS);
    uint32_t nSeed = 12345;
    const auto fnNext = [&nSeed](float fMin, float fMax) {
        nSeed = nSeed * 1664525u + 1013904223u;
        return fMin + (fMax - fMin) * static_cast<float>(nSeed >> 8) / static_cast<float>(1u << 24);
    };
    for (TLevelCollisionInfo& info : segments) {
        info.p3Start = {fnNext(-30, 30), fnNext(-2, 10), fnNext(0, 60)};
        info.p3End = {info.p3Start.x + fnNext(-2, 2), info.p3Start.y + fnNext(-4, 1), info.p3Start.z + fnNext(-2, 2)};
    }
    return segments;
}

void BM_CastThroughOctrees(benchmark::State& state)
{
    const DemoLevel level;
    std::vector<TLevelCollisionInfo> segments = Segments();
    int64_t nHits = 0;
    for (auto _ : state)
        for (TLevelCollisionInfo& info : segments)
            nHits += TLevel::IntersectSegment(level.m_pLevel->GetParts(), info) ? 1 : 0;
    state.counters["hits per pass"] = static_cast<double>(nHits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(SEGMENTS));
}

void BM_CastBruteForce(benchmark::State& state)
{
    const DemoLevel level;
    std::vector<std::array<RwV3d, 3>> triangles;
    for (const TOctreePart& part : level.m_pLevel->GetParts())
        for (const TPolygon& polygon : part.GetPolygons())
            for (int32_t i = 1; i + 1 < polygon.GetNumVertices(); ++i)
                triangles.push_back({polygon.GetVertex(0), polygon.GetVertex(i), polygon.GetVertex(i + 1)});
    const std::vector<TLevelCollisionInfo> segments = Segments();
    int64_t nHits = 0;
    for (auto _ : state)
        for (const TLevelCollisionInfo& info : segments) {
            const RwV3d a{info.p3Start.x, info.p3Start.y, info.p3Start.z};
            const RwV3d b{info.p3End.x, info.p3End.y, info.p3End.z};
            float fBest = 1.0001f;
            for (const std::array<RwV3d, 3>& t : triangles) {
                const float f = IntersectSegmentTriangle(t[0], t[1], t[2], a, b);
                if (f > 0.0f && f < fBest)
                    fBest = f;
            }
            nHits += fBest <= 1.0f ? 1 : 0;
        }
    state.counters["hits per pass"] = static_cast<double>(nHits) / static_cast<double>(state.iterations());
    state.counters["triangles"] = static_cast<double>(triangles.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(SEGMENTS));
}

void BM_LoadDemoLevel(benchmark::State& state)
{
    const DemoLevel level;
    for (auto _ : state) {
        TLevel* pLevel = DemoLevel::MakeLevel(level.m_pRoot);
        benchmark::DoNotOptimize(pLevel->GetParts().data());
        // The load alone is timed, as the read alone is on the other side.
        state.PauseTiming();
        MarkAsGarbage(pLevel);
        TerminateGarbage();
        state.ResumeTiming();
    }
}

void BM_ReadDemoLevelBytes(benchmark::State& state)
{
    const DemoLevel level;
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        Platform::ReadDriveFile(DEMO_LEVEL, bytes, 1u << 26);
        benchmark::DoNotOptimize(bytes.data());
    }
}

BENCHMARK(BM_CastThroughOctrees)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CastBruteForce)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadDemoLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadDemoLevelBytes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrint(argc, argv,
                                    {{"octree casts / brute force", "BM_CastThroughOctrees", "BM_CastBruteForce", "well below 1"},
                                     {"level load / raw read", "BM_LoadDemoLevel", "BM_ReadDemoLevelBytes", "<= 3"}});
}
