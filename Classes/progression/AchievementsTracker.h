#pragma once

#include <vector>

#include "base/Ref.h"
#include "base/Variant.h"
#include "progression/Serializable.h"

namespace ww {

// Progress of the achievements. For now it holds the definitions and carries the saved progress
// through unchanged, so a save never drops what an earlier run recorded; the tasks that update
// the progress come with the achievements themselves.
class AchievementsTracker : public engine::Ref, public Serializable {
public:
    static AchievementsTracker* create() { return engine::makeAutoreleased<AchievementsTracker>(); }
    bool init() { return true; }

    // `definitions`: one achievement dictionary each, "Name" set; `saved`: achievement name →
    // sub-task name → saved task dictionary.
    void loadAndRestore(const std::vector<engine::VariantMap>& definitions, const engine::VariantMap& saved);

    const std::vector<engine::VariantMap>& getDefinitions() const { return definitions_; }
    // One entry per achievement, as saved.
    void toValueMap(engine::VariantMap& dictionary) const override;

private:
    std::vector<engine::VariantMap> definitions_;
    engine::VariantMap progress_;
};

}  // namespace ww
