/*
 * Spawns a stored list of wave entries through the running battle's level manager when the effect
 * is applied. The entries come from the effect dictionary and travel with each clone, and apply
 * looks the battle up afresh, so the effect keeps no pointer to a scene.
 */
#include "combat/SummonEffect.h"

#include "base/Log.h"
#include "battle/GameScene.h"
#include "battle/LevelManager.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace ww {

SummonEffect::SummonEffect(const engine::VariantList& entries) : Effect(EFFECT_NAME), entries_(entries) {}

SummonEffect* SummonEffect::create(const engine::VariantList& entries) {
    return engine::makeAutoreleased<SummonEffect>(entries);
}

Effect* SummonEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    auto found = dictionary.find("ArrayEnemy");
    if (!WW_CHECK(found != dictionary.end() && found->second.isList(), "SpawnWave effect without ArrayEnemy"))
        return nullptr;
    return create(found->second.asValueList());
}

GameScene* SummonEffect::findBattleScene() {
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    if (!running) return nullptr;
    // Looks at direct children only and takes the first match; a battle scene nested deeper is not
    // found.
    for (engine::Node* child : running->getChildren())
        if (auto* scene = dynamic_cast<GameScene*>(child)) return scene;
    return nullptr;
}

Effect* SummonEffect::clone() const {
    auto* copy = create(entries_);
    // The constructor carries just the entries; the state kept by Effect has to be copied
    // separately.
    copyBaseTo(*copy);
    return copy;
}

void SummonEffect::apply() {
    GameScene* scene = findBattleScene();
    LevelManager* waves = scene ? scene->getLevelManager() : nullptr;
    if (!waves) return;
    // Holds the manager until spawnWave returns, even if spawning makes the scene let go of it.
    engine::RefPtr<LevelManager> keepAlive(waves);
    waves->spawnWave(entries_);
}

}  // namespace ww
