/*
 * A component being destroyed has the scheduler drop whatever targets it.
 */
#include "scene/Component.h"

#include "scene/Director.h"

namespace engine {

Component::~Component() {
    Director::getInstance().getScheduler().unscheduleAllForTarget(this);
}

}  // namespace engine
