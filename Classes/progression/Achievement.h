#pragma once

#include <vector>

#include "base/Ref.h"
#include "progression/Task.h"

namespace ww {

// A goal made of sub-tasks ("Achievement", "Tasks" required): its progress is the mean of theirs,
// each counted at most 1, so one overshooting task cannot make up for another. Saved as
// { sub-task name → the sub-task's saved dictionary }.
//
// Owns its sub-tasks and is their delegate; its own delegate hears the progress whenever a
// sub-task moves, and the completion once the mean reaches COMPLETION_THRESHOLD.
class Achievement : public Task, public Task::Delegate {
public:
    static constexpr const char* CLASS_NAME = "Achievement";
    static constexpr const char* TASKS_KEY = "Tasks";

    static Achievement* create(const engine::VariantMap& dictionary) {
        return engine::makeAutoreleased<Achievement>(dictionary);
    }
    bool init(const engine::VariantMap& dictionary) override;
    ~Achievement() override;

    const std::vector<engine::RefPtr<Task>>& getTasks() const { return tasks_; }

    float getCompletionProgress() const override;
    // Sub-tasks missing from `dictionary` keep their progress.
    void restore(const engine::VariantMap& dictionary) override;
    void toValueMap(engine::VariantMap& dictionary) const override;

    void onTaskProgressChanged(Task* task, float progress) override;
    void onTaskCompleted(Task* task) override;

private:
    std::vector<engine::RefPtr<Task>> tasks_;
};

}  // namespace ww
