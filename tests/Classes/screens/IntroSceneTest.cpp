#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CampaignTestSupport.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "scene/Director.h"
#include "screens/IntroScene.h"

using namespace ww;

namespace {

// Untranslated keys show as themselves, so a key is its caption's text.
std::string cyrillic100Bytes() {
    std::string text;
    for (int i = 0; i < 50; ++i) text += "ж";  // two bytes each
    return text;
}
const std::string CYRILLIC_100_BYTES = cyrillic100Bytes();

class IntroSceneTest : public campaigntest::CampaignFixture {
protected:
    // The intro pushed over the test scene, as the chapter-intro listener does.
    void play(std::vector<std::string> messages) {
        intro = IntroScene::createFromLayout("Intro/IntroScene");
        ASSERT_TRUE(intro);
        intro->setMessages(std::move(messages));
        engine::Scene* own = engine::Scene::create();
        own->addChild(intro);
        director().pushScene(own);
        frames(1);
    }
    std::string caption() const { return intro->getCaption()->getString(); }
    void tapScreen() { tap({512, 384}); }

    IntroScene* intro = nullptr;
};

TEST_F(IntroSceneTest, CaptionsComeInOrderAndEachStaysByItsLength) {
    ASSERT_EQ(CYRILLIC_100_BYTES.size(), 100u);
    EXPECT_FLOAT_EQ(IntroScene::getHoldSeconds(CYRILLIC_100_BYTES), 4.4f);
    play({CYRILLIC_100_BYTES, "second", "third"});
    // The first has no fade-out before it: text at once, full after its one-second fade-in.
    EXPECT_EQ(caption(), CYRILLIC_100_BYTES);
    seconds(1.0f);
    EXPECT_EQ(intro->getCaption()->getOpacity(), 255);
    seconds(4.3f);
    EXPECT_EQ(caption(), CYRILLIC_100_BYTES) << "held for 4.4 s";
    EXPECT_EQ(intro->getCaption()->getOpacity(), 255);
    seconds(0.2f);
    EXPECT_LT(intro->getCaption()->getOpacity(), 255) << "fading out after 4.4 s";
    seconds(1.2f);  // 0.7 s out and 0.4 s pause
    EXPECT_EQ(caption(), "second");
    EXPECT_EQ(intro->getIndex(), 2u);
}

TEST_F(IntroSceneTest, ATapSkipsOnlyAfterTheFadeIn) {
    play({"first", "second"});
    seconds(0.5f);
    tapScreen();
    seconds(0.1f);
    EXPECT_EQ(caption(), "first") << "a tap during the fade does nothing";
    seconds(0.5f);
    tapScreen();
    seconds(1.2f);
    EXPECT_EQ(caption(), "second");
}

TEST_F(IntroSceneTest, ThePromptComesLastAndADoubleTapPopsOnce) {
    // The map under the intro: a second pop would take it too.
    engine::Scene* map = engine::Scene::create();
    director().pushScene(map);
    const std::size_t below = director().getSceneStackSize();
    play({});
    EXPECT_TRUE(intro->isCompletionShown()) << "an empty list shows the prompt at once";
    EXPECT_EQ(caption(), Localization::getInstance()->getString(IntroScene::COMPLETE_TEXT_KEY));
    seconds(2.5f);
    engine::RefPtr<IntroScene> held(intro);
    tapScreen();
    tapScreen();
    intro->complete();  // a tap still in flight when the pop began
    frames(30);
    EXPECT_EQ(director().getSceneStackSize(), below);
    EXPECT_EQ(director().getRunningScene(), map);
}

TEST_F(IntroSceneTest, ThePictureCoversTheScreenAndLeavesTheCache) {
    play({"first"});
    engine::Sprite* picture = nullptr;
    for (engine::Node* child : intro->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) picture = sprite;
    ASSERT_TRUE(picture);
    const engine::Size screen = director().getVisibleSize();
    EXPECT_FLOAT_EQ(picture->getContentSize().width * picture->getScaleX(), screen.width);
    EXPECT_FLOAT_EQ(picture->getContentSize().height * picture->getScaleY(), screen.height);
    EXPECT_EQ(engine::TextureCache::getInstance().getTextureForKey("LayoutImages/Intro/intro.jpg"), nullptr);
}

}  // namespace
