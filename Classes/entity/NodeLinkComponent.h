#pragma once

#include "entity/BaseComponent.h"

namespace ww {

// A counted handle on an entity: components keep a reference to it instead of to the entity's
// node, and reach the node through getOwner() (none once the entity is gone).
class NodeLinkComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "NodeLink";

    static NodeLinkComponent* create();
};

}  // namespace ww
