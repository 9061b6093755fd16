/*
 * Checks how HealthComponent keeps health, its maximum and its other attributes consistent, and
 * how it shows damage on a skeleton unit. The first tests use a bare component and need no scene.
 * The SkinTest ones put it beside an AnimationComponent and step the scene, because worse skins
 * wait for a transition animation and the red flash runs as an action on the unit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/units/UnitsTestSupport.h"
#include "base/Log.h"
#include "combat/EffectsComponent.h"
#include "entity/SummandModifier.h"
#include "units/AnimationComponent.h"
#include "units/HealthComponent.h"

using namespace ww;
using engine::Node;
using engine::RefPtr;

namespace {

// Keeps each notice as an old and new pair in the order heard, so one comparison checks values,
// order and count.
struct Recorder : HealthListener {
    void onHealthChanged(HealthComponent*, float oldHealth, float newHealth) override {
        calls.push_back({oldHealth, newHealth});
    }
    std::vector<std::pair<float, float>> calls;
};

TEST(HealthComponent, MaxHealthChangesRescaleHealth) {
    // Raising the maximum keeps the share of health: 50 of 100 becomes 100 of 200. Lowering it
    // only caps: 50 becomes 40 under a maximum of 40, while 30 stays 30 under 60.
    const struct {
        float health, newMax, expected;
    } cases[] = {{50, 200, 100}, {50, 40, 40}, {100, 200, 200}, {30, 60, 30}, {50, 100, 50}};
    for (const auto& c : cases) {
        RefPtr<HealthComponent> health = HealthComponent::create(100);
        health->setHealth(c.health);
        health->setValueForAttribute("MaxHealth", c.newMax);
        EXPECT_FLOAT_EQ(health->getHealth(), c.expected) << c.health << " -> max " << c.newMax;
    }
}

// With a maximum of 0 there is no share of health to carry over, so the change logs one assertion
// and health stays 0.
TEST(HealthComponent, MaxHealthRaisedFromZeroIsReportedAndLeavesHealth) {
    RefPtr<HealthComponent> health = HealthComponent::create(0);
    engine::ScopedLogCapture capture;
    health->setValueForAttribute("MaxHealth", 50);
    EXPECT_EQ(capture.assertionCount(), 1u);
    EXPECT_FLOAT_EQ(health->getHealth(), 0);
}

TEST(HealthComponent, ListenerHearsCurrentHealthOnAddingThenEveryChangeCappedByTheLimit) {
    RefPtr<HealthComponent> health = HealthComponent::create(100);
    health->setHealth(70);
    Recorder recorder;
    health->addListener(&recorder);
    // Healing by 100 from 70 stops at the maximum of 100, and the limit of 0.5 then cuts health to
    // 50. The last change, to 10, comes after the listener has left and must not be recorded.
    health->heal(100);
    health->setValueForAttribute("HealthLimit", 0.5f);
    health->removeListener(&recorder);
    health->setHealth(10);
    EXPECT_EQ(recorder.calls, (std::vector<std::pair<float, float>>{{70, 70}, {70, 100}, {100, 50}}));
}

TEST(HealthComponent, AttributesKeepTheirLimitsAndOutliveTheComponentSafely) {
    RefPtr<HealthComponent> health = HealthComponent::create(100);
    const struct {
        const char* name;
        float set, expected;
    } cases[] = {
        {"MaxHealth", -5, 0}, {"Armor", -3, 0}, {"Resistance", 150, 100}, {"IgnoreDamageChance", 2, 1}};
    for (const auto& c : cases) {
        health->setValueForAttribute(c.name, c.set);
        EXPECT_FLOAT_EQ(health->getAttribute(c.name)->getValue(), c.expected) << c.name;
    }
    // A modifier effect may hold an attribute after the component has gone.
    RefPtr<Attribute> maxHealth = health->getAttribute("MaxHealth");
    health = nullptr;
    // Draining the pool drops the reference that create() left there, so the component is gone
    // before its attribute is changed.
    engine::AutoreleasePool::getInstance().drain();
    maxHealth->addModifier(SummandModifier::create(10));
    // The limit applies to the value read, not to the base: -5 + 10 gives 5, where a base stored
    // as 0 would give 10.
    EXPECT_FLOAT_EQ(maxHealth->getValue(), 5);  // base -5
}

class SkinTest : public unitstest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        unit = unitstest::makeSkeletonUnit();
        animation = AnimationComponent::create();
        unit->addComponent(animation);
        health = HealthComponent::create();
        unit->addComponent(health);
        // Skins are listed most damaged first, so index 2 is the healthy one. The tint starts off,
        // and only the flash test turns it on.
        health->setupWithDictionary({{"MaxHealth", 100},
                                     {"Skins", engine::VariantList{"Torn", "Ragged", "Whole"}},
                                     {"TintOnHarm", false}});
        scene->addChild(unit);
    }
    std::string skin() const { return unit->getSkeleton().getSkin()->getName(); }

    engine::SkeletonAnimation* unit = nullptr;
    AnimationComponent* animation = nullptr;
    HealthComponent* health = nullptr;
};

TEST_F(SkinTest, WorseSkinsWaitForTheirTransitionBetterOnesComeAtOnce) {
    EXPECT_EQ(skin(), "Whole");
    // 66 and 33 lie just below two thirds and one third of 100, which gives index 1 and then 0.
    // The cases build on each other, and the last one heals, so no transition is expected.
    const struct {
        float health;
        int index;
        const char* transition;
        const char* skinAfter;
    } cases[] = {{66, 1, "Damage_1", "Ragged"}, {33, 0, "Damage_2", "Torn"}, {100, 2, "", "Whole"}};
    for (const auto& c : cases) {
        health->setHealth(c.health);
        EXPECT_EQ(health->getSkinIndex(), c.index) << c.health;
        EXPECT_EQ(animation->getCurrentAnimation(AnimationComponent::SKIN_CHANGE_TRACK), c.transition)
            << c.health;
        step(0.3f);
        EXPECT_EQ(skin(), c.skinAfter) << c.health;
    }
}

TEST_F(SkinTest, HealingDuringATransitionCancelsTheWorseSkin) {
    animation->addAdditionalAnimation("Stand");  // track 7 must survive
    health->setHealth(50);
    ASSERT_EQ(animation->getCurrentAnimation(AnimationComponent::SKIN_CHANGE_TRACK), "Damage_1");
    health->setHealth(100);
    EXPECT_EQ(animation->getCurrentAnimation(AnimationComponent::SKIN_CHANGE_TRACK), "");
    // Stepping on past the transition shows that the cancelled skin does not turn up late.
    step(0.5f);
    EXPECT_EQ(skin(), "Whole");
    EXPECT_EQ(animation->getCurrentAnimation(AnimationComponent::ADDITIONAL_TRACKS), "Stand");
}

TEST_F(SkinTest, HarmFlashesRedByTheDamageTaken) {
    health->setTintOnHarm(true);
    // Damage 5 gives 255 - 155 x 0.5 = 177.5, cut to 177; damage 20 is capped at the full tint,
    // 255 - 155 = 100.
    const struct {
        float damage;
        int green;  // 255 - 155 x min(damage / 10, 1)
    } cases[] = {{5, 177}, {20, 100}};
    for (const auto& c : cases) {
        health->setHealth(100);
        health->harm(DamageType::Magical, c.damage);
        ASSERT_NE(unit->getActionByTag(HealthComponent::TINT_ACTION_TAG), nullptr);
        // The tint is deepest for a moment only, so green is sampled each frame and the lowest
        // kept. Twelve frames, 0.2 s, also leave time to return to white.
        int deepest = 255;
        for (int frame = 0; frame < 12; ++frame) {
            step(FRAME);
            deepest = std::min<int>(deepest, unit->getColor().g);
            EXPECT_EQ(unit->getColor().r, 255);
        }
        EXPECT_NEAR(deepest, c.green, 8) << c.damage;  // frames of 1/60 s around a 0.07 s turn
        EXPECT_EQ(unit->getColor(), (engine::Color3B{255, 255, 255}));
    }
}

}  // namespace
