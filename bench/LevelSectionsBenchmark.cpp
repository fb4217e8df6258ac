// The frames of the demo level's first seconds against the frames of the rest of its round,
// headless at the game's fixed step with the autopilot flying the first fighter: each frame's
// update and drawing (finished by the device), in real time, as a player sees them. The program
// ends with the first seconds' frame over the rest's: a level whose start costs no more than its
// course keeps it near 1.
#include "Game/Graphics/Graphics.h"
#include "Game/Main/Application/GameMain.h"
#include "Game/Main/DemoMoments.h"
#include "Platform/Display/Display.h"
#include "Platform/Display/Gl.h"
#include "Platform/Files/Drive.h"
#include "DemoDrive.h"
#include "Ratios.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/PathResolver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The stretch a player meets first, from the level's start.
constexpr float FIRST_SECONDS = 12.0f;
// The rest of the round: the first section's remainder, the canyon and the arena, home to the
// start.
constexpr float ROUND_SECONDS = 170.0f;
// Frames measured of each.
constexpr int FRAMES = 120;

// The level from its start, for the length of one benchmark.
class LevelRound {
public:
    LevelRound()
    {
        static DemoDrive drive;
        g_nLastUniqueId = 0;
        CreateAllFactories();
        m_pDemo = std::make_unique<TestSupport::DemoMoments>();
        if (!m_pDemo->Loaded()) {
            std::fprintf(stderr, "LevelSectionsBenchmark: the demo level did not load\n");
            std::exit(1);
        }
        m_pDemo->SetPiloted(true);
    }
    ~LevelRound()
    {
        m_pDemo.reset();
        DestroyAllPackages();
        TerminateGarbage();
        TerminateAllFactories();
    }
    LevelRound(const LevelRound&) = delete;
    LevelRound& operator=(const LevelRound&) = delete;

    TestSupport::DemoMoments& Demo() { return *m_pDemo; }

    // Seconds of real time of one frame: its update and its drawing.
    double TimedFrame()
    {
        const auto start = std::chrono::steady_clock::now();
        m_pDemo->Frame();
        m_pDemo->Render();
        glFinish();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::unique_ptr<TestSupport::DemoMoments> m_pDemo;
};

int FramesOf(float fSeconds) { return static_cast<int>(fSeconds / TestSupport::DemoMoments::FRAME); }

// Every frame of the first seconds, spread evenly over them.
void BM_FirstSecondsFrame(benchmark::State& state)
{
    LevelRound round;
    const int nEvery = FramesOf(FIRST_SECONDS) / FRAMES;
    for (auto _ : state) {
        for (int i = 1; i < nEvery; ++i)
            round.Demo().Frame();
        state.SetIterationTime(round.TimedFrame());
    }
}
BENCHMARK(BM_FirstSecondsFrame)->Unit(benchmark::kMillisecond)->Iterations(FRAMES)->UseManualTime();

// Frames spread evenly over the rest of the round, each drawn; the frames between are updated only.
void BM_RestOfRoundFrame(benchmark::State& state)
{
    LevelRound round;
    for (int i = FramesOf(FIRST_SECONDS); i > 0; --i)
        round.Demo().Frame();
    const int nEvery = FramesOf(ROUND_SECONDS - FIRST_SECONDS) / FRAMES;
    for (auto _ : state) {
        for (int i = 1; i < nEvery; ++i)
            round.Demo().Frame();
        state.SetIterationTime(round.TimedFrame());
    }
}
BENCHMARK(BM_RestOfRoundFrame)->Unit(benchmark::kMillisecond)->Iterations(FRAMES)->UseManualTime();



} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrint(argc, argv,
                                    {{"first 12 s frame / rest of round frame", "BM_FirstSecondsFrame/iterations:120/manual_time",
                                      "BM_RestOfRoundFrame/iterations:120/manual_time", "<= 1.25",
                                      BenchRatios::Measure::REAL_TIME}});
}
