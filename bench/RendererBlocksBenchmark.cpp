// A second of the software renderer's block traffic in the demo level: 45 frames, each taking
// 290 blocks of 64 KiB and a header, writing every page of them and freeing them a frame later,
// while smaller blocks taken among them live on for half a second. The blocks come from the C
// library's heap, whose free pages are handed back once at the second's end (malloc_trim, as the
// display once did), or from the game's block pool, which hands back its idle slots a little at
// a time. Each frame is timed: the counters give the second's slowest frame and its median, and
// the program ends with the slowest frame over the median for each, in one run.
#include "Platform/System/BlockPool.h"
#include "Ratios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <malloc.h>
#include <vector>

namespace {

constexpr int FRAMES_A_SECOND = 45;
constexpr int BLOCKS_A_FRAME = 290;
constexpr size_t BLOCK_SIZE = 64 * 1024 + 16;
constexpr size_t PAGE_SIZE = 4096;
constexpr int SMALL_BLOCKS_A_FRAME = 40;
constexpr size_t SMALL_BLOCK_SIZE = 200;
constexpr int SMALL_BLOCK_FRAMES = FRAMES_A_SECOND / 2;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

uint64_t NowMs()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

void WritePages(void* pBlock)
{
    auto* pBytes = static_cast<unsigned char*>(pBlock);
    for (size_t nOffset = 0; nOffset < BLOCK_SIZE; nOffset += PAGE_SIZE)
        pBytes[nOffset] = 1;
    benchmark::DoNotOptimize(pBlock);
}

// The blocks of the frame before, freed as the next frame takes its own, and the small blocks of
// the latest half second.
template <class Blocks>
void RunSecond(benchmark::State& state, Blocks& blocks, std::vector<void*>& previousFrame,
               std::vector<void*>& smallBlocks, size_t& nSmallNext, bool bHandBackAtEnd)
{
    std::array<double, FRAMES_A_SECOND> aFrameMs{};
    for (double& fFrameMs : aFrameMs) {
        const Clock::time_point start = Clock::now();
        std::vector<void*> frame;
        frame.reserve(BLOCKS_A_FRAME);
        for (int nBlock = 0; nBlock < BLOCKS_A_FRAME; ++nBlock) {
            frame.push_back(blocks.Take());
            WritePages(frame.back());
            if (nBlock % (BLOCKS_A_FRAME / SMALL_BLOCKS_A_FRAME) == 0) {
                std::free(smallBlocks[nSmallNext]);
                smallBlocks[nSmallNext] = std::malloc(SMALL_BLOCK_SIZE);
                benchmark::DoNotOptimize(smallBlocks[nSmallNext]);
                nSmallNext = (nSmallNext + 1) % smallBlocks.size();
            }
        }
        for (void* pBlock : previousFrame)
            blocks.Give(pBlock);
        previousFrame = std::move(frame);
        if (bHandBackAtEnd && &fFrameMs == &aFrameMs.back())
            malloc_trim(0);
        fFrameMs = MillisecondsSince(start);
    }
    std::sort(aFrameMs.begin(), aFrameMs.end());
    state.counters["slowest_frame_ms"] = std::max(state.counters["slowest_frame_ms"].value, aFrameMs.back());
    state.counters["median_frame_ms"] = aFrameMs[FRAMES_A_SECOND / 2];
}

struct HeapBlocks {
    void* Take() { return std::malloc(BLOCK_SIZE); }
    void Give(void* pBlock) { std::free(pBlock); }
};

struct PoolBlocks {
    Platform::BlockPool pool{17 * PAGE_SIZE, 2048, 1000};
    void* Take() { return pool.Take(NowMs()); }
    void Give(void* pBlock) { pool.Give(pBlock, NowMs()); }
};

template <class Blocks>
void BenchSeconds(benchmark::State& state, bool bHandBackAtEnd)
{
    static Blocks blocks;
    std::vector<void*> previousFrame;
    std::vector<void*> smallBlocks(static_cast<size_t>(SMALL_BLOCKS_A_FRAME * SMALL_BLOCK_FRAMES), nullptr);
    size_t nSmallNext = 0;
    // The first second finds its pages afresh: it is left out.
    RunSecond(state, blocks, previousFrame, smallBlocks, nSmallNext, bHandBackAtEnd);
    state.counters["slowest_frame_ms"] = 0.0;
    for (auto _ : state)
        RunSecond(state, blocks, previousFrame, smallBlocks, nSmallNext, bHandBackAtEnd);
    for (void* pBlock : previousFrame)
        blocks.Give(pBlock);
    for (void* pBlock : smallBlocks)
        std::free(pBlock);
}

void BM_SecondFromHeapHandedBack(benchmark::State& state) { BenchSeconds<HeapBlocks>(state, true); }
void BM_SecondFromBlockPool(benchmark::State& state) { BenchSeconds<PoolBlocks>(state, false); }

BENCHMARK(BM_SecondFromHeapHandedBack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SecondFromBlockPool)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatios::RatioReporter reporter({
        {"heap: slowest frame / median frame", "BM_SecondFromHeapHandedBack/real_time",
         "BM_SecondFromHeapHandedBack/real_time",
         "the hand-back's stall", BenchRatios::Measure::COUNTER, "slowest_frame_ms", "median_frame_ms"},
        {"pool: slowest frame / median frame", "BM_SecondFromBlockPool/real_time",
         "BM_SecondFromBlockPool/real_time", "below 1.5",
         BenchRatios::Measure::COUNTER, "slowest_frame_ms", "median_frame_ms"},
        {"pool second / heap second", "BM_SecondFromBlockPool/real_time", "BM_SecondFromHeapHandedBack/real_time",
         "at most 1",
         BenchRatios::Measure::REAL_TIME},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
