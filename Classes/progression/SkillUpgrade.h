#pragma once

#include <functional>
#include <string>

#include "base/Ref.h"

namespace engine {
class Node;
}

namespace ww {

class Profile;
class Skill;
class SkillsComponent;

// The skills screen's one move: a skill of the hero or of the wall one level up, paid for and
// saved in one Profile::saveTogether group (the price, the hero file, the wall file), so a crash
// keeps the old money with the old level or the new money with the new level.
//
// The hero node and the wall node are the ones the screen shows (each with its "Skills"
// component); they are not owned and must outlive the move. Everything is checked when the move
// runs: a level that cannot be had changes nothing and costs nothing.
class SkillUpgrade {
public:
    enum class Status {
        AVAILABLE,         // can be bought now
        NOT_HELD,          // neither node holds the skill
        HIGHEST_LEVEL,     // nothing above the held level
        REQUIREMENTS,      // a requirement of the next level holds for neither node
        NOT_FOR_SALE,      // the next level has no "Cost"
        NOT_ENOUGH_MONEY,  // its cost cannot be paid
    };

    // Called when the price cannot be paid (the currency screen plugs in here); the default logs.
    using CannotPay = std::function<void()>;

    static constexpr const char* SPEND_SOUND = "spend_money.mp3";

    SkillUpgrade(Profile& profile, std::string hero, engine::Node* heroNode, engine::Node* wallNode);

    void setCannotPay(CannotPay cannotPay) { cannotPay_ = std::move(cannotPay); }

    // The held skill one level up (a new skill; the held one is untouched), or nullptr at the
    // highest level.
    static engine::RefPtr<Skill> getTarget(const Skill* held);
    // The component (the hero's or the wall's) holding the skill by that name; nullptr when
    // neither does.
    SkillsComponent* findHolder(const std::string& skillName) const;

    Status getStatus(const std::string& skillName) const;
    bool canUpgrade(const std::string& skillName) const { return getStatus(skillName) == Status::AVAILABLE; }
    // Pays, raises the skill, saves hero and wall, then plays SPEND_SOUND. Without enough money the
    // "cannot pay" call runs instead. Returns whether the level was bought.
    bool upgrade(const std::string& skillName);

private:
    Status statusOf(const Skill* held, const Skill* target) const;

    Profile& profile_;
    std::string hero_;
    engine::Node* heroNode_;
    engine::Node* wallNode_;
    CannotPay cannotPay_;
};

}  // namespace ww
