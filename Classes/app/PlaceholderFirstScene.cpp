#include "app/PlaceholderFirstScene.h"

#include "app/Localization.h"
#include "media/Label.h"
#include "media/LayerColor.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace ww {

namespace {

void addCentredLabel(engine::Node* parent, const char* font, const std::string& text, float y) {
    engine::Label* label = engine::Label::create(font, text, engine::TextHAlignment::Center);
    if (!label) return;
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition({parent->getContentSize().width / 2, y});
    parent->addChild(label);
}

}  // namespace

engine::Scene* PlaceholderFirstScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    const engine::Size size = engine::Director::getInstance().getVisibleSize();
    scene->addChild(engine::LayerColor::create({28, 36, 52, 255}, size.width, size.height));
    Localization* texts = Localization::getInstance();
    addCentredLabel(scene, TITLE_FONT, texts->getString(TITLE_TEXT_KEY), size.height * 0.6f);
    addCentredLabel(scene, TEXT_FONT, texts->getString(MESSAGE_TEXT_KEY), size.height * 0.4f);
    return scene;
}

}  // namespace ww
