#pragma once

#include <string>

#include "entity/BaseComponent.h"

namespace ww {

// Publishes its node in the tag registry under a tag while the node is in the running scene.
// The node is unregistered whenever it leaves, the component is removed or either goes away, and
// only while it still holds the tag: another object that took the tag since keeps it.
class TagComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "Tag";

    static TagComponent* create();
    static TagComponent* create(const std::string& tag);
    ~TagComponent() override;
    bool init(const std::string& tag);

    // Reads "Tag" (string, default "").
    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    // Gives up the previous tag; a running owner is registered under the new one at once.
    void setTag(const std::string& tag);
    const std::string& getTag() const { return tag_; }

    void onEnter() override;
    void onExit() override;
    void onRemove() override;

private:
    void registerOwner();
    void unregisterOwner();

    std::string tag_;
    // What this component put into the registry, so that it takes out exactly that.
    const engine::Node* registeredOwner_ = nullptr;
    std::string registeredTag_;
};

}  // namespace ww
