/*
 * Picks the picture and the crack out of the layout's named members, for WallHealth to fade and
 * tint.
 */
#include "battle/WallPart.h"

#include "base/Log.h"

namespace ww {

WallPart* WallPart::create() {
    return engine::makeAutoreleased<WallPart>();
}

bool WallPart::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name != WALL_MEMBER && name != CRACK_MEMBER) return false;
    // An empty member is reported and still claimed; the earlier pointer stays.
    if (!WW_CHECK(node, "wall part member \"%s\" is empty", name.c_str())) return true;
    (name == WALL_MEMBER ? wallRenderer_ : crack_) = node;
    return true;
}

}  // namespace ww
