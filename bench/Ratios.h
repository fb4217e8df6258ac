#pragma once
// The ratios a benchmark program is judged by, printed by the program itself after its runs: each
// divides a measure of one benchmark by the same measure of another of the same run, so that a
// busy machine, which slows both, changes the ratio little. A measure is the run's processor
// time, its real time, or one of its counters. Ratios whose runs were filtered out are named as
// not run. With --benchmark_repetitions=N each measure is the median of the N runs, which a
// passing burden on the machine moves less than a single run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace BenchRatios {

enum class Measure { CPU_TIME, REAL_TIME, COUNTER };

struct Ratio {
    const char* pName;
    const char* pNumerator;   // a run's name as printed, e.g. "BM_FrameUpdatePerActor/512"
    const char* pDenominator;
    const char* pGoal;        // the goal as text, printed beside the ratio
    Measure eMeasure = Measure::CPU_TIME;
    const char* pCounter = nullptr;
    // The denominator's counter when it is another than the numerator's (two measures of one run).
    const char* pDenominatorCounter = nullptr;
};

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> aRatios) : m_aRatios(std::move(aRatios)) {}

    void ReportRuns(const std::vector<Run>& aRuns) override
    {
        for (const Run& run : aRuns) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration)
                m_Runs[run.benchmark_name()] = run;
            else if (run.aggregate_name == "median")
                m_Medians[run.run_name.str()] = run;
        }
        ConsoleReporter::ReportRuns(aRuns);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Ratio& ratio : m_aRatios) {
            double dNumerator = 0.0;
            double dDenominator = 0.0;
            const char* pDenominatorCounter = ratio.pDenominatorCounter != nullptr ? ratio.pDenominatorCounter : ratio.pCounter;
            if (!Value(ratio, ratio.pNumerator, ratio.pCounter, dNumerator) ||
                !Value(ratio, ratio.pDenominator, pDenominatorCounter, dDenominator) ||
                dDenominator == 0.0) {
                std::printf("ratio %-40s not run\n", ratio.pName);
                continue;
            }
            std::printf("ratio %-40s %6.2f   (goal %s)\n", ratio.pName, dNumerator / dDenominator, ratio.pGoal);
        }
        std::fflush(stdout);
    }

private:
    // The median of the repetitions where the run was repeated, else its one run.
    const Run* Find(const char* pRun) const
    {
        auto itMedian = m_Medians.find(pRun);
        if (itMedian != m_Medians.end())
            return &itMedian->second;
        auto it = m_Runs.find(pRun);
        return it != m_Runs.end() ? &it->second : nullptr;
    }

    bool Value(const Ratio& ratio, const char* pRun, const char* pCounter, double& dValue) const
    {
        const Run* pFound = Find(pRun);
        if (pFound == nullptr)
            return false;
        const Run& run = *pFound;
        switch (ratio.eMeasure) {
        // In seconds: the two runs may print in different units.
        case Measure::CPU_TIME: dValue = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit); return true;
        case Measure::REAL_TIME: dValue = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit); return true;
        case Measure::COUNTER: {
            auto itCounter = run.counters.find(pCounter);
            if (itCounter == run.counters.end())
                return false;
            dValue = itCounter->second.value;
            return true;
        }
        }
        return false;
    }

    std::vector<Ratio> m_aRatios;
    std::map<std::string, Run> m_Runs;
    std::map<std::string, Run> m_Medians;
};

// The body of a benchmark program's main: runs what the command line selects and prints the ratios.
inline int RunAndPrint(int argc, char** argv, std::vector<Ratio> aRatios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(aRatios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchRatios
