#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// Figures are the numbers ./bench prints, one "name: value" line each. A figure is computed
// after all benchmarks ran, from their results (mean real time per iteration, in nanoseconds,
// and user counters), so a figure can compare two benchmarks measured in the same run.
namespace bench {

struct Result {
    double nanosecondsPerIteration = 0;  // the median over the repetitions
    std::vector<double> samples;         // one per repetition
    std::map<std::string, double> counters;
};
using Results = std::map<std::string, Result>;  // by benchmark name

using FigureFunction = std::function<double(const Results&)>;

// Registers a figure; returns true so it can initialise a static.
bool addFigure(const std::string& name, FigureFunction compute);

// Time per iteration of a benchmark in microseconds (0 when it did not run).
double microseconds(const Results& results, const std::string& benchmark);
// Ratio of two benchmarks' times: numerator / denominator (0 when either did not run).
double ratio(const Results& results, const std::string& numerator, const std::string& denominator);

}  // namespace bench

#define BENCH_CONCAT_INNER(a, b) a##b
#define BENCH_CONCAT(a, b) BENCH_CONCAT_INNER(a, b)
#define BENCH_FIGURE(name, ...) \
    static const bool BENCH_CONCAT(benchFigure_, __LINE__) = ::bench::addFigure(name, __VA_ARGS__)
