/*
 * Each apply draws its random numbers at once and packs the whole summoning into one action
 * sequence, which the target node then runs without further help from the effect. The dictionary
 * loader or the setters supply the delays and counts beforehand. When a step's turn comes, it
 * checks whether summoning is still allowed and asks the battle scene for one monster. All steps
 * of a sequence share one state object, which a game-over listener updates.
 */
#include "combat/RandomSummonEffect.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/Collections.h"
#include "app/EventSubscription.h"
#include "app/GameEvents.h"
#include "app/Random.h"
#include "base/Log.h"
#include "battle/GameScene.h"
#include "combat/SummonEffect.h"
#include "scene/Node.h"
#include "units/HealthComponent.h"

namespace ww {

namespace {

// Shared by the steps of one summoning: set once the game is over.
struct SummoningState {
    bool gameOver = false;
    EventSubscription gameOverSubscription;
};

}  // namespace

RandomSummonEffect::RandomSummonEffect(const std::string& unitType)
    : Effect(EFFECT_NAME), unitType_(unitType) {}

RandomSummonEffect* RandomSummonEffect::create(const std::string& unitType) {
    return engine::makeAutoreleased<RandomSummonEffect>(unitType);
}

Effect* RandomSummonEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    if (!WW_CHECK(dictionary.count("Type"), "RandomSummon effect without Type")) return nullptr;
    RandomSummonEffect* effect = create(dictionaryGetString(dictionary, "Type"));
    effect->startDelay_ = dictionaryGetFloat(dictionary, "StartDelay", 0);
    effect->minDelay_ = dictionaryGetFloat(dictionary, "MinDelay", 0.05f);
    effect->maxDelay_ = dictionaryGetFloat(dictionary, "MaxDelay", 1);
    effect->minCount_ = dictionaryGetInt(dictionary, "MinCount", 1);
    effect->maxCount_ = dictionaryGetInt(dictionary, "MaxCount", 1);
    effect->inside_ = dictionaryGetBool(dictionary, "Inside", false);
    // MaxCount defaults to 1, so data that gives just a MinCount of 3 is reported here and then
    // summons exactly 3.
    if (!WW_CHECK(effect->maxCount_ >= effect->minCount_, "RandomSummon MaxCount %d is below MinCount %d",
                  effect->maxCount_, effect->minCount_))
        effect->maxCount_ = effect->minCount_;
    return effect;
}

Effect* RandomSummonEffect::clone() const {
    auto* copy = create(unitType_);
    // The base copy knows nothing of this class's own fields, so a new field must be added to the
    // list below.
    copyBaseTo(*copy);
    copy->startDelay_ = startDelay_;
    copy->minDelay_ = minDelay_;
    copy->maxDelay_ = maxDelay_;
    copy->minCount_ = minCount_;
    copy->maxCount_ = maxCount_;
    copy->inside_ = inside_;
    return copy;
}

void RandomSummonEffect::apply() {
    engine::Node* summoner = getTarget();
    GameScene* scene = SummonEffect::findBattleScene();
    if (!summoner || !scene) return;
    const int lines = scene->getLinesCount();
    // The upper bound is exclusive, hence the + 1: counts 2 and 4 call rand(2, 5) and give 2, 3 or
    // 4. The max covers setters that left the maximum below the minimum.
    const int count = ww::rand(minCount_, std::max(minCount_, maxCount_) + 1);

    auto state = std::make_shared<SummoningState>();
    // The handler takes a raw pointer because a shared one would let the state keep itself alive
    // through its own subscription.
    state->gameOverSubscription =
        listenEvent(GameEvents::GAME_OVER, [raw = state.get()] { raw->gameOver = true; });
    std::vector<engine::Action*> steps;
    steps.push_back(engine::DelayTime::create(startDelay_));
    for (int i = 0; i < count; ++i) {
        steps.push_back(engine::DelayTime::create(ww::frand(minDelay_, maxDelay_)));
        const int line = ww::rand(lines);
        // Type and inside are captured by value and this is not, so the steps do not need the
        // effect to exist any more.
        steps.push_back(engine::CallFunc::create([state, summoner, line, type = unitType_, inside = inside_] {
            if (state->gameOver) return;
            if (HealthComponent* health = findComponent<HealthComponent>(summoner);
                health && health->isDying())
                return;
            if (GameScene* battle = SummonEffect::findBattleScene())
                battle->addEnemyToScene(type, line, inside);
        }));
    }
    engine::Action* sequence = engine::Sequence::create(steps);
    sequence->setTag(SUMMON_ACTION_TAG);
    summoner->runAction(sequence);
}

}  // namespace ww
