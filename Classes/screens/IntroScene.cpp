/*
 * Plays a list of messages in one caption that fades in, holds and gives way to the next, then
 * waits for a tap to leave the scene. Loading the layout creates the caption, and the first
 * onEnter leads to showNext, which schedules one message and, as its last step, itself. A tap
 * during the hold calls the same method early. Once index_ has passed the last message,
 * showCompletion makes the caption pulse, and the next tap pops the scene.
 */
#include "screens/IntroScene.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/Localization.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "media/TextureCache.h"
#include "scene/Director.h"

namespace ww {

// Counts bytes, not characters, so text with multi-byte characters is held longer. An empty text
// still holds for HOLD_SECONDS.
float IntroScene::getHoldSeconds(const std::string& text) {
    return static_cast<float>(text.size()) * HOLD_SECONDS_PER_BYTE + HOLD_SECONDS;
}

IntroScene* IntroScene::create() {
    return engine::makeAutoreleased<IntroScene>();
}

IntroScene* IntroScene::createFromLayout(const std::string& layout) {
    engine::NodeClassLibrary::getShared().registerClass<IntroScene>(LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* intro = dynamic_cast<IntroScene*>(reader.read(layout));
    WW_CHECK(intro, "\"%s\" gives no intro", layout.c_str());
    return intro;
}

void IntroScene::onEnter() {
    Node::onEnter();
    // Entering again (a scene pushed over it went) does not start over.
    if (!started_) start();
}

void IntroScene::start() {
    started_ = true;
    index_ = 0;
    showNext();
}

void IntroScene::showNext() {
    if (!caption_) return;
    // Stopped first, or after a tap the old sequence would still reach its own last step and cut
    // the new message short.
    caption_->stopActionByTag(CAPTION_ACTION_TAG);
    // No skip is taken during the fades; the handler comes back once the new text is fully
    // visible.
    removeCurrentHandler();
    // With two messages the calls find index_ at 0, 1 and 2, and the third completes; an empty
    // list completes at once.
    if (index_ >= messages_.size()) {
        showCompletion();
        return;
    }
    // The text is taken now, with its own index: the steps below run later.
    const std::string text = Localization::getInstance()->getString(messages_[index_]);
    std::vector<engine::Action*> steps;
    // The first message finds the caption transparent and so starts without the fade-out and
    // pause.
    if (caption_->getOpacity() != 0) {
        steps.push_back(engine::FadeTo::create(FADE_OUT_SECONDS, 0));
        steps.push_back(engine::DelayTime::create(PAUSE_SECONDS));
    }
    engine::Label* caption = caption_.get();
    steps.push_back(engine::CallFunc::create([caption, text] { caption->setString(text); }));
    steps.push_back(engine::FadeTo::create(FADE_IN_SECONDS, 255));
    steps.push_back(engine::CallFunc::create([this] { setupSkipTouchHandler(); }));
    steps.push_back(engine::DelayTime::create(getHoldSeconds(text)));
    steps.push_back(engine::CallFunc::create([this] { showNext(); }));
    engine::Action* sequence = engine::Sequence::create(steps);
    sequence->setTag(CAPTION_ACTION_TAG);
    caption_->runAction(sequence);
    ++index_;
}

// The caption moves from its corner anchor to the middle of the text box: (300, 100) in a box of
// 600 x 200. The pulse carries the same tag as the message sequences.
void IntroScene::showCompletion() {
    completionShown_ = true;
    caption_->setAnchorPoint({0.5f, 0.5f});
    caption_->setString(Localization::getInstance()->getString(COMPLETE_TEXT_KEY));
    const engine::Size box = textBox_ ? textBox_->getContentSize() : engine::Size();
    caption_->setPosition({box.width / 2, box.height / 2});
    engine::Action* pulse = engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(PULSE_SECONDS, PULSE_OPACITY), engine::FadeTo::create(PULSE_SECONDS, 255)));
    pulse->setTag(CAPTION_ACTION_TAG);
    caption_->runAction(pulse);
    setupCompleteTouchHandler();
}

void IntroScene::setupSkipTouchHandler() {
    installHandler(false);
}

void IntroScene::setupCompleteTouchHandler() {
    installHandler(true);
}

// Drops the former listener first, so at most one is installed. A cancelled touch counts as a tap,
// since both events share one handler.
void IntroScene::installHandler(bool completes) {
    removeCurrentHandler();
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [](engine::Touch*, engine::Event&) { return true; };
    const auto ended = [this, completes](engine::Touch*, engine::Event&) {
        if (completes)
            complete();
        else
            showNext();
    };
    touchListener_->onTouchEnded = ended;
    touchListener_->onTouchCancelled = ended;
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
}

void IntroScene::removeCurrentHandler() {
    if (!touchListener_) return;
    engine::EventDispatcher::getInstance().removeEventListener(touchListener_.get());
    touchListener_ = nullptr;
}

void IntroScene::complete() {
    // A second tap while the pop fades must not pop the map under it too.
    if (completed_) return;
    completed_ = true;
    removeCurrentHandler();
    engine::Director::getInstance().popScene();
}

bool IntroScene::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == BACKGROUND_MEMBER) {
        if (auto* picture = dynamic_cast<engine::Sprite*>(node)) {
            if (engine::Texture2D* texture = picture->getTexture())
                engine::TextureCache::getInstance().removeTexture(texture);
            const engine::Size size = picture->getContentSize();
            const engine::Size screen = engine::Director::getInstance().getVisibleSize();
            // Each axis is scaled by itself, so the picture fills the screen but may be distorted:
            // 1000 x 500 on 2000 x 1500 gets scales 2 and 3. The test avoids a division by zero.
            if (size.width > 0 && size.height > 0)
                picture->setScale(screen.width / size.width, screen.height / size.height);
        }
        return true;
    }
    if (name == TEXT_POSITION_MEMBER) {
        textBox_ = node;
        return true;
    }
    return false;
}

// Without a text box or label caption_ stays unset, and showNext then does nothing. The width
// passed on is cut to a whole number, 480.7 to 480. The caption starts at opacity 0, which
// showNext reads as nothing to fade out.
void IntroScene::onLayoutNodeLoaded(engine::Node*) {
    if (!WW_CHECK(textBox_, "an intro layout has no \"%s\"", TEXT_POSITION_MEMBER)) return;
    engine::Label* caption = NodeExtension::createDefaultWhiteLabel(
        "", static_cast<float>(static_cast<int>(textBox_->getContentSize().width)));
    if (!caption) return;
    caption_ = caption;
    caption->setAnchorPoint({0, 0});
    caption->setPosition({0, 0});
    caption->setOpacity(0);
    textBox_->addChild(caption);
}

}  // namespace ww
