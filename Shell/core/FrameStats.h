#pragma once

#include <cstdint>
#include <string>

namespace shell {

// Frame timings over a reporting window: count, mean and worst of the update and draw parts.
// Times are seconds; `now` is any monotonic clock in seconds.
class FrameStats {
public:
    explicit FrameStats(double reportIntervalSeconds = 5.0) : interval_(reportIntervalSeconds) {}

    // Adds one frame. Returns the readout when a reporting window closed with this frame, else "".
    std::string addFrame(double updateSeconds, double drawSeconds, double now);
    // The readout of the frames since the last one ("" when there were none); starts a new window.
    std::string flush();

    uint64_t getTotalFrames() const { return totalFrames_; }

private:
    struct Part {
        double sum = 0;
        double worst = 0;
        void add(double s) {
            sum += s;
            if (s > worst) worst = s;
        }
    };

    double interval_;
    bool started_ = false;
    double windowStart_ = 0;
    uint64_t windowFrames_ = 0;
    uint64_t totalFrames_ = 0;
    Part update_, draw_;
};

}  // namespace shell
