#pragma once

namespace engine {

// The process clocks. Time-based game rules read them through here so that tests can set them.
//
// now() is the wall clock in seconds since the Unix epoch: the user may move it either way at
// any moment. monotonic() counts seconds from an arbitrary start, never goes back and keeps
// counting while the device sleeps (the boot-time clock where the system has one); differences of
// it are the only trustworthy elapsed times while the process lives.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    virtual double monotonic() const = 0;

    // The process clock (the system clock unless a test installed another).
    static Clock& get();
    // Installs `clock` (not owned; nullptr restores the system clock).
    static void set(Clock* clock);
};

// A clock that only moves when told to. advance() moves both clocks (time passes); setNow() and
// shiftWallClock() move the wall clock alone (the user changed the date).
class ManualClock : public Clock {
public:
    explicit ManualClock(double start = 1'700'000'000.0) : now_(start) {}
    double now() const override { return now_; }
    double monotonic() const override { return monotonic_; }
    void setNow(double seconds) { now_ = seconds; }
    void shiftWallClock(double seconds) { now_ += seconds; }
    void advance(double seconds) {
        now_ += seconds;
        monotonic_ += seconds;
    }

private:
    double now_;
    double monotonic_ = 1000.0;
};

// Installs a clock for the lifetime of the scope.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) { Clock::set(&clock); }
    ~ScopedClock() { Clock::set(nullptr); }
};

}  // namespace engine
