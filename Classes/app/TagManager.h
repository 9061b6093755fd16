#pragma once

#include <string>
#include <unordered_map>

#include "base/Ref.h"

namespace ww {

// Finds a game object by a name instead of a pointer ("Hero", "Wall", a prefab's "Tag"). A tag
// names at most one object; registering another under it replaces the first. Objects are not
// retained: an object removes its tags when it goes away.
class TagManager {
public:
    // The process's manager; never destroyed, so an object may remove its tags at any time.
    static TagManager& getInstance();

    void registerObject(const std::string& tag, engine::Ref* object);
    // The object, or nullptr when the tag is free. The typed form also gives nullptr for an object
    // of another class.
    engine::Ref* getObject(const std::string& tag) const;
    template <class T>
    T* getObject(const std::string& tag) const {
        return dynamic_cast<T*>(getObject(tag));
    }

    // Removes the first tag that holds `object`.
    void removeObject(const engine::Ref* object);
    // Frees the tag whoever holds it.
    void removeTag(const std::string& tag);
    // Frees the tag only while `object` still holds it: an object leaving must not unregister the
    // one that has taken its tag since.
    void removeTag(const std::string& tag, const engine::Ref* object);
    void clear() { objects_.clear(); }

private:
    TagManager() = default;
    std::unordered_map<std::string, engine::Ref*> objects_;
};

}  // namespace ww
