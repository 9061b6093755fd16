/*
 * Binds the SpellButton type to its own LAYOUT_CLASS_NAME in the given class library.
 */
#include "combat/SpellButtonLoader.h"

#include "combat/SpellButton.h"
#include "layout/NodeClassLibrary.h"

namespace ww {

void SpellButtonLoader::registerIn(engine::NodeClassLibrary& library) {
    library.registerClass<SpellButton>(SpellButton::LAYOUT_CLASS_NAME);
}

}  // namespace ww
