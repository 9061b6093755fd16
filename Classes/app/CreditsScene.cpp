/*
 * Reads the credits page from its layout and makes it usable. onAssignLayoutMember stores the
 * scroll view, translates texts and wires the button; onLayoutNodeLoaded then needs that stored
 * scroll view to place the headings and add the other ways out. Those ways out all end in popping
 * the scene.
 */
#include "app/CreditsScene.h"

#include "app/BMLabel.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"
#include "media/ScrollView.h"
#include "scene/Director.h"

namespace ww {

CreditsScene* CreditsScene::create() {
    return engine::makeAutoreleased<CreditsScene>();
}

engine::Scene* CreditsScene::createSceneFromLayout() {
    // Registered before the read, so that the reader can create this class when the layout names
    // it.
    engine::NodeClassLibrary::getShared().registerClass<CreditsScene>(LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* page = dynamic_cast<CreditsScene*>(reader.read(LAYOUT));
    if (!WW_CHECK(page, "\"%s\" gives no credits page", LAYOUT)) return nullptr;
    if (!WW_CHECK(page->scrollView_, "\"%s\" has no \"%s\"", LAYOUT, SCROLL_MEMBER)) return nullptr;
    return NodeExtension::wrapInScene(page);
}

bool CreditsScene::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == SCROLL_MEMBER) {
        scrollView_ = dynamic_cast<engine::ScrollView*>(node);
        return scrollView_ != nullptr;
    }
    if (name == TEXT_MEMBER) {
        // The label's own text serves as the key and is overwritten by the translation, so this
        // must run once per label.
        if (auto* label = dynamic_cast<engine::Label*>(node))
            label->setString(Localization::getInstance()->getString(label->getString()));
        return true;
    }
    if (name == BACK_MEMBER) {
        auto* button = dynamic_cast<MenuButton*>(node);
        if (!button) return false;
        button->setTitle(Localization::getInstance()->getString(BACK_TEXT_KEY));
        button->setCallback([this] { back(); });
        return true;
    }
    return false;
}

void CreditsScene::onLayoutNodeLoaded(engine::Node*) {
    if (!scrollView_) return;
    scrollToBegin();
    engine::Node* container = scrollView_->getContainer();
    const float middle = scrollView_->getContainerSize().width / 2;
    for (int tag : CENTRED_TAGS) {
        // Only the page's own children: a label's glyphs carry their index as tag too.
        auto* label = dynamic_cast<BMLabel*>(container->getChildByTag(tag));
        if (!label) continue;
        // Only the horizontal anchor changes; keeping y leaves the heading at its height.
        label->setAnchorPoint({0.5f, label->getAnchorPoint().y});
        label->setPositionX(middle);
    }
    // Searched at any depth, unlike the headings. The local `back` hides the method, hence
    // this->back() in the callback.
    if (engine::Node* back = NodeExtension::getChildByTagRecursively(container, BACK_TAG))
        NodeExtension::setupButtonTouchHandlerWithCallback(back, [this] { this->back(); });
    NodeExtension::setupPopSceneEscapePressHandler(this);
}

void CreditsScene::scrollToBegin() {
    if (!scrollView_) return;
    const float viewHeight = scrollView_->getViewSize().height;
    const float contentHeight = scrollView_->getContainerSize().height;
    // A 320-high view over 1000-high content gives -680, which lines up their top edges.
    scrollView_->setContentOffset({0, viewHeight - contentHeight}, false);
}

void CreditsScene::back() {
    engine::Director& director = engine::Director::getInstance();
    // Once another scene is running, a repeated call must not pop that one.
    if (getScene() && getScene() == director.getRunningScene()) director.popScene();
}

}  // namespace ww
