/*
 * Follows a battle from inside its scene and turns it into text: a digest of the state at fixed
 * intervals, and one result line at the end. Event listeners count kills and note a victory, while
 * update adds up the time and remembers the hero's highest maximum health. The game-over event
 * then gathers these with the scene's current values, formats them and logs the line. Since the
 * scene is found through the parent, the node must be a direct child of it.
 */
#include "battle/BattleReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/GameEvents.h"
#include "app/Random.h"
#include "base/Log.h"
#include "battle/GameScene.h"
#include "battle/Level.h"
#include "battle/Wall.h"
#include "battle/WallPart.h"
#include "entity/BaseComponent.h"
#include "scene/Director.h"
#include "units/HealthComponent.h"
#include "units/TeamComponent.h"

namespace ww {

namespace {

// A running 64-bit FNV-1a hash: each byte is mixed in by xor, then multiplied. The order of the
// add calls therefore changes the result.
class Fnv1a {
public:
    void add(std::uint64_t value) {
        // Bytes are taken by shifting, lowest first, so the hash does not depend on the machine's
        // byte order.
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (value >> (8 * i)) & 0xffu;
            hash_ *= 1099511628211ull;
        }
    }
    // Rounds to a grid before hashing, so tiny float differences mostly vanish. With a grid of 10,
    // for instance, 3.12 and 3.14 would both be hashed as 31.
    void addGrid(float value) {
        add(static_cast<std::uint64_t>(std::llround(static_cast<double>(value) * BattleReport::DIGEST_GRID)));
    }
    std::uint64_t get() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

BattleReport* BattleReport::create(const Settings& settings) {
    return engine::makeAutoreleased<BattleReport>(settings);
}

bool BattleReport::init(const Settings& settings) {
    if (!Node::init()) return false;
    settings_ = settings;
    deaths_ = listenEvent(GameEvents::UNIT_DEATH, [this](engine::Node* unit) {
        const TeamComponent* team = findComponent<TeamComponent>(unit);
        if (team && team->getTeamNumber() == TeamComponent::ENEMIES_TEAM) ++kills_;
    });
    // This only sets a flag. The outcome is read when the game-over event arrives, so a victory
    // has to be announced before that event to be reported as one.
    victory_ = listenEvent(GameEvents::VICTORY, [this](const std::string&) { victorious_ = true; });
    gameOver_ = listenEvent(GameEvents::GAME_OVER, [this] { battleEnded(); });
    return true;
}

void BattleReport::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

GameScene* BattleReport::scene() const {
    return dynamic_cast<GameScene*>(getParent());
}

void BattleReport::update(float dt) {
    const GameScene* battle = scene();
    // Time spent paused, or before and after the fight, is left out of seconds_ and so out of the
    // reported time.
    if (!battle || !battle->isBattleRunning() || battle->isPaused() || battle->hasEnded()) return;
    seconds_ += dt;
    if (const HealthComponent* hero = findComponent<HealthComponent>(battle->getHero()))
        heroMaxHealth_ = std::max(heroMaxHealth_, hero->getMaxHealth());
    // A step may be longer than the interval (a slow frame); each second still gets its line.
    while (settings_.logDigest && seconds_ + 1e-4f >= nextDigest_) {
        // The 1e-4 in the loop's test makes up for float steps that sum to just under the mark. If
        // seconds_ were 3.2 with nextDigest_ at 2 and an interval of 1, two lines would follow,
        // for 2 and 3, both hashing the present state.
        ENGINE_LOG("%s t=%.0f %016llx", DIGEST_PREFIX, static_cast<double>(nextDigest_),
                   static_cast<unsigned long long>(computeDigest(*battle)));
        nextDigest_ += DIGEST_INTERVAL;
    }
}

// Objects are hashed in child order, so the same units in another order give another digest. Those
// without health add only their position, and wall parts add only their health.
std::uint64_t BattleReport::computeDigest(const GameScene& scene) {
    Fnv1a hash;
    if (engine::Node* objects = scene.getObjectsNode()) {
        for (const engine::Node* child : objects->getChildren()) {
            hash.addGrid(child->getPositionX());
            hash.addGrid(child->getPositionY());
            if (const HealthComponent* health = findComponent<HealthComponent>(child))
                hash.addGrid(health->getHealth());
        }
    }
    if (const Wall* wall = scene.getWall()) {
        for (const auto& part : wall->getWallParts())
            if (const HealthComponent* health = findComponent<HealthComponent>(part.get()))
                hash.addGrid(health->getHealth());
    }
    // The generator's state shows up runs that still look alike but have drawn different random
    // numbers.
    hash.add(getRandomState());
    return hash.get();
}

// Without a parent scene only the outcome, time, kills and seed are filled in; the other fields
// keep their defaults.
BattleReport::Result BattleReport::collectResult(bool victory) const {
    Result result;
    result.victory = victory;
    result.seconds = seconds_;
    result.kills = kills_;
    result.seed = settings_.seedText.empty() ? "clock" : settings_.seedText;
    const GameScene* battle = scene();
    if (!battle) return result;
    if (battle->getLevel()) result.level = battle->getLevel()->getName();
    result.hero = battle->getHeroName();
    float wall = 0, wallMax = 0;
    if (const Wall* parts = battle->getWall()) {
        for (const auto& part : parts->getWallParts()) {
            if (const HealthComponent* health = findComponent<HealthComponent>(part.get())) {
                wall += health->getHealth();
                wallMax += health->getMaxHealth();
            }
        }
    }
    // Rounded after summing, so fractions are not lost part by part: two parts at 10.4 give 21,
    // not 20.
    result.wall = static_cast<int>(std::lround(wall));
    result.wallMax = static_cast<int>(std::lround(wallMax));
    // A fallen hero may already be gone: it shows no health, out of what it had.
    float heroMax = heroMaxHealth_;
    if (const HealthComponent* hero = findComponent<HealthComponent>(battle->getHero())) {
        result.heroHealth = static_cast<int>(std::lround(std::max(0.0f, hero->getHealth())));
        // The larger of the remembered and the present maximum is used, which covers a hero whose
        // maximum was raised since the last update.
        heroMax = std::max(heroMax, hero->getMaxHealth());
    }
    result.heroMax = static_cast<int>(std::lround(heroMax));
    return result;
}

// A line longer than 511 characters is cut there, still properly terminated.
std::string BattleReport::formatResult(const Result& result) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "%s level=%s hero=%s seed=%s result=%s time=%.1f kills=%d wall=%d/%d hero=%d/%d",
                  RESULT_PREFIX, result.level.c_str(), result.hero.c_str(), result.seed.c_str(),
                  result.victory ? "victory" : "defeat", static_cast<double>(result.seconds), result.kills,
                  result.wall, result.wallMax, result.heroHealth, result.heroMax);
    return text;
}

void BattleReport::battleEnded() {
    // A repeated game-over event must not print a second result or end the run again.
    if (reported_) return;
    reported_ = true;
    lastLine_ = formatResult(collectResult(victorious_));
    ENGINE_LOG("%s", lastLine_.c_str());
    if (settings_.printResult) {
        std::printf("%s\n", lastLine_.c_str());
        // Flushed before the run is ended, so that the line gets out even when stdout is a
        // buffered pipe.
        std::fflush(stdout);
    }
    if (settings_.endRunAtTheEnd) engine::Director::getInstance().end(0);
}

}  // namespace ww
