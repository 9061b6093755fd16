/*
 * Keeps a process-wide map from tag to plain object pointer. Since nothing is retained, an object
 * must take its tags out before it is destroyed, or getObject would return a dangling pointer.
 */
#include "app/TagManager.h"

namespace ww {

TagManager& TagManager::getInstance() {
    // Never destroyed: objects released during static destruction still remove their tags.
    static TagManager* instance = new TagManager();
    return *instance;
}

void TagManager::registerObject(const std::string& tag, engine::Ref* object) {
    // Registering null frees the tag, so the map never stores a null pointer.
    if (!object) {
        removeTag(tag);
        return;
    }
    objects_[tag] = object;
}

engine::Ref* TagManager::getObject(const std::string& tag) const {
    auto it = objects_.find(tag);
    return it == objects_.end() ? nullptr : it->second;
}

// Scans the whole map in no particular order; an object with several tags needs one call for each.
void TagManager::removeObject(const engine::Ref* object) {
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
        if (it->second == object) {
            objects_.erase(it);
            return;
        }
    }
}

void TagManager::removeTag(const std::string& tag) {
    objects_.erase(tag);
}

void TagManager::removeTag(const std::string& tag, const engine::Ref* object) {
    auto it = objects_.find(tag);
    if (it != objects_.end() && it->second == object) objects_.erase(it);
}

}  // namespace ww
