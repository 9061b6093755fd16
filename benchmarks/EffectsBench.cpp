/*
 * Measures a team-wide aura being added, met by newcomers and taken away again. The field and its
 * 300 monsters are built once, and each iteration adds the ward, lets 50 monsters join and removes
 * the ward. Building the newcomers and taking them out again happen with the timer paused.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "Figures.h"
#include "base/Ref.h"
#include "combat/EffectsComponent.h"
#include "combat/ModifierEffect.h"
#include "combat/TeamAuraEffect.h"
#include "entity/NodeLinkComponent.h"
#include "entity/SummandModifier.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "units/HealthComponent.h"
#include "units/TeamComponent.h"

namespace {

using engine::Node;
using engine::RefPtr;

// Leaves out the team component: the callers add it, so that for the newcomers joining the team
// falls inside the timed part.
Node* makeMonster() {
    Node* unit = Node::create();
    unit->addComponent(ww::NodeLinkComponent::create());
    unit->addComponent(ww::EffectsComponent::create());
    unit->addComponent(ww::HealthComponent::create(100));
    return unit;
}

// A shaman's ward over 300 monsters of its side: the aura reaches them all, 50 more join while
// it runs, then it ends and leaves every one of them.
void BM_TeamAura300(benchmark::State& state) {
    engine::Director::getInstance().reset();
    ww::TeamComponent::reset();
    RefPtr<Node> field = Node::create();
    // The field is in no running scene, so it is entered by hand; onExit below is the counterpart.
    field->onEnter();
    std::vector<Node*> monsters;
    for (int i = 0; i < 300; ++i) {
        Node* monster = makeMonster();
        monster->addComponent(ww::TeamComponent::create(ww::TeamComponent::ENEMIES_TEAM, true));
        field->addChild(monster);
        monsters.push_back(monster);
    }
    // The bearer of the ward is itself one of the 300 monsters.
    ww::EffectsComponent* shaman = ww::findComponent<ww::EffectsComponent>(monsters.front());
    RefPtr<ww::Effect> ward(ww::TeamAuraEffect::create(
        ww::ModifierEffect::create("Health", "Armor", ww::SummandModifier::create(2))));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<RefPtr<Node>> joining;
        for (int i = 0; i < 50; ++i) joining.emplace_back(makeMonster());
        state.ResumeTiming();

        shaman->addPermanentEffect(ward);
        for (const RefPtr<Node>& monster : joining) {
            monster->addComponent(ww::TeamComponent::create(ww::TeamComponent::ENEMIES_TEAM, true));
            field->addChild(monster);
        }
        shaman->removePermanentEffect(ward);

        state.PauseTiming();
        // Brings the field back to 300 monsters, so later iterations do not measure a growing
        // crowd.
        for (const RefPtr<Node>& monster : joining) monster->removeFromParent();
        joining.clear();
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    // The local references are dropped before the final drain and reset, so they do not keep the
    // effect and the field alive past them.
    ward = nullptr;
    field->onExit();
    field = nullptr;
    ww::TeamComponent::reset();
    engine::AutoreleasePool::getInstance().drain();
    engine::Director::getInstance().reset();
}
BENCHMARK(BM_TeamAura300);

BENCH_FIGURE("team_aura_us_300",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_TeamAura300"); });

}  // namespace
