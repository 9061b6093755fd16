/*
 * Checks the life of effects inside an EffectsComponent: start, repeats, expiry, removal and the
 * re-adding of a prototype. CountingEffect records its apply and decline calls, and its onApply
 * hook lets a test change the component's lists from within an application. The fixture's tests
 * advance the scene with step and then compare the counts with duration and repeat interval. Two
 * closing tests, outside the fixture, cover building effects from dictionaries and the damage type
 * names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/units/UnitsTestSupport.h"
#include "base/Log.h"
#include "combat/DamageEffect.h"
#include "combat/DamageType.h"
#include "combat/EffectsComponent.h"
#include "combat/EffectsLoader.h"
#include "combat/ModifierEffect.h"
#include "entity/SummandModifier.h"

using namespace ww;
using engine::Node;
using engine::RefPtr;
using engine::VariantMap;

namespace {

// Counts its applications and declines; may run something when applied.
class CountingEffect : public Effect {
public:
    // With the default repeat of -1 the effect is applied when it starts and not again.
    static CountingEffect* create(float duration, float repeat = -1) {
        auto* effect = engine::makeAutoreleased<CountingEffect>();
        effect->setDuration(duration);
        effect->setRepeatInterval(repeat);
        return effect;
    }
    CountingEffect() : Effect("Counting") {}
    Effect* clone() const override {
        auto* copy = engine::makeAutoreleased<CountingEffect>();
        // Copies the settings held by Effect; counters and onApply stay behind, so a clone starts
        // from zero.
        copyBaseTo(*copy);
        return copy;
    }
    void apply() override {
        ++applications;
        if (onApply) onApply();
    }
    void decline() override { ++declines; }
    int applications = 0, declines = 0;
    std::function<void()> onApply;
};

class EffectsTest : public unitstest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        unit = Node::create();
        unit->addComponent(NodeLinkComponent::create());
        effects = EffectsComponent::create();
        unit->addComponent(effects);
        scene->addChild(unit);
    }
    Node* unit = nullptr;
    EffectsComponent* effects = nullptr;
};

TEST_F(EffectsTest, RepeatsBeforeExpiryAndInstantGoesAtTheNextUpdate) {
    // The second row is applied at 0, 1, 2 and 3 s, so the repeat due at the moment of expiry
    // still counts: 4, not 3. Likewise 2 s in halves gives 5.
    const struct {
        const char* name;
        float duration, repeat;
        int applications;
    } cases[] = {{"Instant", Effect::DURATION_NONE, -1, 1},
                 {"ThreeSecondsEverySecond", 3, 1, 4},
                 {"TwoSecondsEveryHalf", 2, 0.5f, 5}};
    for (const auto& c : cases) {
        // The component lets go of the effect on expiry; this reference keeps the counters
        // readable.
        RefPtr<CountingEffect> effect = CountingEffect::create(c.duration, c.repeat);
        effects->addDurationEffect(effect);
        EXPECT_EQ(effect->applications, 1) << c.name << ": applied once at start";
        step(FRAME);
        if (c.duration == Effect::DURATION_NONE) {
            EXPECT_EQ(effect->declines, 1) << c.name;
            EXPECT_TRUE(effects->getDurationEffects().empty()) << c.name;
        }
        step(c.duration + 0.5f);
        EXPECT_EQ(effect->applications, c.applications) << c.name;
        EXPECT_EQ(effect->declines, 1) << c.name;
        EXPECT_FALSE(effect->isRunning()) << c.name;
        EXPECT_TRUE(effects->getDurationEffects().empty()) << c.name;
    }
}

TEST_F(EffectsTest, EachApplicationRollsTheChanceTimesTheMultiplier) {
    const struct { float chance, multiplier; } cases[] = {{1, 1}, {0.5f, 1}, {0.5f, 0.5f}, {1, 0.1f}};
    for (const auto& c : cases) {
        RefPtr<CountingEffect> effect = CountingEffect::create(Effect::DURATION_INFINITY, FRAME);
        effect->setChance(c.chance);
        effect->setMultiplier(c.multiplier);
        effects->addDurationEffect(effect);
        // Each frame is one roll, so there are about 2000 samples. At a rate of 0.5 the standard
        // deviation of the share is about 0.011, and the 0.035 allowed is roughly three of those.
        step(2000 * FRAME);
        effects->removeDurationEffect(effect);
        EXPECT_NEAR(effect->applications / 2000.0, c.chance * c.multiplier, 0.035)
            << c.chance << " x " << c.multiplier;
    }
}

TEST_F(EffectsTest, TheSameEffectAgainLengthensTheFirstWithoutApplying) {
    RefPtr<CountingEffect> first = CountingEffect::create(3);
    effects->addDurationEffect(first);
    step(2);
    RefPtr<Effect> again = first->clone();  // the same identity and name
    effects->addDurationEffect(again);
    EXPECT_EQ(first->applications, 1);
    EXPECT_FALSE(again->isRunning());
    // The second delivery came at 2 s, so the end moves from 3 s to 5 s: still running at 4.9 s,
    // over at 5.1 s.
    step(2.9f);
    EXPECT_TRUE(first->isRunning()) << "lasts 3 s from the second delivery";
    step(0.2f);
    EXPECT_FALSE(first->isRunning());

    RefPtr<CountingEffect> endless = CountingEffect::create(Effect::DURATION_INFINITY);
    effects->addDurationEffect(endless);
    step(1);
    effects->addDurationEffect(endless->clone());
    step(5);
    EXPECT_TRUE(endless->isRunning()) << "an endless effect stays endless";
}

TEST_F(EffectsTest, EffectsMayChangeTheListsWhileTheyAreWalked) {
    RefPtr<CountingEffect> selfCast = CountingEffect::create(1, FRAME);
    RefPtr<CountingEffect> killer = CountingEffect::create(1, 0.5f);
    RefPtr<CountingEffect> bystander = CountingEffect::create(1, FRAME);
    // Set before the effect is added, so it removes itself during its very first application,
    // inside addDurationEffect. The RefPtr is captured by reference, as a copy held in the
    // effect's own callback would keep the effect alive for good.
    selfCast->onApply = [&] {
        effects->removeDurationEffect(selfCast);
        effects->addDurationEffect(CountingEffect::create(0));
    };
    effects->addDurationEffect(bystander);
    effects->addDurationEffect(killer);
    // Set after the effect is added, so its first application does nothing and the lists are
    // emptied at the repeat at 0.5 s, in the middle of an update.
    killer->onApply = [&] {
        effects->removeAllDurationEffects();
        effects->removeAllPermanentEffects();
    };
    RefPtr<CountingEffect> growing = CountingEffect::create(Effect::DURATION_INFINITY, FRAME);
    // Grows the permanent list while it is being walked, once per frame until killer clears it.
    growing->onApply = [&] {
        effects->addPermanentEffect(CountingEffect::create(Effect::DURATION_INFINITY));
    };
    effects->addPermanentEffect(growing);
    effects->addDurationEffect(selfCast);
    step(1);
    EXPECT_FALSE(bystander->isRunning());
    // One decline, not two, although the removal comes from another effect's application.
    EXPECT_EQ(bystander->declines, 1);
    EXPECT_FALSE(killer->isRunning());
}

TEST_F(EffectsTest, AComponentThatGoesStopsItsEffectsSoPrototypesCanBeAddedElsewhere) {
    RefPtr<CountingEffect> prototype = CountingEffect::create(Effect::DURATION_INFINITY);
    {
        RefPtr<Node> loose = Node::create();  // never in the scene: it never leaves
        EffectsComponent* other = EffectsComponent::create();
        loose->addComponent(other);
        other->addPermanentEffect(prototype);
        EXPECT_TRUE(prototype->isRunning());
    }
    // Objects from create are autoreleased, so the node and its component are destroyed when the
    // pool drains, not at the closing brace.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_FALSE(prototype->isRunning());
    EXPECT_EQ(prototype->declines, 1);
    effects->addPermanentEffect(prototype);
    EXPECT_TRUE(prototype->isRunning());

    // The check after this reads the prototype, which is held here; the unit itself may be
    // destroyed by this call.
    unit->removeFromParent();
    EXPECT_FALSE(prototype->isRunning()) << "leaving the scene stops every effect";
}

TEST_F(EffectsTest, RepeatingModifierStacksAndDeclineTakesEverythingOff) {
    RefPtr<ModifierEffect> modifier =
        ModifierEffect::create("", "CriticalChance", SummandModifier::create(0.1f));
    modifier->setDuration(2.5f);
    modifier->setRepeatInterval(1);
    effects->addDurationEffect(modifier);
    ASSERT_NE(effects->getAttribute("CriticalChance"), nullptr) << "made on demand";
    // Applied at 0, 1 and 2 s, three summands of 0.1 make 0.3; at 2.7 s the 2.5 s are over and a
    // single decline removes all three.
    step(2.2f);
    EXPECT_NEAR(effects->getAttribute("CriticalChance")->getValue(), 0.3f, 1e-5f);
    step(0.5f);
    EXPECT_FLOAT_EQ(effects->getAttribute("CriticalChance")->getValue(), 0);
    EXPECT_EQ(modifier->getName(), "ModifierCriticalChance");
}

TEST(EffectsLoader, BuildsByClassWithTheCommonKeysAndLeavesUnknownClassesOut) {
    EffectsLoader& loader = EffectsLoader::getInstance();
    RefPtr<Effect> damage = loader.createEffect({{"Class", "Damage"},
                                                 {"Value", 7},
                                                 {"Type", "Fire"},
                                                 {"Duration", 3},
                                                 {"RepeatInterval", 1},
                                                 {"Chance", 0.5f}});
    ASSERT_NE(dynamic_cast<DamageEffect*>(damage.get()), nullptr);
    EXPECT_EQ(damage->getDescriptionValueForKey("Type").asString(), "Fire");
    EXPECT_FLOAT_EQ(damage->getDescriptionValueForKey("Value").asFloat(), 7);
    EXPECT_FLOAT_EQ(damage->getDuration(), 3);
    EXPECT_FLOAT_EQ(damage->getRepeatInterval(), 1);
    EXPECT_FLOAT_EQ(damage->getChance(), 0.5f);

    engine::ScopedLogCapture capture;
    // Three entries go in and one comes out: a bad entry is logged and skipped, and the rest of
    // the list is still built.
    auto effects = loader.createArrayOfEffects(engine::VariantList{
        VariantMap{{"Class", "Teleportation"}},
        VariantMap{{"Class", "Modifier"}, {"Attribute", "Damage"}, {"Type", "Summand"}, {"Value", 2}},
        VariantMap{{"Class", "DamagePercent"}}});
    EXPECT_EQ(capture.assertionCount(), 2u) << "unknown class, DamagePercent without Percent";
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->getName(), "ModifierDamage");
    EXPECT_EQ(static_cast<ModifierEffect*>(effects[0].get())->getOrder(), Attribute::DEFAULT_ORDER);
}

TEST(DamageType, NamesRoundTripAndUnknownIsUndefined) {
    for (DamageType type : getAllDamageTypes())
        EXPECT_EQ(getDamageTypeForName(getNameForDamageType(type)), type);
    EXPECT_EQ(getAllDamageTypes().size(), 4u);
    EXPECT_EQ(getDamageTypeForName("Poison"), DamageType::Undefined);
    // A number matching no type falls back to the name of the value that unknown names map to.
    EXPECT_EQ(getNameForDamageType(static_cast<DamageType>(17)), "Undefined");
}

}  // namespace
