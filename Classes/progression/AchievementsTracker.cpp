#include "progression/AchievementsTracker.h"

namespace ww {

void AchievementsTracker::loadAndRestore(const std::vector<engine::VariantMap>& definitions,
                                         const engine::VariantMap& saved) {
    definitions_ = definitions;
    progress_ = saved;
}

void AchievementsTracker::toValueMap(engine::VariantMap& dictionary) const {
    for (const auto& [name, progress] : progress_) dictionary[name] = progress;
}

}  // namespace ww
