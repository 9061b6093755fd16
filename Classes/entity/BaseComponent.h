#pragma once

#include "base/Log.h"
#include "base/Variant.h"
#include "entity/AttributesHolder.h"
#include "scene/Component.h"
#include "scene/Node.h"

namespace ww {

// The node's component of class T, looked up under T::COMPONENT_NAME; nullptr when the node is
// null or has none. A component of another class under that name is a programming error.
template <class T>
T* findComponent(const engine::Node* node) {
    if (!node) return nullptr;
    engine::Component* component = node->getComponent(T::COMPONENT_NAME);
    if (!component) return nullptr;
    T* typed = dynamic_cast<T*>(component);
    WW_CHECK(typed, "component %s is of another class", component->getName().c_str());
    return typed;
}

// The base of every game component: engine component plus named attributes, configured from its
// data dictionary. Each concrete class has a static COMPONENT_NAME under which it sits on its node.
class BaseComponent : public engine::Component, public AttributesHolder {
public:
    // Reads the component's keys; the default reads none.
    virtual void setupWithDictionary(const engine::VariantMap& /*dictionary*/) {}

    // A sibling on the same node, by T::COMPONENT_NAME; nullptr without an owner or such a sibling.
    template <class T>
    T* getComponent() const {
        return findComponent<T>(getOwner());
    }
};

}  // namespace ww
