/*
 * Maps class names to factory functions so that nodes can be made by name: registration fills the
 * map, and creation looks a name up and runs its factory.
 */
#include "layout/NodeClassLibrary.h"

#include "scene/Node.h"

namespace engine {

NodeClassLibrary& NodeClassLibrary::getShared() {
    static NodeClassLibrary shared;
    return shared;
}

void NodeClassLibrary::registerClass(const std::string& className, Factory factory) {
    factories_[className] = std::move(factory);
}

void NodeClassLibrary::unregisterClass(const std::string& className) {
    factories_.erase(className);
}

bool NodeClassLibrary::isRegistered(const std::string& className) const {
    return factories_.count(className) != 0;
}

std::vector<std::string> NodeClassLibrary::getClassNames() const {
    std::vector<std::string> names;
    for (const auto& entry : factories_) names.push_back(entry.first);
    return names;
}

Node* NodeClassLibrary::create(const std::string& className) const {
    auto it = factories_.find(className);
    // The second test covers a name registered with an empty std::function, which would throw
    // std::bad_function_call when invoked.
    if (it == factories_.end() || !it->second) return nullptr;
    return it->second();
}

}  // namespace engine
