#pragma once

#include <functional>

#include "base/Ref.h"

namespace ww {

// Delayed and repeating calls through the engine's frame scheduler, for code that has no node of
// its own to schedule on.
//
// A schedule cannot be cancelled: each call gets a fresh scheduling target that nobody else knows.
// So a function that captures a node, component or any other shared object must not capture a
// plain pointer to it: either pass that object as `owner` (retained until the last call, so it
// outlives every call) or capture a weak handle the function checks. The forms without an owner
// are for functions that capture values or process-wide services only.
class SchedulerHelper {
public:
    using Function = std::function<void()>;
    // The engine's repeat count of a repeating schedule: 100 000 repeats, 100 001 calls.
    static constexpr unsigned REPEAT_COUNT = 100000;

    static SchedulerHelper& getInstance();

    // Runs `function` once, `delay` seconds from now.
    void schedule(Function function, float delay);
    void schedule(Function function, float delay, engine::Ref* owner);
    // Runs `function` every `interval` seconds, the first time after one interval, for
    // REPEAT_COUNT + 1 calls. `repeatFlag` is accepted for the callers' sake and not used.
    void schedule(Function function, float interval, bool repeatFlag);
    void schedule(Function function, float interval, bool repeatFlag, engine::Ref* owner);

private:
    SchedulerHelper() = default;
    void add(Function function, float interval, unsigned repeat, float delay, engine::Ref* owner);
};

}  // namespace ww
