#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Variant.h"
#include "battle/Level.h"
#include "units/TeamsTracker.h"

namespace engine {
class Action;
class Node;
}  // namespace engine

namespace ww {

class LevelManagerScene;

// Drives a battle's waves: schedules each wave and each monster of it after its delay, asks the
// scene to create the monsters, watches the team counts and declares victory or defeat.
//
// Every timer runs as an action on the spawn node, a plain node the manager owns and adds to the
// scene, so pausing that node pauses all of them. A wave is brought forward when the field is
// cleared with nothing pending; after the last wave an empty field is a victory. In TIME levels
// the clock running out is a victory too. The hero's death is a defeat at any time.
//
// Ownership and call order: the scene owns the manager and outlives it. start() once the scene is
// on the stage; stop() (also run on destruction) ends every timer and the team notices, after which
// nothing more is spawned. victory() and defeat() stop first, then tell the scene; the scene may
// release the manager inside those calls.
class LevelManager : public engine::Ref, public TeamsTracker {
public:
    static constexpr float DEFAULT_WAVE_DELAY = 10;
    static constexpr float MAX_WAVE_DELAY = 120;
    static constexpr float DEFAULT_SPAWN_DELAY = 0.5f;
    static constexpr float DEFAULT_GROUP_MAX_DELAY = 0.1f;
    // Larger groups are damaged data: they are cut to this size (reported).
    static constexpr int MAX_GROUP_COUNT = 1000;

    static LevelManager* create(Level* level, LevelManagerScene* scene);
    ~LevelManager() override;

    void start();
    void pause();
    void resume();
    void stop();
    // Stops and forgets the scene: a driver still held elsewhere (an autorelease pool, a pending
    // call) may outlive its scene, and then never reaches it again.
    void detachFromScene();

    bool isLastWave() const;
    int getCurrentWaveIndex() const { return currentWave_; }
    int getPendingSpawnsCount() const { return pendingSpawns_; }
    bool hasNextWaveTimer() const { return nextWaveTimer_ != nullptr; }
    Level* getLevel() const { return level_.get(); }
    engine::Node* getSpawnNode() const { return spawnNode_.get(); }

    void spawnWave(int index);
    void spawnWave(const engine::VariantList& entries);
    void spawnEnemiesGroup(const engine::VariantMap& entry);
    void spawnEnemyAfterDelay(const engine::VariantMap& entry);
    void spawnEnemy(const engine::VariantMap& entry);

    void victory();
    void defeat();

    void didAddMemberToTeam(int team, TeamComponent* member) override;
    void didChangeCountOfTeamMembers(int team, unsigned count) override;

    bool init(Level* level, LevelManagerScene* scene);

private:
    // The enemies notice with the team's current count.
    void checkEnemies();
    static std::vector<int> parseForcedLines(const std::string& text);

    engine::RefPtr<Level> level_;
    LevelManagerScene* scene_ = nullptr;
    engine::RefPtr<engine::Node> spawnNode_;
    int currentWave_ = 0;
    int pendingSpawns_ = 0;
    engine::RefPtr<engine::Action> nextWaveTimer_;
    bool running_ = false;  // between start() and stop(): spawns and notices are acted on
};

}  // namespace ww
