/*
 * Combines sub-tasks into one task: init builds them and becomes their delegate, a sub-task's
 * change makes the achievement report its own progress, and saved data is matched to sub-tasks by
 * name.
 */
#include "progression/Achievement.h"

#include <algorithm>

#include "app/Collections.h"
#include "base/Log.h"
#include "progression/TaskLoader.h"

namespace ww {

bool Achievement::init(const engine::VariantMap& dictionary) {
    if (!Task::init(dictionary)) return false;
    if (!WW_CHECK(dictionary.count(TASKS_KEY), "achievement %s without Tasks is not built",
                  getName().c_str()))
        return false;
    for (Task* task : TaskLoader::getInstance().createTasks(dictionaryGetVector(dictionary, TASKS_KEY))) {
        task->setDelegate(this);
        tasks_.emplace_back(task);
    }
    return true;
}

Achievement::~Achievement() {
    // Sub-tasks are reference counted and may outlive this object, so they must not keep a pointer
    // to it.
    for (const auto& task : tasks_) task->setDelegate(nullptr);
}

float Achievement::getCompletionProgress() const {
    if (tasks_.empty()) return 0.0f;
    double sum = 0;
    // Sub-tasks at 1.5 and 0.5 count as 1 and 0.5, which makes 0.75.
    for (const auto& task : tasks_) sum += std::clamp(task->getCompletionProgress(), 0.0f, 1.0f);
    return static_cast<float>(sum / static_cast<double>(tasks_.size()));
}

void Achievement::restore(const engine::VariantMap& dictionary) {
    for (const auto& task : tasks_) {
        auto entry = dictionary.find(task->getName());
        if (entry == dictionary.end()) continue;
        if (!WW_CHECK(entry->second.isMap(), "saved progress of %s/%s is not a dictionary, not restored",
                      getName().c_str(), task->getName().c_str()))
            continue;
        task->restore(entry->second.asValueMap());
    }
}

void Achievement::toValueMap(engine::VariantMap& dictionary) const {
    // Entries under other names stay in the dictionary; sub-tasks sharing a name would overwrite
    // each other.
    for (const auto& task : tasks_) dictionary[task->getName()] = task->asValueMap();
}

void Achievement::onTaskProgressChanged(Task* /*task*/, float /*progress*/) {
    notifyProgress();
}

// One finished sub-task does not complete the whole.
void Achievement::onTaskCompleted(Task* /*task*/) {}

}  // namespace ww
