/*
 * Creates the autoreleased link and gives it the fixed name it is found by.
 */
#include "entity/NodeLinkComponent.h"

namespace ww {

NodeLinkComponent* NodeLinkComponent::create() {
    auto* component = engine::makeAutoreleased<NodeLinkComponent>();
    component->setName(COMPONENT_NAME);
    return component;
}

}  // namespace ww
