/*
 * Keeps two lists of heap-allocated entries, per-frame updates sorted by priority and keyed timers
 * in scheduling order, and walks both once per update(). Two maps keyed by target address answer
 * lookups: updateIndex_ points at the live update entry and timerCounts_ counts live timers.
 * Unscheduling only marks an entry as removed and drops it from its map; compact() erases it
 * later, outside the walks. While updating_ is set, new per-frame entries wait in pendingUpdates_
 * and join the sorted list at the end of update(). Functions posted from other threads arrive
 * through a separate queue guarded by a mutex.
 */
#include "scene/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "base/Ref.h"
#include "scene/Component.h"
#include "scene/Node.h"

namespace engine {

namespace {

// Holds a reference for the duration of a call, when there is something to hold.
class RetainDuringCall {
public:
    explicit RetainDuringCall(Ref* ref) : ref_(ref) {
        if (ref_) ref_->retain();
    }
    ~RetainDuringCall() {
        if (ref_) ref_->release();
    }
    RetainDuringCall(const RetainDuringCall&) = delete;
    RetainDuringCall& operator=(const RetainDuringCall&) = delete;

private:
    Ref* ref_;
};

}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* node, int priority, bool paused) {
    if (!node) return;
    auto entry = std::make_unique<UpdateEntry>();
    // The entry is found again by this raw address, so unscheduling, pausing and resuming must be
    // given the same Node pointer.
    entry->target = node;
    entry->keepAlive = node;
    entry->node = node;
    entry->kind = UpdateKind::NodeUpdate;
    entry->priority = priority;
    entry->paused = paused;
    addUpdate(std::move(entry));
}

void Scheduler::scheduleUpdate(Component* component, int priority, bool paused) {
    if (!component) return;
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = component;
    entry->keepAlive = component;
    entry->component = component;
    entry->kind = UpdateKind::ComponentUpdate;
    entry->priority = priority;
    entry->paused = paused;
    addUpdate(std::move(entry));
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused,
                               Ref* keepAlive) {
    if (!callback || !target) return;
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->keepAlive = keepAlive;
    entry->function = std::move(callback);
    entry->kind = UpdateKind::Function;
    entry->priority = priority;
    entry->paused = paused;
    addUpdate(std::move(entry));
}

void Scheduler::addUpdate(std::unique_ptr<UpdateEntry> entry) {
    // A duplicate is dropped whole: the priority and paused flag of the second request are
    // ignored, so changing a priority takes an unscheduleUpdate() first.
    if (updateIndex_.count(entry->target)) return;
    entry->sequence = nextSequence_++;
    // Indexed even when the entry goes to the pending list, so that a target scheduled during an
    // update can be found, paused or unscheduled before its first call.
    updateIndex_[entry->target] = entry.get();
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
    } else {
        insertSorted(entry.release());
    }
}

// Takes ownership of the raw pointer. With priorities 0, 0, 5 in the list, a new entry of priority
// 0 lands at index 2, behind its equals and before the 5.
void Scheduler::insertSorted(UpdateEntry* entry) {
    // Sequences only grow, so the new entry goes after every entry of its priority.
    auto at = std::upper_bound(
        updates_.begin(), updates_.end(), entry->priority,
        [](int priority, const std::unique_ptr<UpdateEntry>& e) { return priority < e->priority; });
    updates_.insert(at, std::unique_ptr<UpdateEntry>(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = updateIndex_.find(target);
    if (it == updateIndex_.end()) return;
    it->second->removed = true;
    // During an update this function may be the one now running, and clearing it would destroy its
    // captures under it. It then lives until compact() erases the entry.
    if (!updating_) it->second->function = nullptr;
    // Erasing the index at once lets the same target be scheduled again before compaction; the
    // marked entry and the new one then coexist, and only the new one is reachable.
    updateIndex_.erase(it);
    needsCompaction_ = true;
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return updateIndex_.count(target) != 0;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key, Ref* keepAlive) {
    if (!callback || !target) return;
    // The replacement starts afresh, with no elapsed time and no calls counted, and takes its
    // place at the end of the list rather than that of the old timer.
    if (Timer* existing = findTimer(key, target)) removeTimer(*existing);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->keepAlive = keepAlive;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->useDelay = delay > 0;
    timer->repeat = repeat;
    timer->paused = paused;
    timers_.push_back(std::move(timer));
    ++timerCounts_[target];
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    // The count map spares targets without live timers the linear walk over the list.
    if (!timerCounts_.count(target)) return nullptr;
    for (const auto& timer : timers_) {
        if (!timer->removed && timer->target == target && timer->key == key) return timer.get();
    }
    return nullptr;
}

void Scheduler::removeTimer(Timer& timer) {
    if (timer.removed) return;
    timer.removed = true;
    // A running callback must stay intact until it returns; outside an update nothing runs.
    if (!updating_) timer.callback = nullptr;
    auto it = timerCounts_.find(timer.target);
    // A target whose last timer goes leaves the map, so the presence of a key means at least one
    // live timer.
    if (it != timerCounts_.end() && --it->second == 0) timerCounts_.erase(it);
    needsCompaction_ = true;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* timer = findTimer(key, target)) removeTimer(*timer);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    unscheduleUpdate(target);
    if (!timerCounts_.count(target)) return;
    for (auto& timer : timers_) {
        // removeTimer() only marks, leaving the erasing to compact(), and returns early for timers
        // already marked, so the count is not lowered twice.
        if (timer->target == target) removeTimer(*timer);
    }
}

void Scheduler::unscheduleAll() {
    for (auto& entry : updates_) {
        entry->removed = true;
        if (!updating_) entry->function = nullptr;
    }
    // Pending entries are not in updates_ yet; the mark makes the merge at the end of update()
    // skip them.
    for (auto& entry : pendingUpdates_) entry->removed = true;
    updateIndex_.clear();
    for (auto& timer : timers_) removeTimer(*timer);
    needsCompaction_ = true;
}

// Pausing touches only what is scheduled now. A call added later for the same target follows its
// own paused argument.
void Scheduler::pauseTarget(const void* target) {
    auto it = updateIndex_.find(target);
    if (it != updateIndex_.end()) it->second->paused = true;
    if (!timerCounts_.count(target)) return;
    for (auto& timer : timers_) {
        if (timer->target == target) timer->paused = true;
    }
}

void Scheduler::resumeTarget(const void* target) {
    auto it = updateIndex_.find(target);
    if (it != updateIndex_.end()) it->second->paused = false;
    if (!timerCounts_.count(target)) return;
    for (auto& timer : timers_) {
        if (timer->target == target) timer->paused = false;
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = updateIndex_.find(target);
    // The per-frame update decides when there is one; otherwise the first live timer speaks for
    // the target, even if its other timers were scheduled with a different flag.
    if (it != updateIndex_.end()) return it->second->paused;
    if (!timerCounts_.count(target)) return false;
    for (const auto& timer : timers_) {
        if (!timer->removed && timer->target == target) return timer->paused;
    }
    return false;
}

std::size_t Scheduler::getKeyedCallCount() const {
    std::size_t count = 0;
    for (const auto& [target, n] : timerCounts_) count += n;
    return count;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    if (!function) return;
    std::lock_guard<std::mutex> lock(mainThreadMutex_);
    mainThreadFunctions_.push_back(std::move(function));
}

void Scheduler::update(float dt) {
    if (updating_) return;  // an update never nests
    if (needsCompaction_) compact();
    updating_ = true;
    runUpdates(dt);
    runTimers(dt);
    if (frameStep_) frameStep_(dt);

    {
        std::lock_guard<std::mutex> lock(mainThreadMutex_);
        // Swapping under the lock and running after it is released lets a posted function post
        // another one without deadlocking. The new one lands in the other queue and waits for the
        // next update.
        runningFunctions_.swap(mainThreadFunctions_);
    }
    for (auto& function : runningFunctions_) function();
    runningFunctions_.clear();

    // Cleared only after the posted functions have run, so per-frame updates they schedule also go
    // through the pending list.
    updating_ = false;
    for (auto& entry : pendingUpdates_) {
        if (entry->removed) continue;
        // Pending entries are in scheduling order, so inserting them one by one keeps that order
        // within each priority.
        insertSorted(entry.release());
    }
    pendingUpdates_.clear();
    if (needsCompaction_) compact();
}

void Scheduler::runUpdates(float dt) {
    // Entries added meanwhile wait in pendingUpdates_, so the vector does not change size here.
    for (std::size_t i = 0, n = updates_.size(); i < n; ++i) {
        UpdateEntry& entry = *updates_[i];
        // The removed check has to come before the retain: a destroyed target unschedules itself,
        // and its keepAlive pointer may no longer be valid.
        if (entry.paused || entry.removed) continue;
        RetainDuringCall hold(entry.keepAlive);
        switch (entry.kind) {
            case UpdateKind::NodeUpdate:
                entry.node->update(dt);
                break;
            case UpdateKind::ComponentUpdate:
                entry.component->update(dt);
                break;
            case UpdateKind::Function:
                entry.function(dt);
                break;
        }
    }
}

void Scheduler::runTimers(float dt) {
    // Timers scheduled during this walk are appended and start with the next update.
    for (std::size_t i = 0, n = timers_.size(); i < n; ++i) {
        // A callback may append to timers_ and make the vector reallocate, but the Timer itself
        // stays where it is on the heap, so this reference holds.
        Timer& timer = *timers_[i];
        if (timer.paused || timer.removed) continue;
        RetainDuringCall hold(timer.keepAlive);
        runTimer(timer, dt);
    }
}

void Scheduler::runTimer(Timer& timer, float dt) {
    timer.elapsed += dt;
    if (timer.useDelay) {
        if (timer.elapsed < timer.delay) return;
        // The time beyond the delay counts towards the intervals. With delay 0.5, interval 0.25
        // and a first delta of 1.125, the delayed call leaves 0.625, two interval calls follow at
        // once and 0.125 is carried over.
        timer.elapsed -= timer.delay;
        timer.useDelay = false;
        fire(timer, timer.delay);
        // The callback just run may have unscheduled or paused this timer, or fire() may have used
        // up its repeats.
        if (timer.removed || timer.paused) return;
        if (timer.interval <= 0) {
            timer.elapsed = 0;
            return;
        }
    } else if (timer.interval <= 0) {
        timer.elapsed = 0;
        fire(timer, dt);
        return;
    }
    unsigned calls = 0;
    while (timer.elapsed >= timer.interval && !timer.removed && !timer.paused && calls < MAX_CATCH_UP_CALLS) {
        timer.elapsed -= timer.interval;
        ++calls;
        fire(timer, timer.interval);
    }
    // Drops whole missed intervals but keeps the phase. With interval 0.25 and 1.625 elapsed, four
    // calls leave 0.625, which becomes 0.125: two calls are lost and the next is due 0.125 later.
    if (timer.elapsed >= timer.interval) timer.elapsed = std::fmod(timer.elapsed, timer.interval);
}

void Scheduler::fire(Timer& timer, float dt) {
    ++timer.timesExecuted;
    timer.callback(dt);
    // The count includes the call just made, so repeat 2 removes the timer after its third call,
    // when 3 > 2. The all-ones value is exempt from the limit.
    if (!timer.removed && timer.repeat != 0xffffffffu && timer.timesExecuted > timer.repeat)
        removeTimer(timer);
}

// Destroys the marked entries, which shifts the vectors and ends references into them, so update()
// calls it only before the walks start or after they end.
void Scheduler::compact() {
    needsCompaction_ = false;
    std::erase_if(updates_, [](const std::unique_ptr<UpdateEntry>& e) { return e->removed; });
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->removed; });
}

}  // namespace engine
