/*
 * Supplies the system clock and the pointer through which the process reads time; replacing that
 * pointer redirects later Clock::get() calls.
 */
#include "base/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {

class SystemClock : public Clock {
public:
    double now() const override {
        using namespace std::chrono;
        // The cast to seconds drops the fraction, so wall time moves in whole steps.
        return static_cast<double>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
    }

    double monotonic() const override {
#if defined(CLOCK_BOOTTIME)
        // Unlike steady_clock (CLOCK_MONOTONIC on Linux), this one also counts suspended time.
        timespec time{};
        if (clock_gettime(CLOCK_BOOTTIME, &time) == 0)
            return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
#endif
        using namespace std::chrono;
        // Also reached when the boot-time clock exists but the call fails.
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

SystemClock systemClock;
Clock* current = &systemClock;

}  // namespace

Clock& Clock::get() {
    return *current;
}
void Clock::set(Clock* clock) {
    current = clock ? clock : &systemClock;
}

}  // namespace engine
