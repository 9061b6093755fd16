#pragma once

#include <string>

#include "progression/ProfileRequirement.h"

namespace ww {

// { "Class": "Level", "Name": level, "Completed": bool (default true) }: satisfied while the
// level's completion equals "Completed".
class LevelCompletedRequirement : public ProfileRequirement {
public:
    static constexpr const char* NAME_KEY = "Name";
    static constexpr const char* COMPLETED_KEY = "Completed";

    static LevelCompletedRequirement* create(const engine::VariantMap& dictionary);
    bool init(const engine::VariantMap& dictionary);

    bool isSatisfied(const Profile* profile) const override;

    const std::string& getLevelName() const { return levelName_; }
    bool getCompleted() const { return completed_; }

private:
    std::string levelName_;
    bool completed_ = true;
};

}  // namespace ww
