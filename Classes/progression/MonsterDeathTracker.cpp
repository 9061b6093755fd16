/*
 * Counts unit deaths that match an optional unit type and name, both looked up on the components
 * of the dead unit's node.
 */
#include "progression/MonsterDeathTracker.h"

#include "app/Collections.h"
#include "app/GameEvents.h"
#include "entity/BaseComponent.h"
#include "entity/InfoComponent.h"
#include "input/Event.h"
#include "scene/Node.h"
#include "units/HealthComponent.h"

namespace ww {

bool MonsterDeathTracker::init(const engine::VariantMap& dictionary) {
    unitType_ = dictionaryGetString(dictionary, TYPE_KEY, "");
    unitName_ = dictionaryGetString(dictionary, UNIT_NAME_KEY, "");
    return EventTrackerTask::init(dictionary);
}

// Names the event in code, so the data cannot point the task at an event whose payload is not a
// node.
const char* MonsterDeathTracker::getFixedEventName() const {
    return GameEvents::UNIT_DEATH.name();
}

void MonsterDeathTracker::onEvent(engine::EventCustom& event) {
    auto* unit = static_cast<engine::Node*>(event.getUserData());
    if (!unitType_.empty()) {
        // A missing unit or component fails a condition that is set; with neither condition set,
        // the event counts without looking at the unit.
        auto* health = unit ? findComponent<HealthComponent>(unit) : nullptr;
        if (!health || !health->hasUnitType(unitType_)) return;
    }
    if (!unitName_.empty()) {
        auto* info = unit ? findComponent<InfoComponent>(unit) : nullptr;
        if (!info || info->getValue("Name").asString() != unitName_) return;
    }
    countOneFiring();
}

}  // namespace ww
