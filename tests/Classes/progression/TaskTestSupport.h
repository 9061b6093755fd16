#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/Ref.h"
#include "base/Variant.h"
#include "entity/InfoComponent.h"
#include "progression/Task.h"
#include "scene/Node.h"
#include "units/HealthComponent.h"

namespace ww::testing {

// Hears a task's reports in order: ("progress", p) and ("completed", 1).
struct RecordingDelegate : Task::Delegate {
    void onTaskProgressChanged(Task*, float progress) override { reports.emplace_back("progress", progress); }
    void onTaskCompleted(Task*) override { reports.emplace_back("completed", 1.0f); }
    int completions() const {
        int count = 0;
        for (const auto& report : reports) count += report.first == "completed";
        return count;
    }
    std::vector<std::pair<std::string, float>> reports;
};

// A unit as a death tracker sees it: health "UnitTypes", info "Name" and "Score" (when given).
inline engine::RefPtr<engine::Node> makeUnit(const engine::VariantList& types, const std::string& name,
                                             const engine::Variant& score = {}) {
    engine::RefPtr<engine::Node> unit(engine::Node::create());
    HealthComponent* health = HealthComponent::create();
    health->setupWithDictionary({{"MaxHealth", 10}, {"UnitTypes", types}});
    unit->addComponent(health);
    InfoComponent* info = InfoComponent::create();
    engine::VariantMap values{{"Name", name}};
    if (!score.isNull()) values["Score"] = score;
    info->setupWithDictionary(values);
    unit->addComponent(info);
    return unit;
}

}  // namespace ww::testing
