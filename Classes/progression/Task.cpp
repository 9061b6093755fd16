#include "progression/Task.h"

#include "app/Collections.h"
#include "base/Log.h"

namespace ww {

bool Task::init(const engine::VariantMap& dictionary) {
    if (!WW_CHECK(dictionary.count(NAME_KEY), "a task without Name is not built")) return false;
    name_ = dictionaryGetString(dictionary, NAME_KEY);
    return true;
}

void Task::notifyProgress() {
    if (!delegate_) return;
    const float progress = getCompletionProgress();
    // The delegate may drop the last reference to this task from inside its call.
    engine::RefPtr<Task> keepAlive(this);
    delegate_->onTaskProgressChanged(this, progress);
    if (delegate_ && progress >= COMPLETION_THRESHOLD) delegate_->onTaskCompleted(this);
}

}  // namespace ww
