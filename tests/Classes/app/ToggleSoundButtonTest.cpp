/*
 * Checks the buttons that switch music and sound effects on and off. A tap goes through the
 * button's callback to the shared AudioHandler, and the buttons of the same kind in the running
 * scene then show the new state by swapping their two icons. A button outside the scene keeps its
 * old icon until it enters. The fixture builds buttons by making the layout reader's calls itself,
 * in the reader's order.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "app/AudioHandler.h"
#include "app/ToggleSoundButton.h"
#include "platform/UserDefault.h"

using namespace ww;

namespace {

class ToggleSoundButtonTest : public widgettest::WidgetSceneTest {
protected:
    // The handler outlives the test, so both switches are turned on again for the tests that
    // follow.
    void TearDown() override {
        AudioHandler::getInstance()->setSoundOn(true);
        AudioHandler::getInstance()->setMusicOn(true);
        WidgetSceneTest::TearDown();
    }
    // A switch as the layout reader leaves it: icons assigned, "Type" given, loading finished.
    ToggleSoundButton* makeSwitch(const char* type, engine::Node* parent) {
        ToggleSoundButton* button = ToggleSoundButton::create();
        button->setContentSize({56, 56});
        for (const char* member : {ToggleSoundButton::ICON_ON_MEMBER, ToggleSoundButton::ICON_OFF_MEMBER}) {
            engine::Node* icon = engine::Node::create();
            button->addChild(icon);
            EXPECT_TRUE(button->onAssignLayoutMember(member, icon));
        }
        // Without a type the property is never assigned, which leaves the button in its default
        // kind; the scene test below uses this for a sound effects switch.
        if (type)
            EXPECT_TRUE(button->onAssignLayoutCustomProperty(button, ToggleSoundButton::TYPE_PROPERTY, type));
        // Comes last, once the icons and the type are in place.
        button->onLayoutNodeLoaded(button);
        if (parent) parent->addChild(button);
        return button;
    }
    // Looks at both icons, so a button showing both or neither fails this helper and the next one
    // alike.
    static bool showsOn(const ToggleSoundButton* b) {
        return b->getIconOn()->isVisible() && !b->getIconOff()->isVisible();
    }
    static bool showsOff(const ToggleSoundButton* b) {
        return !b->getIconOn()->isVisible() && b->getIconOff()->isVisible();
    }
};

TEST_F(ToggleSoundButtonTest, MusicTapSwitchesTheMusicOnly) {
    ToggleSoundButton* music = makeSwitch(ToggleSoundButton::MUSIC_TYPE, scene);
    ToggleSoundButton* otherMusic = makeSwitch(ToggleSoundButton::MUSIC_TYPE, scene);
    ToggleSoundButton* sound = makeSwitch("Effects", scene);
    EXPECT_EQ(sound->getKind(), ToggleSoundButton::Kind::SoundEffects);
    for (const ToggleSoundButton* b : {music, otherMusic, sound}) EXPECT_TRUE(showsOn(b));

    music->getCallback()();
    // The fallback is true, so false can only come from a stored value.
    EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey(AudioHandler::MUSIC_ON_KEY, true));
    EXPECT_TRUE(showsOff(music));
    // The second music button was not tapped; it has to follow the change by itself.
    EXPECT_TRUE(showsOff(otherMusic));
    EXPECT_TRUE(showsOn(sound));
    EXPECT_TRUE(AudioHandler::getInstance()->isSoundOn());

    music->getCallback()();
    EXPECT_TRUE(showsOn(otherMusic));
}

// Out of the running scene a switch does not listen; it catches up when it enters.
TEST_F(ToggleSoundButtonTest, FollowsTheSwitchOnlyInTheRunningScene) {
    ToggleSoundButton* sound = makeSwitch(nullptr, nullptr);
    // The button has no parent at first and again after its removal, so this reference keeps it
    // alive in between.
    engine::RefPtr<ToggleSoundButton> keep(sound);
    AudioHandler::getInstance()->setSoundOn(false);
    EXPECT_TRUE(showsOn(sound));
    scene->addChild(sound);
    EXPECT_TRUE(showsOff(sound));
    sound->removeFromParent();
    AudioHandler::getInstance()->setSoundOn(true);
    // Sound is on again, but the button is out of the scene and still shows the state it left
    // with.
    EXPECT_TRUE(showsOff(sound));
    scene->addChild(sound);
    EXPECT_TRUE(showsOn(sound));
}

}  // namespace
