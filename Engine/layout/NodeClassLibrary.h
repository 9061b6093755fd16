#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Node;

// Layout class names -> factories of the game's node classes. A factory returns a new
// autoreleased node (a `create()` function). The engine's own kinds need no registration.
class NodeClassLibrary {
public:
    using Factory = std::function<Node*()>;

    // The library shared by every reader made without one; the game registers its classes here.
    static NodeClassLibrary& getShared();

    // A later registration of the same name replaces the earlier one.
    void registerClass(const std::string& className, Factory factory);
    template <class T>
    void registerClass(const std::string& className) {
        registerClass(className, [] { return static_cast<Node*>(T::create()); });
    }
    void unregisterClass(const std::string& className);
    bool isRegistered(const std::string& className) const;
    std::vector<std::string> getClassNames() const;
    void clear() { factories_.clear(); }

    // A new node of the class, or nullptr when the name is unknown or the factory made none.
    Node* create(const std::string& className) const;

private:
    std::map<std::string, Factory> factories_;
};

}  // namespace engine
