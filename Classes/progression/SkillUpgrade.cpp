/*
 * Moves one skill up a level against its price. The holder is looked up, the next level is built
 * as a separate skill, and statusOf judges the two. The status query and the purchase share these
 * steps, so the screen and the move apply the same rules. Only an available upgrade enters the
 * save group, where the price is spent before anything else changes.
 */
#include "progression/SkillUpgrade.h"

#include "app/AudioHandler.h"
#include "base/Log.h"
#include "progression/Cost.h"
#include "progression/Profile.h"
#include "progression/Skill.h"
#include "progression/SkillsComponent.h"

namespace ww {

// Sets a default "cannot pay" action that just logs, so a caller may leave setCannotPay out.
SkillUpgrade::SkillUpgrade(Profile& profile, std::string hero, engine::Node* heroNode, engine::Node* wallNode)
    : profile_(profile), hero_(std::move(hero)), heroNode_(heroNode), wallNode_(wallNode), cannotPay_([] {
          engine::Log::info("Skills: not enough money (no currency screen to open)");
      }) {}

engine::RefPtr<Skill> SkillUpgrade::getTarget(const Skill* held) {
    // copyWithLevel holds the level within the levels: at the top it would give the same level
    // again, and its price would be charged for nothing.
    if (!held || held->isMaxLevel()) return nullptr;
    return engine::RefPtr<Skill>(held->copyWithLevel(held->getLevel() + 1));
}

SkillsComponent* SkillUpgrade::findHolder(const std::string& skillName) const {
    // The hero is asked first, so if both nodes hold a skill of this name, the hero's is raised.
    for (engine::Node* node : {heroNode_, wallNode_}) {
        SkillsComponent* skills = findComponent<SkillsComponent>(node);
        if (skills && skills->getSkill(skillName)) return skills;
    }
    return nullptr;
}

// The first failing test gives the answer, so unmet requirements are reported ahead of a missing
// price or too little money. The null tests must lead, as the later ones read the target.
SkillUpgrade::Status SkillUpgrade::statusOf(const Skill* held, const Skill* target) const {
    if (!held) return Status::NOT_HELD;
    if (!target) return Status::HIGHEST_LEVEL;
    // Each requirement needs only one of the two nodes, and different requirements may be met by
    // different nodes.
    for (const auto& requirement : target->getRequirements())
        if (!requirement->isSatisfiedForTarget(heroNode_) && !requirement->isSatisfiedForTarget(wallNode_))
            return Status::REQUIREMENTS;
    if (!target->getCost()) return Status::NOT_FOR_SALE;
    if (!target->getCost()->hasEnoughMoney()) return Status::NOT_ENOUGH_MONEY;
    return Status::AVAILABLE;
}

SkillUpgrade::Status SkillUpgrade::getStatus(const std::string& skillName) const {
    SkillsComponent* holder = findHolder(skillName);
    const Skill* held = holder ? holder->getSkill(skillName) : nullptr;
    engine::RefPtr<Skill> target = getTarget(held);
    return statusOf(held, target.get());
}

bool SkillUpgrade::upgrade(const std::string& skillName) {
    SkillsComponent* holder = findHolder(skillName);
    // Holding a reference keeps the old skill alive through the move, even after the component
    // takes the new one.
    engine::RefPtr<Skill> held(holder ? holder->getSkill(skillName) : nullptr);
    engine::RefPtr<Skill> target = getTarget(held.get());
    const Status status = statusOf(held.get(), target.get());
    if (status == Status::NOT_ENOUGH_MONEY) {
        if (cannotPay_) cannotPay_();
        return false;
    }
    if (status != Status::AVAILABLE) return false;

    // The price belongs to the target level: going from level 2 to 3 charges the "Cost" of level
    // 3.
    engine::RefPtr<Cost> price(target->getCost());
    bool paid = false;
    profile_.saveTogether([&] {
        paid = price->spend();
        // A failed payment leaves before the component or either saved record is touched.
        if (!paid) return;
        // Must come before the two updates, so that they read nodes already holding the new level.
        holder->addSkill(target.get());
        if (heroNode_) profile_.updateHero(hero_, heroNode_);
        if (wallNode_) profile_.updateWall(hero_, wallNode_);
    });
    if (!paid) return false;
    if (AudioHandler* audio = AudioHandler::getInstance()) audio->playEffect(SPEND_SOUND);
    return true;
}

}  // namespace ww
