/*
 * Runs the registered benchmarks and prints the figures derived from them. Static initialisers in
 * the benchmark sources fill the figure list before main starts. While the benchmarks run, the
 * reporter gathers their times and counters by benchmark name. The figures are computed after
 * that, because one figure may need the results of two benchmarks.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <vector>

#include "Figures.h"
#include "base/Log.h"

namespace bench {

namespace {

struct Figure {
    std::string name;
    FigureFunction compute;
};

// The list is built on the first call, so static initialisers in other sources can add to it in
// whatever order they run.
std::vector<Figure>& figures() {
    static std::vector<Figure> list;
    return list;
}

// The middle of the samples: a benchmark repeated on a machine whose speed comes and goes is
// judged by its typical run, not by one slowed by a neighbour.
double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    // Needs at least one sample; the reporter pushes one before it calls. Sorted samples 2, 4, 6,
    // 10 give middle 2, hence (4 + 6) / 2 = 5.
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

// Collects every run (each repetition of a repeated benchmark under one name); the console
// output goes to stderr so that stdout holds only figures.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    explicit CollectingReporter(Results& results) : results_(results) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Failed runs are dropped, and so are the aggregate rows (mean, median, deviation) the
            // library adds for repetitions, which are not measurements.
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            Result& r = results_[run.benchmark_name()];
            // The adjusted time is per iteration in the run's own unit; 2.5 in microseconds is
            // stored as 2500.
            r.samples.push_back(run.GetAdjustedRealTime() * (run.time_unit == benchmark::kNanosecond    ? 1.0
                                                             : run.time_unit == benchmark::kMicrosecond ? 1e3
                                                             : run.time_unit == benchmark::kMillisecond
                                                                 ? 1e6
                                                                 : 1e9));
            r.nanosecondsPerIteration = median(r.samples);
            // Counters are overwritten, so they hold the last repetition's value and not a median.
            for (const auto& [key, counter] : run.counters) r.counters[key] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    Results& results_;
};

}  // namespace

bool addFigure(const std::string& name, FigureFunction compute) {
    figures().push_back({name, std::move(compute)});
    return true;
}

double microseconds(const Results& results, const std::string& benchmark) {
    auto it = results.find(benchmark);
    return it == results.end() ? 0 : it->second.nanosecondsPerIteration / 1000.0;
}

double ratio(const Results& results, const std::string& numerator, const std::string& denominator) {
    auto n = results.find(numerator);
    auto d = results.find(denominator);
    // A zero time in the denominator gives 0 too, which avoids dividing by it.
    if (n == results.end() || d == results.end() || d->second.nanosecondsPerIteration <= 0) return 0;
    return n->second.nanosecondsPerIteration / d->second.nanosecondsPerIteration;
}

}  // namespace bench

int main(int argc, char** argv) {
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    bench::Results results;
    bench::CollectingReporter reporter(results);
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& figure : bench::figures()) {
        std::printf("%s: %.3f\n", figure.name.c_str(), figure.compute(results));
    }
    return 0;
}
