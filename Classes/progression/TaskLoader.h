#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Variant.h"

namespace ww {

class Task;

// Builds tasks from their dictionaries by "Class". The table is filled with the game's task
// classes on first use; registering a name again replaces its builder.
//
// Builders run inside createTask and may call createTasks (an achievement builds its sub-tasks).
class TaskLoader {
public:
    // Returns an autoreleased task, or nullptr when the dictionary is not a valid task.
    using Builder = std::function<Task*(const engine::VariantMap& dictionary)>;
    static constexpr const char* CLASS_KEY = "Class";

    static TaskLoader& getInstance();

    void registerTaskBuilder(const std::string& className, Builder builder);
    // An unknown or missing "Class" is reported; nullptr then.
    Task* createTask(const engine::VariantMap& dictionary);
    // One task per valid dictionary, in order; entries that build nothing are left out.
    std::vector<Task*> createTasks(const engine::VariantList& list);

private:
    TaskLoader() = default;
    void registerDefaultTaskBuilders();

    std::map<std::string, Builder> builders_;
};

}  // namespace ww
