/*
 * Gathers frame times into windows: addFrame() sums them and, once the interval has passed, calls
 * flush(), which formats the line and empties the window.
 */
#include "core/FrameStats.h"

#include "base/Log.h"

namespace shell {

std::string FrameStats::addFrame(double updateSeconds, double drawSeconds, double now) {
    if (!started_) {
        started_ = true;
        windowStart_ = now;
    }
    ++windowFrames_;
    ++totalFrames_;
    // Negative times, possible since the caller finds update by subtraction, count as 0.
    update_.add(updateSeconds < 0 ? 0 : updateSeconds);
    draw_.add(drawSeconds < 0 ? 0 : drawSeconds);
    if (now - windowStart_ < interval_) return {};
    std::string line = flush();
    windowStart_ = now;
    return line;
}

std::string FrameStats::flush() {
    if (windowFrames_ == 0) return {};
    const double n = static_cast<double>(windowFrames_);
    // Updates of 2 and 4 ms read as mean 3.000, worst 4.000.
    std::string line = engine::format(
        "frame stats: %llu frames (%llu in all), update mean %.3f ms worst %.3f ms, draw mean %.3f ms worst "
        "%.3f ms",
        static_cast<unsigned long long>(windowFrames_), static_cast<unsigned long long>(totalFrames_),
        update_.sum / n * 1000, update_.worst * 1000, draw_.sum / n * 1000, draw_.worst * 1000);
    windowFrames_ = 0;
    update_ = {};
    draw_ = {};
    return line;
}

}  // namespace shell
