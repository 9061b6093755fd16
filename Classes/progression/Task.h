#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Variant.h"
#include "progression/Serializable.h"

namespace ww {

// One goal whose progress runs from 0 to 1 and is saved between runs. Built from its dictionary
// ("Class", "Name" required) by TaskLoader.
//
// The delegate is not owned: whoever sets it outlives the task or clears it first (an
// achievement owns its sub-tasks, the achievements tracker owns the achievements). Restoring
// never reaches the delegate; only new progress does.
class Task : public engine::Ref, public Serializable {
public:
    // Progress at or above this counts as complete (float sums rarely land on 1 exactly).
    static constexpr float COMPLETION_THRESHOLD = 0.9999999f;
    static constexpr const char* NAME_KEY = "Name";

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void onTaskProgressChanged(Task* task, float progress) = 0;
        virtual void onTaskCompleted(Task* task) = 0;
    };

    // Reads "Name" (required: without it the task is not built).
    virtual bool init(const engine::VariantMap& dictionary);

    const std::string& getName() const { return name_; }
    Delegate* getDelegate() const { return delegate_; }
    void setDelegate(Delegate* delegate) { delegate_ = delegate; }

    // 0 to 1 for every task but ScoreTracker, which reports beyond 1 when it overshoots.
    virtual float getCompletionProgress() const = 0;
    bool isCompleted() const { return getCompletionProgress() >= COMPLETION_THRESHOLD; }
    // From the saved dictionary this task's toValueMap wrote; notifies nobody.
    virtual void restore(const engine::VariantMap& dictionary) = 0;

protected:
    // Tells the delegate the current progress and, when complete, the completion.
    void notifyProgress();

private:
    std::string name_;
    Delegate* delegate_ = nullptr;
};

}  // namespace ww
