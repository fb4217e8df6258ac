// Frames of the busiest moment of the demo level, headless at the game's fixed step: the mid-boss
// in its arena with its two cannons, the level's three waves started there at once and the
// autopilot flying the first fighter and firing at them, with every bullet and explosion they bring. Measured: the update
// of a frame (pads, the level's frame, the garbage pass), the drawing of a frame (finished by the
// device), and the update again with 16 to 512 wave enemies kept flying, where a counter gives
// the update time per live actor and the program ends with that time at the most enemies over
// the time at the fewest: an update that grows with its actors keeps it near 1. Beside each drawing,
// the same frame's visible triangles drawn once, textured, by the kit's own plain path: the
// program ends with the drawing's time over that pass's. The update runs on this thread alone and is measured in
// its processor time, which other work on the machine does not stretch; the drawing is finished
// by the device's own threads and is measured in real time.
//
// Every benchmark plays the level from its start to the moment once and then runs a fixed number
// of frames, so that each measures the same stretch of the game.
#include "Game/Graphics/Graphics.h"
#include "Game/Main/Actors/BulletActor.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/MidbossActor.h"
#include "Game/Main/Actors/WaveCategory.h"
#include "Game/Main/Actors/WaveEnemyActor.h"
#include "Game/Main/Actors/WaveEnemyCategory.h"
#include "Game/Main/Actors/WaveEnemySpawnArgs.h"
#include "Game/Main/Actors/WaveSpawner.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/GameMain.h"
#include "Game/Main/DemoMoments.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/TriggerHandlerData.h"
#include "Kits/RenderWare/RpAtomic.h"
#include "Kits/RenderWare/RwCamera.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "Kits/RenderWare/RxPipeline.h"
#include "Platform/Display/Display.h"
#include "DemoDrive.h"
#include "Ratios.h"
#include "Platform/Display/Gl.h"
#include "Platform/Files/Drive.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/PathResolver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Long enough for any run of the level to bring the mid-boss.
constexpr int MAX_FRAMES = 30 * 240;
// From the mid-boss's arrival to the moment: its rings faded in, the waves' first groups out.
constexpr float MIDBOSS_SECONDS = 2.0f;
constexpr float WAVES_SECONDS = 2.0f;
// Frames measured per benchmark: ten seconds of the game's time.
constexpr int FRAMES = 300;
constexpr int RENDERS = 60;

// The level played to the busiest moment, for the length of one benchmark.
class BusiestMoment {
public:
    BusiestMoment()
    {
        static DemoDrive drive;
        g_nLastUniqueId = 0;
        CreateAllFactories();
        m_pDemo = std::make_unique<TestSupport::DemoMoments>();
        auto* pMidboss = Cast<TMidbossActor>(FindInstanceByName("Midboss.Level01"));
        if (!m_pDemo->Loaded() || pMidboss == nullptr)
            Fail("the demo level did not load with its mid-boss");
        m_pDemo->SetPiloted(true);
        if (!m_pDemo->RunUntil([pMidboss] { return pMidboss->GetParentActivity() != nullptr; }, MAX_FRAMES))
            Fail("the mid-boss never came");
        m_pDemo->RunFor(MIDBOSS_SECONDS);
        for (const char* pWave : {"Wave1.Spawner", "Wave2.Spawner", "SmallEnemyWave.Spawner"})
            StartWave(Cast<TWaveSpawner>(FindInstanceByName(pWave)));
        m_pDemo->RunFor(WAVES_SECONDS);
    }
    ~BusiestMoment()
    {
        m_pDemo.reset();
        DestroyAllPackages();
        TerminateGarbage();
        TerminateAllFactories();
    }
    BusiestMoment(const BusiestMoment&) = delete;
    BusiestMoment& operator=(const BusiestMoment&) = delete;

    TestSupport::DemoMoments& Demo() { return *m_pDemo; }

    // The level's live actors of class T; TActor: the plane, fighters, enemies, bullets, rockets
    // and pickups.
    template <class T>
    int Live() const
    {
        int nCount = 0;
        for (TActivity* pActivity : m_pDemo->Level()->GetDescendantList())
            nCount += Cast<T>(pActivity) != nullptr ? 1 : 0;
        return nCount;
    }

    // Wave enemies of the first wave spread over its splines until nCount fly.
    void KeepWaveEnemies(int nCount)
    {
        auto* pSpawner = Cast<TWaveSpawner>(FindInstanceByName("Wave1.Spawner"));
        TWaveCategory* pWave = pSpawner != nullptr ? pSpawner->GetWaveCategory() : nullptr;
        TWaveEnemyCategory* pCategory = pWave != nullptr ? pWave->GetEnemyCategory() : nullptr;
        if (pCategory == nullptr)
            Fail("the first wave has no enemy category");
        std::unique_ptr<TSpawnArgs> pRecord(pCategory->CreateSpawnArgs());
        auto* pArgs = dynamic_cast<TWaveEnemySpawnArgs*>(pRecord.get());
        if (pArgs == nullptr)
            Fail("not a wave enemy spawn record");
        pArgs->in_pParentActivity = m_pDemo->Level();
        pArgs->in_pParentElement = m_pDemo->Plane()->GetSceneNode();
        pArgs->in_pSpawner = pSpawner;
        pArgs->in_fSplineSpeed = pWave->GetInitialSplineSpeed();
        for (int nMissing = nCount - Live<TWaveEnemyActor>(); nMissing > 0; --nMissing) {
            pArgs->in_fSplineIndex = static_cast<float>(nMissing % nCount) / static_cast<float>(nCount);
            pCategory->Spawn(*pArgs);
        }
    }

private:
    // As the wave's trigger starts it when the plane's marker passes.
    void StartWave(TWaveSpawner* pSpawner)
    {
        if (pSpawner == nullptr)
            Fail("a wave spawner is missing");
        TTriggerHandlerData data{nullptr, m_pDemo->Plane()->GetFlowMarker(), nullptr};
        pSpawner->OnStart(&data);
    }

    [[noreturn]] static void Fail(const char* pWhy)
    {
        std::fprintf(stderr, "DemoFrameBenchmark: %s\n", pWhy);
        std::exit(1);
    }

    std::unique_ptr<TestSupport::DemoMoments> m_pDemo;
};

void BM_FrameUpdate(benchmark::State& state)
{
    BusiestMoment moment;
    // What the moment holds as it begins.
    state.counters["enemies"] = moment.Live<TEnemyActor>();
    state.counters["bullets"] = moment.Live<TBulletActor>();
    int64_t nActors = 0;
    for (auto _ : state) {
        moment.Demo().Frame();
        state.PauseTiming();
        nActors += moment.Live<TActor>();
        state.ResumeTiming();
    }
    state.counters["actors"] = benchmark::Counter(static_cast<double>(nActors), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMillisecond)->Iterations(FRAMES);

// The atomics the frame draws, in its order, each drawn once through the kit's default pipeline
// (textured, no shader passes), onto a frame cleared as the game clears it.
int DrawPlainPass(BusiestMoment& moment, std::vector<TVisibleAtomic>& atomics)
{
    TLevel* pLevel = moment.Demo().Level();
    TSceneCamera* pCamera = pLevel->GetSceneCamera();
    TApplication::GetSingleton()->BeginRender();
    pCamera->BeginUpdate();
    atomics.clear();
    pLevel->CollectVisibleAtomics(RwCameraGetCurrentCamera(), atomics);
    RwRenderStateSet(rwRENDERSTATECULLMODE, reinterpret_cast<void*>(rwCULLMODECULLBACK));
    for (const TVisibleAtomic& visible : atomics) {
        RxPipeline* pPipeline = RpAtomicGetPipeline(visible.pAtomic);
        RpAtomicSetPipeline(visible.pAtomic, nullptr);
        RpAtomicRender(visible.pAtomic);
        RpAtomicSetPipeline(visible.pAtomic, pPipeline);
    }
    pCamera->EndUpdate();
    glFinish();
    return static_cast<int>(atomics.size());
}

void DrawFrame(BusiestMoment& moment)
{
    moment.Demo().Render();
    glFinish();
}

// Seconds of real time that f takes.
template <class F>
double Seconds(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration draws the frame and then the plain pass, each timed on its own, so that what
// else the machine does at the time weighs on both alike; the iteration's time is the frame's.
// Both are drawn once before the timing, so that neither pays for building its programs.
void BM_FrameRenderBesidePlainPass(benchmark::State& state)
{
    BusiestMoment moment;
    std::vector<TVisibleAtomic> atomics;
    DrawFrame(moment);
    DrawPlainPass(moment, atomics);
    double fFrameSeconds = 0.0;
    double fPlainSeconds = 0.0;
    int64_t nAtomics = 0;
    for (auto _ : state) {
        const double fFrame = Seconds([&] { DrawFrame(moment); });
        fPlainSeconds += Seconds([&] { nAtomics += DrawPlainPass(moment, atomics); });
        fFrameSeconds += fFrame;
        state.SetIterationTime(fFrame);
    }
    state.counters["actors"] = moment.Live<TActor>();
    state.counters["atomics"] = benchmark::Counter(static_cast<double>(nAtomics), benchmark::Counter::kAvgIterations);
    // Milliseconds per drawing.
    state.counters["frame_ms"] = benchmark::Counter(fFrameSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["plain_ms"] = benchmark::Counter(fPlainSeconds * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameRenderBesidePlainPass)->Unit(benchmark::kMillisecond)->Iterations(RENDERS)->UseManualTime();

// The argument: the wave enemies kept flying besides everything else of the moment.
void BM_FrameUpdatePerActor(benchmark::State& state)
{
    BusiestMoment moment;
    const int nEnemies = static_cast<int>(state.range(0));
    int64_t nActors = 0;
    for (auto _ : state) {
        state.PauseTiming();
        moment.KeepWaveEnemies(nEnemies);
        nActors += moment.Live<TActor>();
        state.ResumeTiming();
        moment.Demo().Frame();
    }
    state.counters["actors"] = benchmark::Counter(static_cast<double>(nActors), benchmark::Counter::kAvgIterations);
    // Seconds of update per live actor and frame.
    state.counters["per_actor"] =
        benchmark::Counter(static_cast<double>(nActors), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameUpdatePerActor)->Unit(benchmark::kMillisecond)->Iterations(FRAMES)->RangeMultiplier(2)->Range(16, 512);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrint(argc, argv,
                                    {{"update per actor, 512 / 16 extra enemies", "BM_FrameUpdatePerActor/512/iterations:300",
                                      "BM_FrameUpdatePerActor/16/iterations:300", "<= 1.5", BenchRatios::Measure::COUNTER, "per_actor"},
                                     {"frame drawn / one plain textured pass", "BM_FrameRenderBesidePlainPass/iterations:60/manual_time",
                                      "BM_FrameRenderBesidePlainPass/iterations:60/manual_time", "<= 2.5",
                                      BenchRatios::Measure::COUNTER, "frame_ms", "plain_ms"}});
}
