#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Figures.h"
#include "app/Random.h"
#include "app/ValueCache.h"
#include "base/Ref.h"
#include "combat/DamageEffect.h"
#include "combat/EffectsComponent.h"
#include "combat/ModifierEffect.h"
#include "entity/NodeLinkComponent.h"
#include "entity/SummandModifier.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "units/HealthComponent.h"

namespace {

using engine::Node;
using engine::RefPtr;

// A unit that takes hits for ever: effects, a very large health, armour and resistance.
Node* makeUnit(Node* parent) {
    Node* unit = Node::create();
    unit->setContentSize({40, 100});
    unit->addComponent(ww::NodeLinkComponent::create());
    unit->addComponent(ww::EffectsComponent::create());
    ww::HealthComponent* health = ww::HealthComponent::create();
    unit->addComponent(health);
    health->setupWithDictionary({{"MaxHealth", 1e9f},
                                 {"Armor", 4},
                                 {"Resistance", 20},
                                 {"UnitTypes", engine::VariantList{"Beast", "Undead"}}});
    parent->addChild(unit);
    return unit;
}

void addStatistic(Node* unit, const char* name, float summand) {
    ww::findComponent<ww::EffectsComponent>(unit)->getOrCreateAttribute(name)->addModifier(
        ww::SummandModifier::create(summand));
}

// One frame of the effects of 300 units, each with three repeating damage effects (one repeat
// every half second, out of step with each other) and two permanent modifiers.
void BM_EffectsUpdate300(benchmark::State& state) {
    engine::Director::getInstance().reset();
    ww::seedRandom(1);
    RefPtr<Node> field = Node::create();
    std::vector<ww::EffectsComponent*> components;
    for (int i = 0; i < 300; ++i) {
        Node* unit = makeUnit(field);
        auto* effects = ww::findComponent<ww::EffectsComponent>(unit);
        for (int k = 0; k < 3; ++k) {
            ww::DamageEffect* burn = ww::DamageEffect::create(1, ww::DamageType::Fire);
            burn->setDuration(ww::Effect::DURATION_INFINITY);
            burn->setRepeatInterval(0.5f + 0.01f * k);
            effects->addDurationEffect(burn);
        }
        effects->addPermanentEffect(ww::ModifierEffect::create("", "Damage", ww::SummandModifier::create(2)));
        effects->addPermanentEffect(
            ww::ModifierEffect::create("Health", "Armor", ww::SummandModifier::create(1)));
        components.push_back(effects);
    }
    for (auto _ : state) {
        for (ww::EffectsComponent* effects : components) effects->update(1.0f / 60);
        engine::AutoreleasePool::getInstance().drain();
    }
    field = nullptr;
    engine::AutoreleasePool::getInstance().drain();
    engine::Director::getInstance().reset();
}
BENCHMARK(BM_EffectsUpdate300);

// One hit as a warhead delivers it: a clone of the prototype added to the target, applied at
// once (every owner bonus, a critical strike one hit in five with its marker, armour and resistance ignore,
// the instant-kill check, lifesteal, the red flash) and dropped at the next update.
void BM_DamageHit(benchmark::State& state) {
    engine::Director::getInstance().reset();
    ww::seedRandom(2);
    const std::string marker = ww::DamageEffect::CRITICAL_DAMAGE_PREFAB;
    ww::ValueCache::getInstance().addValueMap(marker, {{"Renderer", engine::VariantMap{{"Type", "Node"}}}});
    RefPtr<Node> field = Node::create();
    RefPtr<Node> attacker = makeUnit(field);
    for (const char* name : {"Damage", "DamageFire", "DamageUndead", "ArmorIgnore", "ResistanceIgnore"})
        addStatistic(attacker, name, 0.2f);
    addStatistic(attacker, "CriticalChance", 0.2f);
    addStatistic(attacker, "CriticalMultiplier", 0.5f);
    addStatistic(attacker, "DenyingHealth", 0.01f);
    RefPtr<Node> target = makeUnit(field);
    auto* effects = ww::findComponent<ww::EffectsComponent>(target);
    RefPtr<ww::DamageEffect> prototype = ww::DamageEffect::create(10, ww::DamageType::Fire);
    prototype->setOwner(attacker);
    prototype->setArmorIgnore(0.3f);
    prototype->setResistanceIgnore(0.1f);
    prototype->setLifestealPercent(0.1f);

    int hits = 0;
    for (auto _ : state) {
        ww::Effect* hit = prototype->clone();
        hit->setMultiplier(1.2f);
        effects->addDurationEffect(hit);
        effects->update(0);
        if (++hits % 64 == 0) {
            field->removeAllChildren();  // the critical markers
            field->addChild(attacker);
            field->addChild(target);
            engine::AutoreleasePool::getInstance().drain();
        }
    }
    benchmark::DoNotOptimize(ww::findComponent<ww::HealthComponent>(target)->getHealth());
    field = nullptr;
    attacker = nullptr;
    target = nullptr;
    engine::AutoreleasePool::getInstance().drain();
    ww::ValueCache::getInstance().removeCachedValue(marker);
    engine::Director::getInstance().reset();
}
BENCHMARK(BM_DamageHit);

BENCH_FIGURE("effects_update_us_300",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_EffectsUpdate300"); });
BENCH_FIGURE("damage_hit_ns",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_DamageHit") * 1000; });

}  // namespace
