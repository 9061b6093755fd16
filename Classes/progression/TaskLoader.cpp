/*
 * Maps class names to builder functions and creates tasks through them. createTask picks the
 * builder by the dictionary's class name and runs it; createTasks does this for a list. Calls can
 * nest, since a builder may come back here for sub-tasks.
 */
#include "progression/TaskLoader.h"

#include "app/Collections.h"
#include "base/Log.h"
#include "progression/Achievement.h"
#include "progression/EventValueTrackerTask.h"
#include "progression/ItemTracker.h"
#include "progression/MonsterDeathTracker.h"
#include "progression/ScoreTracker.h"
#include "progression/SimpleEventTrackerTask.h"
#include "progression/TimeDistanceEventTracker.h"

namespace ww {

namespace {

// Gives every task class the one Builder signature. T needs a static create that takes the
// dictionary and returns a pointer convertible to Task.
template <class T>
TaskLoader::Builder builderOf() {
    return [](const engine::VariantMap& dictionary) -> Task* { return T::create(dictionary); };
}

}  // namespace

TaskLoader& TaskLoader::getInstance() {
    // The loader is never deleted, so it outlives other static objects at exit. The default
    // builders are registered before the pointer is stored, so that step must not call getInstance
    // itself.
    static TaskLoader* loader = [] {
        auto* created = new TaskLoader();
        created->registerDefaultTaskBuilders();
        return created;
    }();
    return *loader;
}

void TaskLoader::registerDefaultTaskBuilders() {
    registerTaskBuilder(SimpleEventTrackerTask::CLASS_NAME, builderOf<SimpleEventTrackerTask>());
    registerTaskBuilder(EventValueTrackerTask::CLASS_NAME, builderOf<EventValueTrackerTask>());
    registerTaskBuilder(MonsterDeathTracker::CLASS_NAME, builderOf<MonsterDeathTracker>());
    registerTaskBuilder(ItemTracker::CLASS_NAME, builderOf<ItemTracker>());
    registerTaskBuilder(TimeDistanceEventTracker::CLASS_NAME, builderOf<TimeDistanceEventTracker>());
    registerTaskBuilder(ScoreTracker::CLASS_NAME, builderOf<ScoreTracker>());
    registerTaskBuilder(Achievement::CLASS_NAME, builderOf<Achievement>());
}

void TaskLoader::registerTaskBuilder(const std::string& className, Builder builder) {
    builders_[className] = std::move(builder);
}

Task* TaskLoader::createTask(const engine::VariantMap& dictionary) {
    const std::string className = dictionaryGetString(dictionary, CLASS_KEY, "");
    auto builder = builders_.find(className);
    if (!WW_CHECK(builder != builders_.end(), "no task class \"%s\" (task %s)", className.c_str(),
                  dictionaryGetString(dictionary, Task::NAME_KEY, "").c_str()))
        return nullptr;
    // A copy: the builder may register others while it runs.
    const Builder build = builder->second;
    return build(dictionary);
}

std::vector<Task*> TaskLoader::createTasks(const engine::VariantList& list) {
    std::vector<Task*> tasks;
    for (const engine::Variant& entry : list) {
        if (!WW_CHECK(entry.isMap(), "a task entry is not a dictionary")) continue;
        // An unknown class or a dictionary its builder rejects gives nullptr; the rest of the list
        // is still built.
        if (Task* task = createTask(entry.asValueMap())) tasks.push_back(task);
    }
    // The tasks are autoreleased, so the caller must retain those it wants to keep.
    return tasks;
}

}  // namespace ww
