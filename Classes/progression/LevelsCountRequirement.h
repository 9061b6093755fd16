#pragma once

#include "progression/ProfileRequirement.h"

namespace ww {

// { "Class": "Level", "Count": integer (default 0) }: satisfied once the profile holds at least
// that many progress markers (completed levels, removed locks, unlocked chapters).
class LevelsCountRequirement : public ProfileRequirement {
public:
    static constexpr const char* COUNT_KEY = "Count";

    static LevelsCountRequirement* create(const engine::VariantMap& dictionary);
    bool init(const engine::VariantMap& dictionary);

    bool isSatisfied(const Profile* profile) const override;

    int getCount() const { return count_; }

private:
    int count_ = 0;
};

}  // namespace ww
