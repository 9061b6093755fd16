#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Node;
class Ref;

// The frame scheduler, owned by the director and updated once per frame with the time-scaled
// delta. One update runs, in this order:
//   1. per-frame updates (nodes and components), by ascending priority, then order of scheduling;
//   2. keyed calls, in order of scheduling;
//   3. the frame step (the director steps its action manager there);
//   4. functions posted with performFunctionInMainThread, in order of posting.
//
// Targets are not owned: a node or component unschedules itself when destroyed. While a call
// runs its Ref target (when given) is retained, and the entries are walked so that a callback
// may unschedule itself or others, schedule new calls, or destroy the object that owns the
// schedule. What is scheduled during an update starts with the next update.
//
// Long frames: a keyed call catches up on missed intervals, at most MAX_CATCH_UP_CALLS times per
// update; the rest of the backlog is dropped so that one stalled frame cannot start a burst.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned MAX_CATCH_UP_CALLS = 4;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Per-frame updates: node->update(dt) / component->update(dt). Scheduling again a target that
    // is already scheduled changes nothing.
    void scheduleUpdate(Node* node, int priority, bool paused);
    void scheduleUpdate(Component* component, int priority, bool paused);
    // A per-frame update of any object; `keepAlive` (optional) is retained during the call.
    void scheduleUpdate(Callback callback, const void* target, int priority, bool paused,
                        Ref* keepAlive = nullptr);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    // Keyed calls. repeat N gives N + 1 calls (REPEAT_FOREVER: until unscheduled); the first call
    // comes after `delay` when > 0, else after one interval. An interval of 0 calls every update.
    // The callback receives the interval (or the delay for a delayed first call; the frame delta
    // when the interval is 0). Scheduling a key the target already has replaces that call.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key, Ref* keepAlive = nullptr);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Removes the per-frame update and every keyed call of a target.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    // Paused targets get no updates and no keyed calls (their time does not run either).
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Thread-safe: runs `function` on the main thread at the next update.
    void performFunctionInMainThread(std::function<void()> function);

    // Runs after the keyed calls of every update.
    void setFrameStep(Callback step) { frameStep_ = std::move(step); }

    void update(float dt);

    std::size_t getUpdateCount() const { return updateIndex_.size(); }
    std::size_t getKeyedCallCount() const;

private:
    enum class UpdateKind : uint8_t { NodeUpdate, ComponentUpdate, Function };
    struct UpdateEntry {
        const void* target = nullptr;
        Ref* keepAlive = nullptr;
        Node* node = nullptr;
        Component* component = nullptr;
        Callback function;
        int priority = 0;
        uint64_t sequence = 0;
        UpdateKind kind = UpdateKind::Function;
        bool paused = false;
        bool removed = false;
    };
    struct Timer {
        const void* target = nullptr;
        Ref* keepAlive = nullptr;
        std::string key;
        Callback callback;
        float interval = 0;
        float delay = 0;
        float elapsed = 0;
        unsigned repeat = 0;
        unsigned timesExecuted = 0;
        bool useDelay = false;
        bool paused = false;
        bool removed = false;
    };

    void addUpdate(std::unique_ptr<UpdateEntry> entry);
    void insertSorted(UpdateEntry* entry);
    void runUpdates(float dt);
    void runTimers(float dt);
    void runTimer(Timer& timer, float dt);
    void fire(Timer& timer, float dt);
    void removeTimer(Timer& timer);
    void compact();
    Timer* findTimer(const std::string& key, const void* target) const;

    std::vector<std::unique_ptr<UpdateEntry>> updates_;  // sorted by priority, then sequence
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;
    std::unordered_map<const void*, UpdateEntry*> updateIndex_;
    std::vector<std::unique_ptr<Timer>> timers_;             // in order of scheduling
    std::unordered_map<const void*, unsigned> timerCounts_;  // live timers per target
    uint64_t nextSequence_ = 0;
    bool updating_ = false;
    bool needsCompaction_ = false;

    Callback frameStep_;

    std::mutex mainThreadMutex_;
    std::vector<std::function<void()>> mainThreadFunctions_;
    std::vector<std::function<void()>> runningFunctions_;
};

}  // namespace engine
