/*
 * Drives a spell button with the calls that a layout, a spell and the input code would make, and
 * checks what it shows and what it reports. The fixture builds one button, hands it its parts by
 * name and only then adds it to a holder in the running scene, since entering the scene is when
 * the parts are needed. Charging the spell moves the shade and decides whether touches count.
 * Accepted presses end up in a recorder that stands in as the delegate.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Classes/combat/CombatTestSupport.h"
#include "base/Log.h"
#include "combat/SpellButton.h"
#include "combat/SpellButtonDelegate.h"
#include "media/ProgressTimer.h"
#include "media/Sprite.h"

using namespace ww;
using engine::VariantList;
using engine::VariantMap;

namespace {

// Level 1 is asked for, so the cooldown comes from entry 1 of Levels and entry 0 is only a
// placeholder. The spell starts uncharged and needs charge() calls adding up to 10.
Spell* tenSecondSpell() {
    return Spell::create(VariantMap{{"Name", "Meteor"},
                                    {"Icon", "icon"},
                                    {"Targeting", VariantMap{{"Type", "Position"}}},
                                    {"Projectile", VariantMap{}},
                                    {"Levels", VariantList{VariantMap{}, VariantMap{{"Cooldown", 10.0f}}}}},
                         1);
}

// Keeps one entry per press, in order, so the size counts presses and repeated ones stay visible.
struct PressRecorder : SpellButtonDelegate {
    void onButtonPressed(SpellButton* button) override { pressed.push_back(button); }
    std::vector<SpellButton*> pressed;
};

// A button 100 x 100 at (500, 50) in a holder, its parts assigned as the layout would.
class SpellButtonTest : public combattest::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // Must come before the sprites below, which look the frame up by this name.
        unitstest::addTestSpriteFrame("icon");
        holder = engine::Node::create();
        scene->addChild(holder);
        button = SpellButton::create();
        button->setContentSize({100, 100});
        button->setPosition({500, 50});
        for (const char* name : {"Background", "Charge", "Icon", "Frame", "Cancel"}) {
            engine::Node* part = std::string(name) == "Background" || std::string(name) == "Cancel"
                                     ? engine::Node::create()
                                     : engine::Sprite::createWithSpriteFrameName("icon");
            button->addChild(part);
            button->onAssignLayoutMember(name, part);
        }
        // The holder is already in the scene, so this makes the button enter it. All parts must be
        // assigned by now, or the button reports an assertion as in MissingPartsAreReported.
        holder->addChild(button);
        button->setDelegate(&recorder);
    }
    // The button's position plus half its size: 500 + 50 and 50 + 50.
    engine::Vec2 inside() const { return {550, 100}; }

    engine::Node* holder = nullptr;
    SpellButton* button = nullptr;
    PressRecorder recorder;
};

TEST_F(SpellButtonTest, PartsLayerAroundTheButtonOnceWhateverTheEntries) {
    const std::pair<engine::Node*, int> layers[] = {{button->getBackground(), SpellButton::BACKGROUND_Z},
                                                    {button->getIcon(), SpellButton::ICON_Z},
                                                    {button, SpellButton::BUTTON_Z},
                                                    {button->getFrame(), SpellButton::FRAME_Z},
                                                    {button->getCancel(), SpellButton::CANCEL_Z}};
    for (const auto& [part, z] : layers) {
        EXPECT_EQ(part->getParent(), holder);
        EXPECT_EQ(part->getLocalZOrder(), z);
    }
    // The icon was given no position, so it sat at 0 inside a button at 500; as a child of the
    // holder it needs 500 itself.
    EXPECT_EQ(button->getIcon()->getPosition().x, 500);  // kept where it was on screen
    // Keeps the button alive while it has no parent.
    engine::RefPtr<SpellButton> held(button);
    button->removeFromParent();
    holder->addChild(button);
    // The button and the four parts checked above; the charge indicator is not a direct child of
    // the holder.
    EXPECT_EQ(holder->getChildrenCount(), 5u);  // nothing extracted twice
}

TEST_F(SpellButtonTest, ShadeShrinksAsTheSpellChargesThenHides) {
    Spell* spell = tenSecondSpell();
    button->setSpell(spell);
    // Having a spell is enough to be enabled; being charged is a separate condition.
    EXPECT_TRUE(button->getEnabled());
    spell->charge(2.5f);
    engine::ProgressTimer* shade = button->getChargeIndicator();
    ASSERT_NE(shade, nullptr);
    EXPECT_TRUE(shade->isVisible());
    EXPECT_TRUE(shade->isReverseDirection());
    // The shade shows what is left to charge: 2.5 of 10 seconds are done, so 75 percent remains.
    EXPECT_FLOAT_EQ(shade->getPercentage(), 75);
    step(1);
    EXPECT_FLOAT_EQ(shade->getScale(), 1);  // grown in
    // 2.5 + 7.5 reaches the full 10 seconds.
    spell->charge(7.5f);
    EXPECT_FALSE(shade->isVisible());
    EXPECT_FLOAT_EQ(shade->getPercentage(), 0);
}

TEST_F(SpellButtonTest, PressesReachTheDelegateOnlyWhenReadyAndInside) {
    Spell* spell = tenSecondSpell();
    button->setSpell(spell);
    EXPECT_FALSE(button->touchBegan(inside()));  // still charging
    spell->charge(10);
    EXPECT_FALSE(button->touchBegan({100, 100}));
    ASSERT_TRUE(button->touchBegan(inside()));
    button->touchEnded({100, 100});  // lifted outside: no press
    EXPECT_TRUE(recorder.pressed.empty());
    button->touchBegan(inside());
    button->touchEnded(inside());
    // Exactly one entry also proves that the refused touches and the one lifted outside recorded
    // nothing.
    EXPECT_EQ(recorder.pressed, std::vector<SpellButton*>{button});

    button->setKeyboardCode(engine::KeyCode::DIGIT_1);
    EXPECT_FALSE(button->keyReleased(engine::KeyCode::DIGIT_2));
    // The key alone makes a press, without a touch, and brings the recorder to two.
    EXPECT_TRUE(button->keyReleased(engine::KeyCode::DIGIT_1));
    EXPECT_EQ(recorder.pressed.size(), 2u);
    button->setSpell(nullptr);
    EXPECT_FALSE(button->getEnabled());
}

TEST_F(SpellButtonTest, SelectionShowsCancelAndTintsFrameAndIcon) {
    button->setSelected(true);
    EXPECT_TRUE(button->getCancel()->isVisible());
    EXPECT_EQ(button->getFrame()->getColor(), engine::Color3B(255, 255, 0));
    EXPECT_EQ(button->getIcon()->getColor(), engine::Color3B(255, 255, 0));
    button->setSelected(false);
    EXPECT_FALSE(button->getCancel()->isVisible());
    EXPECT_EQ(button->getIcon()->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(SpellButtonTest, DestroyedButtonNoLongerHearsItsSpell) {
    // The test's own reference, so that the spell outlives the button and can still be charged.
    engine::RefPtr<Spell> spell(tenSecondSpell());
    button->setSpell(spell.get());
    button->removeFromParent();
    holder->removeAllChildren();
    button = nullptr;
    // Drops references still waiting in the pool, so that the button is really gone before the
    // spell is charged.
    engine::AutoreleasePool::getInstance().drain();
    spell->charge(1);  // would reach a freed button
    SUCCEED();
}

TEST_F(SpellButtonTest, MissingPartsAreReported) {
    SpellButton* bare = SpellButton::create();
    engine::ScopedLogCapture capture;
    holder->addChild(bare);
    // One report covers the whole set of missing parts, not one for each.
    EXPECT_EQ(capture.assertionCount(), 1u);
}

}  // namespace
