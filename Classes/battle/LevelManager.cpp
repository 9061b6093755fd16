/*
 * Runs a battle from its first wave to its result using timers and team notices. start sends wave
 * 0; each wave turns its entries into delayed spawns and sets a timer for the next one, and each
 * spawn asks the scene for a monster. pendingSpawns_ counts monsters scheduled but not yet made,
 * and an enemy count of zero means a cleared field only when it is zero too. Notices then bring
 * the next wave forward or end the battle, and running_ makes late calls harmless after stop.
 */
#include "battle/LevelManager.h"

#include <algorithm>
#include <cmath>

#include "actions/Actions.h"
#include "app/Collections.h"
#include "app/GameEvents.h"
#include "app/Random.h"
#include "app/TagManager.h"
#include "app/TweenDisplayNode.h"
#include "base/Log.h"
#include "battle/LevelManagerScene.h"
#include "scene/Node.h"
#include "units/HealthComponent.h"
#include "units/TeamComponent.h"

namespace ww {

namespace {

// Infinite and NaN values (damaged data) read as the default.
float finiteFloat(const engine::VariantMap& entry, const char* key, float defaultValue) {
    const float value = dictionaryGetFloat(entry, key, defaultValue);
    return std::isfinite(value) ? value : defaultValue;
}

// A timer's delay: negative is no delay.
float delayOf(const engine::VariantMap& entry, const char* key, float defaultValue) {
    // The finite check comes first, so an infinite delay becomes the default instead of a timer
    // that never ends.
    return std::max(0.0f, finiteFloat(entry, key, defaultValue));
}

}  // namespace

LevelManager* LevelManager::create(Level* level, LevelManagerScene* scene) {
    return engine::makeAutoreleased<LevelManager>(level, scene);
}

bool LevelManager::init(Level* level, LevelManagerScene* scene) {
    if (!WW_CHECK(level && scene, "a wave driver needs a level and a scene")) return false;
    level_ = level;
    scene_ = scene;
    // Created even if the scene gives no parent, so after a successful init the other methods can
    // use the node without a null check.
    spawnNode_ = engine::Node::create();
    if (engine::Node* parent = scene_->getSpawnNodeParent())
        parent->addChild(spawnNode_);
    else
        WW_ASSERT_FAIL("the scene gives no parent for the spawn node");
    return true;
}

LevelManager::~LevelManager() {
    stop();
    // The node is null when init refused its arguments, and the destructor runs in that case too.
    if (spawnNode_) spawnNode_->removeFromParent();
}

void LevelManager::start() {
    if (!WW_CHECK(scene_, "a wave driver started after its scene let it go")) return;
    // Removing first keeps a repeated start from registering the manager twice and hearing each
    // notice double.
    TeamComponent::removeTeamsTracker(this);
    TeamComponent::addTeamsTracker(this);
    // Set before the first wave is sent, because spawnWave and the notices do nothing while it is
    // false.
    running_ = true;
    // stop leaves the node paused; without this a restarted battle would schedule actions that
    // never run.
    spawnNode_->resume();
    pendingSpawns_ = 0;

    TweenDisplayNode* timer = scene_->getTimerDisplay();
    if (level_->getLevelMode() == LevelMode::TIME) {
        const float time = level_->getRequiredTime();
        // The battle clock sits on the spawn node with the spawns, so pausing holds it as well.
        // The callbacks keep no reference to the manager; the stop in its destructor removes them
        // before it goes.
        spawnNode_->runAction(engine::Sequence::create(engine::DelayTime::create(time),
                                                       engine::CallFunc::create([this] { victory(); })));
        if (timer) {
            timer->setVisible(true);
            timer->startTween(time, 0, time);
        }
    } else if (timer) {
        timer->setVisible(false);
    }
    // Must stay last. If the only wave sends nothing and no enemies stand, this call already wins
    // the battle, and the scene may release the manager during it.
    spawnWave(0);
}

// The timer display runs its own actions, which the spawn node does not govern, so it is paused
// separately to keep in step with the clock.
void LevelManager::pause() {
    spawnNode_->pause();
    if (TweenDisplayNode* timer = scene_ ? scene_->getTimerDisplay() : nullptr) timer->pause();
}

void LevelManager::resume() {
    spawnNode_->resume();
    if (TweenDisplayNode* timer = scene_ ? scene_->getTimerDisplay() : nullptr) timer->resume();
}

// May run repeatedly: victory, defeat, detachFromScene and the destructor all call it. It also
// copes with a manager whose init failed, hence the null checks.
void LevelManager::stop() {
    running_ = false;
    if (TweenDisplayNode* timer = scene_ ? scene_->getTimerDisplay() : nullptr) timer->stopAllActions();
    nextWaveTimer_ = nullptr;
    TeamComponent::removeTeamsTracker(this);
    if (spawnNode_) {
        if (spawnNode_->getNumberOfRunningActions() > 0) spawnNode_->stopAllActions();
        spawnNode_->pause();
    }
    // The cancelled spawns will never count themselves down, so the counter is cleared here.
    pendingSpawns_ = 0;
}

void LevelManager::detachFromScene() {
    stop();
    scene_ = nullptr;
}

// Also true for a level without waves, where 0 is compared with -1.
bool LevelManager::isLastWave() const {
    return currentWave_ >= level_->getWavesCount() - 1;
}

void LevelManager::spawnWave(int index) {
    if (!running_) return;
    // An empty last wave can lead through checkEnemies to victory, where the scene may drop its
    // reference while this method is still running.
    engine::RefPtr<LevelManager> keepAlive(this);
    const engine::VariantList& waves = level_->getWaves();
    if (!WW_CHECK(index >= 0 && static_cast<std::size_t>(index) < waves.size(),
                  "level \"%s\" has no wave %d to send", level_->getName().c_str(), index))
        return;
    // Set before anything is sent, since isLastWave below and the team notices judge by it.
    currentWave_ = index;
    const engine::VariantMap& wave = level_->getWaveInfo(index);
    spawnWave(dictionaryGetVector(wave, "ArrayEnemy"));

    if (isLastWave()) {
        nextWaveTimer_ = nullptr;
        // Nothing was sent and nobody is left: no notice would ever come to end the battle.
        if (pendingSpawns_ == 0) checkEnemies();
        return;
    }
    // The pause before a wave is that wave's own "Delay", counted from the sending of the wave
    // before it. A "Delay" of 300 on wave 1 sends it 120 seconds after wave 0; without the key it
    // comes after 10.
    const float delay =
        std::clamp(dictionaryGetFloat(level_->getWaveInfo(index + 1), "Delay", DEFAULT_WAVE_DELAY), 0.0f,
                   MAX_WAVE_DELAY);
    engine::Action* timer = engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([this, index] { spawnWave(index + 1); }));
    // Kept so that a field cleared early can cancel this timer and send the next wave at once.
    nextWaveTimer_ = timer;
    spawnNode_->runAction(timer);
}

void LevelManager::spawnWave(const engine::VariantList& entries) {
    for (const engine::Variant& entry : entries) {
        if (!WW_CHECK(entry.isMap(), "level \"%s\": a spawn entry is not a dictionary",
                      level_->getName().c_str()))
            continue;
        const engine::VariantMap& spawn = entry.asValueMap();
        // "MaxCount" alone decides whether an entry is a group; an entry with only "MinCount" is a
        // single monster.
        if (spawn.count("MaxCount"))
            spawnEnemiesGroup(spawn);
        else
            spawnEnemyAfterDelay(spawn);
    }
}

std::vector<int> LevelManager::parseForcedLines(const std::string& text) {
    std::vector<int> lines;
    for (const engine::Variant& part : componentsFromString(text, ",")) {
        std::string number = part.asString();
        // For a part made of spaces, this erase empties it; the search in the next line then finds
        // nothing, and npos + 1 wraps to 0, which is a valid position in an empty string.
        number.erase(0, number.find_first_not_of(' '));
        number.erase(number.find_last_not_of(' ') + 1);
        if (WW_CHECK(isNumber(number), "forced line \"%s\" is not a line number", number.c_str()))
            lines.push_back(static_cast<int>(stringToNumber(number)));
    }
    return lines;
}

// Expands a group into single entries holding only "Type", "Skin", "Delay" and "Line", and
// schedules each like an ordinary monster. Other keys of the group are not passed on.
void LevelManager::spawnEnemiesGroup(const engine::VariantMap& entry) {
    const std::string type = dictionaryGetString(entry, "Type");
    if (type.empty()) return;  // reported by the reader: a group of nothing
    int minCount = dictionaryGetInt(entry, "MinCount", 1);
    int maxCount = dictionaryGetInt(entry, "MaxCount", 1);
    const float startDelay = finiteFloat(entry, "StartDelay", 0);
    const float minDelay = finiteFloat(entry, "MinDelay", 0);
    const float maxDelay = finiteFloat(entry, "MaxDelay", DEFAULT_GROUP_MAX_DELAY);
    const float interDelay = finiteFloat(entry, "InterDelay", 0);
    std::vector<int> forcedLines;
    if (entry.count("ForcedLines")) {
        forcedLines = parseForcedLines(dictionaryGetString(entry, "ForcedLines"));
        WW_CHECK(!forcedLines.empty(), "\"ForcedLines\" without line numbers: lines are drawn");
    }

    // A damaged count must not schedule millions of monsters (nor overflow the draw).
    if (!WW_CHECK(minCount <= MAX_GROUP_COUNT && maxCount <= MAX_GROUP_COUNT, "group counts %d..%d above %d",
                  minCount, maxCount, MAX_GROUP_COUNT)) {
        minCount = std::min(minCount, MAX_GROUP_COUNT);
        maxCount = std::min(maxCount, MAX_GROUP_COUNT);
    }
    int count = minCount;
    // The upper bound is exclusive, so 1 is added to let "MaxCount" itself be drawn: 2 and 4 give
    // 2, 3 or 4. When "MaxCount" is the smaller one, "MinCount" is used as it is. A count of zero
    // or less sends nothing.
    if (WW_CHECK(maxCount >= minCount, "group \"MaxCount\" %d below \"MinCount\" %d", maxCount, minCount))
        count = ww::rand(minCount, maxCount + 1);

    engine::VariantMap monster{{"Type", type}};
    if (entry.count("Skin")) monster["Skin"] = dictionaryGetString(entry, "Skin");
    const int lines = scene_->getLinesCount();
    for (int i = 0; i < count; ++i) {
        engine::VariantMap copy = monster;
        // Each monster draws its own delay, counted from the sending of the wave, and "InterDelay"
        // is a lower limit on the sum. A "StartDelay" of 2 with a draw of 0.05 gives 2.05, but 3
        // if "InterDelay" is 3.
        copy["Delay"] = std::max(startDelay + frand(minDelay, maxDelay), interDelay);
        // Forced lines are dealt in turn: with "0,2" five monsters go to 0, 2, 0, 2, 0.
        copy["Line"] = forcedLines.empty() ? ww::rand(0, lines)
                                           : forcedLines[static_cast<std::size_t>(i) % forcedLines.size()];
        spawnEnemyAfterDelay(copy);
    }
}

void LevelManager::spawnEnemyAfterDelay(const engine::VariantMap& entry) {
    // Counted at scheduling, not at arrival, so that killing the first monster does not end the
    // wave while others are still on their way.
    ++pendingSpawns_;
    const float delay = delayOf(entry, "Delay", DEFAULT_SPAWN_DELAY);
    // The callback captures the entry by value, because the caller's dictionary may be gone when
    // the delay ends.
    spawnNode_->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([this, entry] { spawnEnemy(entry); })));
}

void LevelManager::spawnEnemy(const engine::VariantMap& entry) {
    if (!running_) return;
    engine::RefPtr<LevelManager> keepAlive(this);
    // Lowered before the scene is called: adding the monster may trigger team notices at once, and
    // they must not see this spawn as still pending.
    --pendingSpawns_;
    engine::Node* monster = scene_->addEnemyToScene(entry);
    // Adding a monster may also have ended the battle, in which case there is nothing left to
    // check.
    if (monster || !running_) return;
    // No monster means no team notice: look at the field now, or a cleared wave would never end.
    WW_ASSERT_FAIL("no monster made for \"%s\"", dictionaryGetString(entry, "Type", "").c_str());
    checkEnemies();
}

void LevelManager::checkEnemies() {
    didChangeCountOfTeamMembers(TeamComponent::ENEMIES_TEAM,
                                TeamComponent::getEntriesCount(TeamComponent::ENEMIES_TEAM));
}

// Stops first, so no spawn or notice can produce a second result while the scene handles this one.
// The local reference keeps the manager alive if the scene releases it inside the call.
void LevelManager::victory() {
    engine::RefPtr<LevelManager> keepAlive(this);
    stop();
    if (scene_) scene_->victory();
}

void LevelManager::defeat() {
    engine::RefPtr<LevelManager> keepAlive(this);
    stop();
    if (scene_) scene_->defeat();
}

// Arrivals need no reaction, as pendingSpawns_ already accounts for monsters on their way.
void LevelManager::didAddMemberToTeam(int, TeamComponent*) {}

void LevelManager::didChangeCountOfTeamMembers(int team, unsigned count) {
    if (!running_) return;
    // The count is ignored for the player's team: losing another member changes nothing while the
    // hero lives. A hero that cannot be found, or has no health component, counts as dead.
    if (team == TeamComponent::PLAYER_TEAM) {
        auto* hero = TagManager::getInstance().getObject<engine::Node>(GameTags::HERO);
        auto* health =
            hero ? dynamic_cast<HealthComponent*>(hero->getComponent(HealthComponent::COMPONENT_NAME))
                 : nullptr;
        if (health && !health->isDead()) return;
        defeat();
        return;
    }
    if (team != TeamComponent::ENEMIES_TEAM) return;
    // Zero enemies with spawns pending is only a gap between arrivals, not a cleared field.
    if (count != 0 || pendingSpawns_ > 0) return;
    if (!isLastWave() && nextWaveTimer_) {
        engine::RefPtr<LevelManager> keepAlive(this);
        // Without this the timer would still fire later and send the same wave a second time.
        spawnNode_->stopAction(nextWaveTimer_);
        nextWaveTimer_ = nullptr;
        spawnWave(currentWave_ + 1);
        return;
    }
    victory();
}

}  // namespace ww
