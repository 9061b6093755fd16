/*
 * Builds a wall from a layout and runs its repairs. Loading collects heal buttons and parts into
 * two lists sorted by height, and a button belongs to the part with the same index. Once the wall
 * node itself is loaded, setupParts gives the parts their components, and connectWithHero later
 * adds what depends on the hero: health link, team and collision lines. A repair goes from button
 * to part to the one shared dialog, whose stored callback tells a completed repair from a
 * cancelled one.
 */
#include "battle/Wall.h"

#include <algorithm>
#include <cmath>

#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "base/Log.h"
#include "battle/RunesDialog.h"
#include "battle/WallHealth.h"
#include "battle/WallPart.h"
#include "combat/EffectsComponent.h"
#include "entity/ComponentsLoader.h"
#include "entity/NodeLinkComponent.h"
#include "entity/Prefab.h"
#include "layout/LayoutReader.h"
#include "physics/CollisionFilter.h"
#include "physics/PhysicsComponent.h"
#include "units/BloodComponent.h"
#include "units/TeamComponent.h"

namespace ww {

namespace {

std::uint32_t lineBit(int line) {
    return line >= 0 && line < 32 ? (std::uint32_t{1} << line) : 0;
}

template <class T>
void sortByY(std::vector<engine::RefPtr<T>>& nodes) {
    // Lowest first. The stable sort keeps nodes of equal height in the order they were loaded.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const auto& a, const auto& b) { return a->getPositionY() < b->getPositionY(); });
}

}  // namespace

Wall* Wall::create() {
    return engine::makeAutoreleased<Wall>();
}

Wall* Wall::createWallFromLayout() {
    engine::NodeClassLibrary library;
    library.registerClass<Wall>(LAYOUT_CLASS_NAME);
    library.registerClass<WallPart>(WallPart::LAYOUT_CLASS_NAME);
    engine::LayoutReader reader(library);
    return dynamic_cast<Wall*>(reader.read(LAYOUT));
}

void Wall::sortWallParts(std::vector<engine::RefPtr<engine::Node>>& nodes) {
    sortByY(nodes);
}

bool Wall::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == HEAL_BUTTON_MEMBER) {
        // The name is known, so the member counts as handled even when its node is rejected. False
        // is kept for names the wall does not know.
        if (!WW_CHECK(node, "an empty heal button")) return true;
        healButtons_.push_back(node);
        sortByY(healButtons_);
        return true;
    }
    if (name == PART_MEMBER) {
        auto* part = dynamic_cast<WallPart*>(node);
        if (!WW_CHECK(part, "a wall \"Holder\" that is no wall part")) return true;
        parts_.push_back(part);
        sortByY(parts_);
        return true;
    }
    return false;
}

engine::LayoutSelectorResolver::Callback Wall::onResolveLayoutSelector(const std::string& name,
                                                                       engine::Node*) {
    if (name != HEAL_SELECTOR) return {};
    return [this](engine::Node* sender) { healWallPartForButton(sender); };
}

void Wall::onLayoutNodeLoaded(engine::Node* node) {
    // The hook is given other nodes too. Setup pairs buttons and parts by index and therefore
    // relies on both lists being complete by now.
    if (node == this) setupParts();
}

void Wall::setupParts() {
    healDialog_ = RunesDialog::createFromLayout();
    WW_CHECK(healButtons_.size() == parts_.size(), "%zu heal buttons for %zu wall parts", healButtons_.size(),
             parts_.size());
    engine::RefPtr<Prefab> splatter = Prefab::createWithContentsOfFile(HIT_SPLATTER_PREFAB);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        WallPart* part = parts_[i].get();
        BloodComponent* blood = BloodComponent::create();
        blood->setHitSplatterPrefab(splatter.get());
        part->addComponent(blood);
        // Not linked to the blood: hits on the wall leave no stains and no screen blood.
        WallHealth* health = WallHealth::create(WallHealth::DEFAULT_MAX_HEALTH);
        // A count mismatch is reported above but does not stop the setup: a part without a button
        // gets null.
        health->setHealButton(i < healButtons_.size() ? healButtons_[i].get() : nullptr);
        part->addComponent(health);
        PhysicsComponent* physics = PhysicsComponent::create(PART_SHAPE, b2_staticBody, true);
        part->addComponent(physics);
        physics->updatePhysicsFromNode();
        part->addComponent(NodeLinkComponent::create());
        part->addComponent(EffectsComponent::create());
    }
}

void Wall::connectWithHero(engine::Node* hero, const engine::VariantMap& wallDictionary) {
    auto* heroHealth =
        hero ? dynamic_cast<HealthComponent*>(hero->getComponent(HealthComponent::COMPONENT_NAME)) : nullptr;
    auto* heroTeam =
        hero ? dynamic_cast<TeamComponent*>(hero->getComponent(TeamComponent::COMPONENT_NAME)) : nullptr;
    if (!WW_CHECK(heroHealth && heroTeam, "connectWithHero: the hero needs \"Health\" and \"Team\"")) return;
    const int team = heroTeam->getTeamNumber();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        WallPart* part = parts_[i].get();
        const int line = static_cast<int>(2 * i);
        if (auto* health = dynamic_cast<WallHealth*>(part->getComponent(WallHealth::COMPONENT_NAME)))
            health->connectWith(heroHealth);
        if (auto* physics =
                dynamic_cast<PhysicsComponent*>(part->getComponent(PhysicsComponent::COMPONENT_NAME))) {
            physics->setCustomFilterForFixture(LOWER_HALF_GROUP, CollisionFilter{team, lineBit(line)});
            physics->setCustomFilterForFixture(UPPER_HALF_GROUP, CollisionFilter{team, lineBit(line + 1)});
            physics->updatePhysicsFromNode();
        }
        // A repeated call finds the component and does not add a second.
        if (!part->getComponent(TeamComponent::COMPONENT_NAME))
            part->addComponent(TeamComponent::create(team, true));
        // Comes after the components are in place, so the dictionary's values can reach all of
        // them, the team included.
        ComponentsLoader::getInstance().overrideAttributes(part, wallDictionary, true);
    }
}

WallPart* Wall::getPartAtLine(int line) const {
    if (parts_.empty()) return nullptr;
    const int index = std::clamp(line / 2, 0, static_cast<int>(parts_.size()) - 1);
    return parts_[static_cast<std::size_t>(index)].get();
}

void Wall::healWallPart(WallPart* part) {
    auto* health = part ? dynamic_cast<WallHealth*>(part->getComponent(WallHealth::COMPONENT_NAME)) : nullptr;
    if (!WW_CHECK(health && healDialog_, "healWallPart: no wall part health or no repair dialog")) return;
    // A tap while the dialog is shown or still hiding would show it twice.
    if (!repairsEnabled_ || healDialog_->getParent()) return;
    const float share = health->getHealthShare();
    // Damage raises the count: full health asks for RUNES_BASE alone, and half the health lost
    // adds half of RUNES_SPREAD, rounded down.
    const int runes = static_cast<int>(std::floor((1 - share) * RUNES_SPREAD)) + RUNES_BASE;
    healDialog_->setRunesCountToShow(static_cast<unsigned>(runes));
    // The callback owns a reference, so the health is still there when the repair completes,
    // however long the dialog stays open.
    engine::RefPtr<WallHealth> repaired(health);
    healDialog_->setCallback([repaired] {
        postEvent(GameEvents::FIX_BARRIER);
        repaired->heal(repaired->getMaxHealth());
    });
    // The dialog keeps its repair callback until a repair takes it: one still there at the
    // dialog's end means no repair.
    RunesDialog* dialog = healDialog_.get();
    std::function<void()> cancelled = repairCancelled_;
    // The dialog stores this lambda, so it captures a plain pointer: a counted reference would
    // make the dialog keep itself alive.
    healDialog_->setOnDisappear([dialog, cancelled] {
        if (!dialog->hasCallback()) return;
        dialog->setCallback(nullptr);
        if (cancelled) cancelled();
    });
    healDialog_->show();
}

void Wall::healWallPartForButton(engine::Node* sender) {
    for (std::size_t i = 0; i < healButtons_.size(); ++i) {
        // The position in the sorted list is the only link from a button to its part.
        if (healButtons_[i].get() != sender) continue;
        if (WW_CHECK(i < parts_.size(), "healWallPart: heal button %zu has no part", i))
            healWallPart(parts_[i].get());
        return;
    }
    WW_ASSERT_FAIL("healWallPart: the sender is no heal button");
}

void Wall::hideHealDialog() {
    if (!healDialog_ || !healDialog_->getParent()) return;
    // Cleared before hiding, so that the disappear handler finds no callback and does not report a
    // cancelled repair.
    healDialog_->setCallback(nullptr);
    healDialog_->hide(true);
}

}  // namespace ww
