#pragma once

namespace engine {

// Wall clock in seconds since the Unix epoch. Time-based game rules read it through here so
// that tests can set the time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;

    // The process clock (the system clock unless a test installed another).
    static Clock& get();
    // Installs `clock` (not owned; nullptr restores the system clock).
    static void set(Clock* clock);
};

// A clock that only moves when told to.
class ManualClock : public Clock {
public:
    explicit ManualClock(double start = 1'700'000'000.0) : now_(start) {}
    double now() const override { return now_; }
    void setNow(double seconds) { now_ = seconds; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_;
};

// Installs a clock for the lifetime of the scope.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) { Clock::set(&clock); }
    ~ScopedClock() { Clock::set(nullptr); }
};

}  // namespace engine
