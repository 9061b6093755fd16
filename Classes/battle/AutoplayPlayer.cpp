/*
 * Plays a battle by itself through the input queue, as a finger would. update() counts battle time
 * and calls decide() at intervals; there the first step that finds work takes the turn: runes, a
 * spell waiting for its aim, the wall, a new spell, then shooting. holding_ says a finger is down,
 * fingerAt_ where it is and swiping_ that it belongs to a rune stroke. There is one finger, so a
 * held shot is lifted with release() before a tap or a stroke.
 */
#include "battle/AutoplayPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/GameScene.h"
#include "battle/HeroStatusBar.h"
#include "battle/RunesDialog.h"
#include "battle/SpeedButton.h"
#include "battle/Wall.h"
#include "battle/WallHealth.h"
#include "battle/WallPart.h"
#include "combat/ActiveUnitControl.h"
#include "combat/SpellButton.h"
#include "entity/BaseComponent.h"
#include "input/InputQueue.h"
#include "scene/Director.h"
#include "units/HealthComponent.h"
#include "units/TeamComponent.h"

namespace ww {

namespace {

// A bounding box is given in the parent's space, so the parent converts it; a node without one is
// taken as already in world space.
engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    const engine::Vec2 centre(box.getMidX(), box.getMidY());
    return node->getParent() ? node->getParent()->convertToWorldSpace(centre) : centre;
}

engine::Vec2 worldPosition(const engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

}  // namespace

AutoplayPlayer* AutoplayPlayer::create(unsigned long seed) {
    return engine::makeAutoreleased<AutoplayPlayer>(seed);
}

bool AutoplayPlayer::init(unsigned long seed) {
    if (!Node::init()) return false;
    // The xorshift in jitter() would stay at 0 forever from a zero state; the constant keeps seed
    // 0 from starting there. The same seed repeats the same spread.
    generator_ = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(seed);
    return true;
}

void AutoplayPlayer::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

GameScene* AutoplayPlayer::scene() const {
    return dynamic_cast<GameScene*>(getParent());
}

// A few points of spread, as a finger never lands twice on the same pixel.
float AutoplayPlayer::jitter() {
    generator_ ^= generator_ << 13;
    generator_ ^= generator_ >> 7;
    generator_ ^= generator_ << 17;
    // The remainder 0 to 999 maps to -3 up to 2.994; 500 gives 0.
    return static_cast<float>(static_cast<double>(generator_ % 1000) / 1000.0 * 6.0 - 3.0);
}

void AutoplayPlayer::update(float dt) {
    GameScene* battle = scene();
    if (!battle) return;
    if (!battle->isBattleRunning() || battle->isPaused() || battle->hasEnded()) {
        // A pause keeps the finger down and stops clock_; the end of the battle lifts it, as no
        // later decision will.
        if (holding_ && battle->hasEnded()) release();
        return;
    }
    clock_ += dt;
    if (clock_ < nextDecision_) return;
    // Counted from now, not from the missed moment, so a long frame brings one decision and no
    // burst.
    nextDecision_ = clock_ + DECISION_SECONDS;
    decide(*battle);
}

std::vector<AutoplayPlayer::Monster> AutoplayPlayer::visibleMonsters(const GameScene& battle) const {
    std::vector<Monster> monsters;
    const float right = engine::Director::getInstance().getVisibleSize().width;
    const float wall = wallX(battle);
    for (TeamComponent* member : TeamComponent::getMembersOfTeam(TeamComponent::ENEMIES_TEAM)) {
        engine::Node* unit = member->getOwner();
        if (!unit || !unit->isVisible()) continue;
        const HealthComponent* health = findComponent<HealthComponent>(unit);
        if (!health || health->getHealth() <= 0) continue;
        engine::Vec2 at = worldPosition(unit);
        // A monster at the right edge shows part of its body: the finger goes on what shows.
        if (at.x <= wall || at.x >= right + EDGE_MARGIN) continue;
        at.x = std::min(at.x, right - EDGE_INSET);
        // Height is measured from the unit's position to the top of its box, not across the whole
        // box; touchPoint() takes shares of it.
        const float top = worldCentre(unit).y + unit->getBoundingBox().size.height / 2;
        monsters.push_back({at, health->getHealth(), health->getMaxHealth(), std::max(0.0f, top - at.y)});
    }
    return monsters;
}

std::vector<engine::Rect> AutoplayPlayer::buttonBoxes(const GameScene& battle) const {
    std::vector<engine::Rect> boxes;
    std::vector<const engine::Node*> buttons(battle.getSpellControls().begin(),
                                             battle.getSpellControls().end());
    buttons.push_back(battle.getSpeedButton());
    // The wall's heal buttons stand over the monsters at the wall: a finger there would press one
    // instead of shooting, and open the repair dialog when it lifts.
    if (const Wall* wall = battle.getWall())
        for (const auto& button : wall->getHealButtons()) buttons.push_back(button.get());
    for (const engine::Node* button : buttons) {
        if (!button || !button->isVisible() || !button->getParent()) continue;
        const engine::Rect box = button->getBoundingBox();
        // Both corners are converted, so scaling by the parents reaches the size as well.
        const engine::Vec2 low = button->getParent()->convertToWorldSpace({box.getMinX(), box.getMinY()});
        const engine::Vec2 high = button->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
        boxes.emplace_back(low.x, low.y, high.x - low.x, high.y - low.y);
    }
    return boxes;
}

engine::Vec2 AutoplayPlayer::touchPoint(const Monster& monster, const std::vector<engine::Rect>& buttons) {
    auto covered = [&buttons](const engine::Vec2& point) {
        return std::any_of(buttons.begin(), buttons.end(),
                           [&point](const engine::Rect& box) { return box.containsPoint(point); });
    };
    // The middle of the body first, then higher up it, then low, clear of a button drawn over it.
    for (const float share : {0.4f, 0.7f, 0.9f, 0.15f}) {
        // With position y 100 and height 50 the tries are at y 120, 135, 145 and 107.5.
        const engine::Vec2 point = monster.position + engine::Vec2(0, share * monster.height);
        if (!covered(point)) return point;
    }
    // Buttons over the whole body: just right of them at its middle, on the monster's line.
    return clearOf(monster.position + engine::Vec2(0, 0.4f * monster.height), buttons);
}

engine::Vec2 AutoplayPlayer::clearOf(engine::Vec2 point, const std::vector<engine::Rect>& buttons) {
    // Leaving one box may land in the next, so the search repeats; each move goes right, and the
    // count of tries bounds the loop.
    for (std::size_t tries = 0; tries <= buttons.size(); ++tries) {
        const auto box = std::find_if(buttons.begin(), buttons.end(), [&point](const engine::Rect& button) {
            return button.containsPoint(point);
        });
        if (box == buttons.end()) break;
        point.x = box->getMaxX() + BUTTON_GAP;
    }
    return point;
}

float AutoplayPlayer::wallX(const GameScene& battle) const {
    if (const ActiveUnitControl* control = battle.getActiveControl())
        return control->getAttackArea().getMinX() + 1;
    return GameScene::WALL_X + GameScene::WALL_HALF_WIDTH;
}

int AutoplayPlayer::pickTarget(const std::vector<Monster>& monsters, float wallX) {
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < monsters.size(); ++i) {
        const Monster& monster = monsters[i];
        const float threat = std::log1p(std::max(0.0f, monster.health) / 50.0f);
        const float score = (monster.position.x - wallX) - THREAT_WEIGHT * threat;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Tries each monster as the centre and counts those within the radius, itself included. Equal
// counts go to the smaller x, nearer the wall. An empty list gives a default point, so decide()
// checks for that first.
engine::Vec2 AutoplayPlayer::densestPoint(const std::vector<Monster>& monsters, float radius) {
    engine::Vec2 best;
    int bestCount = -1;
    for (const Monster& centre : monsters) {
        int count = 0;
        for (const Monster& other : monsters)
            if (centre.position.distance(other.position) <= radius) ++count;
        if (count > bestCount || (count == bestCount && centre.position.x < best.x)) {
            bestCount = count;
            best = centre.position;
        }
    }
    return best;
}

void AutoplayPlayer::decide(GameScene& battle) {
    if (swipeRunes(battle)) return;
    const std::vector<Monster> monsters = visibleMonsters(battle);
    if (aimPending_) {
        // Cleared whatever follows: if the spell is not aiming or no monster shows, this turn goes
        // on to the other steps.
        aimPending_ = false;
        const ActiveUnitControl* control = battle.getActiveControl();
        if (control && control->isAiming() && !monsters.empty()) {
            tap(clearOf(densestPoint(monsters, CLUSTER_RADIUS), buttonBoxes(battle)));
            return;
        }
    }
    if (healWall(battle)) return;
    if (castSpell(battle, monsters)) return;
    fire(battle, monsters, wallX(battle));
}

bool AutoplayPlayer::swipeRunes(GameScene& battle) {
    const Wall* wall = battle.getWall();
    RunesDialog* dialog = wall ? wall->getHealDialog() : nullptr;
    const bool offered = dialog && dialog->getParent() && dialog->isShown();
    const std::vector<engine::Node*> pending =
        offered ? dialog->getPendingRunes() : std::vector<engine::Node*>{};
    if (!swiping_) {
        if (pending.empty()) {
            runeSeen_ = false;
            return false;
        }
        // The shooting finger has to lift before the stroke puts one down.
        release();
        // The dialog grows in first: the stroke starts once its runes stand still.
        const engine::Vec2 at = worldPosition(pending.front());
        // Compares with the place seen on an earlier decision, so the stroke starts at the second
        // sighting at the soonest.
        const bool settled = runeSeen_ && at.distance(runeSeenAt_) < SETTLED_DISTANCE;
        runeSeen_ = true;
        runeSeenAt_ = at;
        if (!settled) return true;
        engine::InputQueue::getInstance().touchBegan(at.x, at.y);
        holding_ = swiping_ = true;
        swipeStepsLeft_ = static_cast<int>(pending.size()) + SWIPE_STEPS_SPARE;
        fingerAt_ = at;
        return true;
    }
    // One rune a step; the finger lifts once none glows (the repair), or when the stroke went on
    // longer than its runes need (it began off the dialog, or the dialog went away).
    if (!pending.empty() && --swipeStepsLeft_ > 0) {
        fingerAt_ = worldPosition(pending.front());
        engine::InputQueue::getInstance().touchMoved(fingerAt_.x, fingerAt_.y);
        return true;
    }
    // Ending the stroke uses up this turn too, so nothing else is pressed until the next decision.
    release();
    return true;
}

bool AutoplayPlayer::healWall(GameScene& battle) {
    const Wall* wall = battle.getWall();
    // A repair dialog still on the screen (going away) takes no heal tap yet.
    if (!wall || (wall->getHealDialog() && wall->getHealDialog()->getParent())) return false;
    const WallHealth* weakest = nullptr;
    for (const auto& part : wall->getWallParts()) {
        const auto* health = dynamic_cast<const WallHealth*>(findComponent<HealthComponent>(part.get()));
        if (!health || !health->getHealButton() || !health->getHealButton()->isVisible()) continue;
        if (!weakest || health->getHealthShare() < weakest->getHealthShare()) weakest = health;
    }
    if (!weakest || weakest->getHealthShare() >= HEAL_SHARE) return false;
    release();
    tap(worldCentre(weakest->getHealButton()));
    return true;
}

bool AutoplayPlayer::castSpell(GameScene& battle, const std::vector<Monster>& monsters) {
    if (static_cast<int>(monsters.size()) < SPELL_MIN_MONSTERS) return false;
    for (SpellButton* button : battle.getSpellControls()) {
        if (!button || !button->isVisible() || !button->getEnabled() || !button->isSpellReady()) continue;
        release();
        tap(worldCentre(button));
        // This tap only picks the spell; the next decide() that gets past the runes taps where it
        // should land.
        aimPending_ = true;
        return true;
    }
    return false;
}

void AutoplayPlayer::fire(GameScene& battle, const std::vector<Monster>& monsters, float wall) {
    const int target = pickTarget(monsters, wall);
    if (target < 0) {
        release();
        return;
    }
    const std::vector<engine::Rect> buttons = buttonBoxes(battle);
    const engine::Vec2 body = touchPoint(monsters[static_cast<std::size_t>(target)], buttons);
    // Walking comes before shooting: a target too steep from here takes the turn for a move tap.
    if (walkHeroLevelWith(battle, body)) return;
    if (holding_ && clock_ - heldSince_ >= RELEASE_EVERY_SECONDS) {
        release();
        return;
    }
    if (const HeroStatusBar* bar = battle.getStatusBar()) {
        const float ammo = bar->getAmmoShare();
        // Once empty, shooting waits until the share reaches REFILLED_SHARE; without the flag it
        // would resume at the first ammo above 0.01 and soon stop again.
        if (ammo <= 0.01f) waitingForAmmo_ = true;
        if (waitingForAmmo_ && ammo < REFILLED_SHARE) {
            release();
            return;
        }
        waitingForAmmo_ = false;
    }
    // The spread could push the point onto a button, so it is cleared a second time.
    const engine::Vec2 aim = clearOf(body + engine::Vec2(jitter(), jitter()), buttons);
    engine::InputQueue& input = engine::InputQueue::getInstance();
    if (!holding_) {
        input.touchBegan(aim.x, aim.y);
        holding_ = true;
        heldSince_ = clock_;
    } else {
        input.touchMoved(aim.x, aim.y);
    }
    fingerAt_ = aim;
}

bool AutoplayPlayer::isOutOfAim(const engine::Vec2& hero, const engine::Vec2& aim) {
    const float rise = std::fabs(aim.y - hero.y);
    // Both limits must be passed: small rises are ignored at any distance. A target level with or
    // behind the hero counts as 1 point away, which keeps the distance in the second limit
    // positive.
    return rise > LEVEL_TOLERANCE && rise > STEEP_TANGENT * std::max(1.0f, aim.x - hero.x);
}

bool AutoplayPlayer::walkHeroLevelWith(GameScene& battle, const engine::Vec2& aim) {
    const engine::Node* hero = battle.getHero();
    const Wall* wall = battle.getWall();
    if (!hero || !wall || !hero->getParent() || !wall->getParent()) return false;
    // Shots leave from the weapon held up at the body's middle, not from the feet.
    const engine::Vec2 at = worldPosition(hero);
    const engine::Vec2 shooter(at.x, worldCentre(hero).y);
    if (!isOutOfAim(shooter, aim)) return false;
    // False lets fire() go on shooting during the walk.
    if (clock_ - lastMoveTap_ < MOVE_TAP_SECONDS) return false;  // already on its way
    const engine::Rect box = wall->getBoundingBox();
    const float wallLeft = wall->getParent()->convertToWorldSpace({box.getMinX(), box.getMinY()}).x;
    release();
    // The tap places the feet, so the weapon's height above them is taken off: feet at y 100,
    // middle at 140 and aim at 300 give y 260. The smaller x keeps the hero on the left of the
    // wall.
    tap({std::min(at.x, wallLeft - MOVE_TAP_WALL_GAP), aim.y - (shooter.y - at.y)});
    lastMoveTap_ = clock_;
    return true;
}

// Does nothing without a finger down, so steps may call it freely; the lift goes to the last
// reported point.
void AutoplayPlayer::release() {
    if (!holding_) return;
    engine::InputQueue::getInstance().touchEnded(fingerAt_.x, fingerAt_.y);
    holding_ = swiping_ = false;
}

// Leaves holding_ and fingerAt_ alone, so a held finger must be released first.
void AutoplayPlayer::tap(const engine::Vec2& point) {
    engine::InputQueue& input = engine::InputQueue::getInstance();
    input.touchBegan(point.x, point.y);
    input.touchEnded(point.x, point.y);
}

}  // namespace ww
