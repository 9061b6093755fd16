#pragma once

#include <string>

#include "progression/EventTrackerTask.h"

namespace ww {

// Counts dead units ("MonsterDeathTracker"), always on "UnitDeath" whatever "EventName" says.
// "Type": a tag the unit's health "UnitTypes" must hold; "UnitName": its info "Name". Empty keys
// add no condition.
class MonsterDeathTracker : public EventTrackerTask {
public:
    static constexpr const char* CLASS_NAME = "MonsterDeathTracker";
    static constexpr const char* TYPE_KEY = "Type";
    static constexpr const char* UNIT_NAME_KEY = "UnitName";

    static MonsterDeathTracker* create(const engine::VariantMap& dictionary) {
        return engine::makeAutoreleased<MonsterDeathTracker>(dictionary);
    }
    bool init(const engine::VariantMap& dictionary) override;

protected:
    const char* getFixedEventName() const override;
    void onEvent(engine::EventCustom& event) override;

private:
    std::string unitType_;
    std::string unitName_;
};

}  // namespace ww
