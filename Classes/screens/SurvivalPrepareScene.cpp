/*
 * Hosts a preparation dialog for generated survival levels and the buttons that lead to other
 * screens. Reading the layout hands over the dialog and buttons, and onLayoutNodeLoaded then wires
 * the dialog's callbacks. Two flags steer the rest: levelUsed_, set by Play and cleared by
 * onEnter, decides when a new level is generated, and leaving_ lets back run once. Play unloads
 * the menu images, and back preloads them before the scene changes.
 */
#include "screens/SurvivalPrepareScene.h"

#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/NodeExtension.h"
#include "app/PreloadingScene.h"
#include "base/Log.h"
#include "battle/Level.h"
#include "battle/Survival.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "scene/Director.h"
#include "screens/InventoryScene.h"
#include "screens/PrepareDialog.h"
#include "screens/ShopScene.h"
#include "screens/SkillsScene.h"

namespace ww {

SurvivalPrepareScene* SurvivalPrepareScene::createFromLayout(BackScene back) {
    // The classes must be registered before the read, which creates nodes by class name.
    PrepareDialog::registerLayoutClasses();
    engine::NodeClassLibrary::getShared().registerClass<SurvivalPrepareScene>(LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* screen = dynamic_cast<SurvivalPrepareScene*>(reader.read(LAYOUT));
    if (!WW_CHECK(screen, "\"%s\" gives no survival screen", LAYOUT)) return nullptr;
    // The callbacks wired during the read look at back_ only when they run, so it can be set
    // afterwards.
    screen->back_ = std::move(back);
    return screen;
}

engine::Scene* SurvivalPrepareScene::createScene(BackScene back) {
    engine::Scene* scene = engine::Scene::create();
    if (SurvivalPrepareScene* screen = createFromLayout(std::move(back))) scene->addChild(screen);
    return scene;
}

SurvivalPrepareScene* SurvivalPrepareScene::create() {
    return engine::makeAutoreleased<SurvivalPrepareScene>();
}

bool SurvivalPrepareScene::init() {
    return Node::init();
}

void SurvivalPrepareScene::onEnter() {
    Node::onEnter();
    if (!dialog_) return;
    // levelUsed_ starts true, so the first entry generates a level. Later entries do so only after
    // Play or when the dialog has no level.
    if (levelUsed_ || !dialog_->getLevel()) dialog_->setLevel(Survival().generateLevel());
    levelUsed_ = false;
}

void SurvivalPrepareScene::back() {
    if (leaving_) return;
    // The button, the dialog's close and the escape action all end in back, so a second press
    // during the loading must not start another departure.
    leaving_ = true;
    // leave captures a copy of the function and not this, so it does not depend on the screen
    // still existing when the loading calls it.
    BackScene back = back_;
    auto leave = [back] {
        // Without a function, or when it returns null, the current scene stays.
        if (engine::Scene* scene = back ? back() : nullptr)
            engine::Director::getInstance().replaceScene(scene);
    };
    PreloadingScene* loading = PreloadingScene::createAsDialog();
    if (!loading) {
        leave();
        return;
    }
    loading->preloadFilesFromFolder(MENU_IMAGES_FOLDER);
    loading->setCallback(leave);
    loading->show();
}

void SurvivalPrepareScene::pushScene(engine::Scene* scene) {
    if (scene) engine::Director::getInstance().pushScene(scene, SCREEN_FADE_SECONDS);
}

void SurvivalPrepareScene::setupButton(MenuButton* button, const char* titleKey, std::function<void()> press,
                                       bool enabled) {
    button->setTitle(Localization::getInstance()->getString(titleKey));
    button->setCallback(std::move(press));
    button->setEnabled(enabled);
}

bool SurvivalPrepareScene::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == DIALOG_MEMBER) {
        dialog_ = dynamic_cast<PrepareDialog*>(node);
        WW_CHECK(dialog_, "\"%s\" is no preparation dialog", DIALOG_MEMBER);
        return true;
    }
    // Only menu buttons with a known name are claimed from here on; for other nodes the method
    // returns false.
    auto* button = dynamic_cast<MenuButton*>(node);
    if (!button) return false;
    if (name == BACK_MEMBER) {
        setupButton(
            button, "Back", [this] { back(); }, true);
    } else if (name == INVENTORY_MEMBER) {
        setupButton(
            button, "Inventory", [] { pushScene(InventoryScene::createSceneFromLayout()); }, true);
    } else if (name == SHOP_MEMBER) {
        setupButton(
            button, "Shop", [] { pushScene(ShopScene::createScene()); }, true);
    } else if (name == CHARACTERS_MEMBER) {
        setupButton(
            button, "Skills", [] { pushScene(SkillsScene::createSceneFromLayout()); }, true);
    } else {
        return false;
    }
    return true;
}

void SurvivalPrepareScene::onLayoutNodeLoaded(engine::Node* node) {
    if (node != this) return;
    if (!WW_CHECK(dialog_, "the survival screen has no \"%s\"", DIALOG_MEMBER)) return;
    dialog_->setHideOnPlay(false);
    dialog_->setCloseTitle(Localization::getInstance()->getString(MENU_TEXT_KEY));
    dialog_->setCloseCallback([this](PrepareDialog*) { back(); });
    dialog_->setAllowHideOnEscape(true);
    dialog_->setOnEscapeAction([this] { back(); });
    dialog_->setStartPlayCallback([this](PrepareDialog*) {
        levelUsed_ = true;
        NodeExtension::unloadTexturesFromFolder(MENU_IMAGES_FOLDER);
    });
}

}  // namespace ww
