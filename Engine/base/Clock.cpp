#include "base/Clock.h"

#include <chrono>

namespace engine {

namespace {

class SystemClock : public Clock {
public:
    double now() const override {
        using namespace std::chrono;
        return static_cast<double>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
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
