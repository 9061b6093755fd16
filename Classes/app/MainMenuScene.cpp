/*
 * Builds the main menu from its layout, ties named layout nodes to actions and hands control to
 * the other screens. createScene calls createFromLayout; while the layout is read,
 * onAssignLayoutMember collects the buttons and the bars to stretch, and onLayoutNodeLoaded then
 * needs both lists filled to scale the bars and set the titles. The StartBattle callback is not
 * called here: it is carried into the scene factories given to the campaign and survival screens,
 * so that a menu they create later has it too.
 */
#include "app/MainMenuScene.h"

#include "app/AudioHandler.h"
#include "app/CreditsScene.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/NodeExtension.h"
#include "app/PreloadingScene.h"
#include "base/Log.h"
#include "bridges/CurrencyScreen.h"
#include "bridges/GameServices.h"
#include "input/EventDispatcher.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "progression/EnergyHandler.h"
#include "progression/Profile.h"
#include "scene/Director.h"
#include "screens/CampaignScene.h"
#include "screens/ConfirmationDialog.h"
#include "screens/SettingsDialog.h"
#include "screens/ShopScene.h"
#include "screens/SurvivalPrepareScene.h"

namespace ww {

namespace {

std::string text(const std::string& key) {
    return Localization::getInstance()->getString(key);
}

}  // namespace

MainMenuScene* MainMenuScene::create() {
    return engine::makeAutoreleased<MainMenuScene>();
}

// The class is registered first because the reader creates it by name. The cast covers both a
// failed read and a root of another type. startBattle_ is set after the read, so init and the
// layout callbacks must not rely on it.
MainMenuScene* MainMenuScene::createFromLayout(StartBattle startBattle) {
    engine::NodeClassLibrary::getShared().registerClass<MainMenuScene>(LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* menu = dynamic_cast<MainMenuScene*>(reader.read(LAYOUT));
    if (!WW_CHECK(menu, "\"%s\" gives no main menu", LAYOUT)) return nullptr;
    menu->startBattle_ = std::move(startBattle);
    return menu;
}

engine::Scene* MainMenuScene::createScene(StartBattle startBattle) {
    engine::Scene* scene = engine::Scene::create();
    if (MainMenuScene* menu = createFromLayout(std::move(startBattle))) scene->addChild(menu);
    return scene;
}

bool MainMenuScene::init() {
    // The language passed with the event is ignored, since localize asks Localization for the
    // current one.
    languageChanged_ = listenEvent(GameEvents::LANGUAGE_CHANGED, [this](const std::string&) { localize(); });
    // Stays installed: every Back on the menu asks again (one question at a time).
    NodeExtension::setupEscapePressHandler(this, false, [this] { showExitGameDialog(); });
    return true;
}

void MainMenuScene::onEnter() {
    Node::onEnter();
    AudioHandler::getInstance()->playTrack(MUSIC);
}

// Buttons that go through here are retitled by localize. The title key need not be unique: the
// shop button and the balances bar's button both use "Store".
void MainMenuScene::remember(const std::string& titleKey, MenuButton* button, std::function<void()> press) {
    buttons_.emplace_back(titleKey, button);
    button->setCallback(std::move(press));
}

// Returns whether the name was taken. The two bars may be nodes of any type, but the other names
// count only when the node is a MenuButton; otherwise the result is false and nothing is hooked
// up.
bool MainMenuScene::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == BOTTOM_MEMBER || name == UPPER_MEMBER) {
        stretched_.push_back(node);
        return true;
    }
    auto* button = dynamic_cast<MenuButton*>(node);
    if (!button) return false;
    if (name == CAMPAIGN_MEMBER) {
        remember("Campaign", button, [this] { playCampaign(); });
    } else if (name == SURVIVAL_MEMBER) {
        remember("Survival", button, [this] { playSurvival(); });
    } else if (name == SHOP_MEMBER) {
        remember("Store", button, [this] { openShop(); });
    } else if (name == STORE_MEMBER) {
        // The balances bar's "Store" is the currency screen's door.
        remember("Store", button, [] { CurrencyScreen::open(); });
    } else if (name == CREDITS_MEMBER) {
        remember("Credits", button, [this] { showCredits(); });
    } else if (name == SETTINGS_MEMBER) {
        remember("Settings", button, [this] { showSettings(); });
    } else if (name == LANGUAGE_MEMBER) {
        remember(LANGUAGE_MEMBER, button, [this] { switchLanguage(); });
    } else if (name == ACHIEVEMENTS_MEMBER) {
        // The game service and More Games buttons are not remembered, so localize leaves their
        // titles alone. Their visibility follows isSeparateGameCenterScreens(): as it returns
        // true, Achievements and Leaderboard show while Game Center and More Games are hidden.
        button->setCallback([this] { showAchievements(); });
        button->setVisible(isSeparateGameCenterScreens());
    } else if (name == LEADERBOARD_MEMBER) {
        button->setCallback([this] { showLeaderboard(); });
        button->setVisible(isSeparateGameCenterScreens());
    } else if (name == GAME_CENTER_MEMBER) {
        button->setCallback([this] { showLeaderboard(); });
        button->setVisible(!isSeparateGameCenterScreens());
    } else if (name == MORE_GAMES_MEMBER) {
        button->setCallback([this] { showMoreGames(); });
        button->setVisible(!isSeparateGameCenterScreens());
    } else {
        return false;
    }
    return true;
}

void MainMenuScene::onLayoutNodeLoaded(engine::Node*) {
    const float width = engine::Director::getInstance().getVisibleSize().width;
    // Scales each bar to the visible width: with 960 visible and a bar 640 wide, the x scale
    // becomes 1.5. The scale is set, not multiplied, so a repeated call gives the same result. A
    // bar without width is left as it is, which avoids dividing by zero.
    for (engine::Node* node : stretched_) {
        const float nodeWidth = node->getContentSize().width;
        if (nodeWidth > 0) node->setScaleX(width / nodeWidth);
    }
    localize();
}

// Returns the first match in the order the layout assigned the buttons, which matters for the
// shared key "Store"; nullptr when no remembered button has the key.
MenuButton* MainMenuScene::getButton(const std::string& titleKey) const {
    for (const auto& [key, button] : buttons_)
        if (key == titleKey) return button;
    return nullptr;
}

// The language button is the exception: its key marks it, and it shows the code in use, such as
// "en", instead of a translated text.
void MainMenuScene::localize() {
    for (const auto& [key, button] : buttons_)
        button->setTitle(key == LANGUAGE_MEMBER ? Localization::getInstance()->getLanguage() : text(key));
}

void MainMenuScene::switchLanguage() {
    if (SettingsDialog::switchToNextLanguage()) localize();
}

void MainMenuScene::playCampaign() {
    // The factory runs later, when this menu may already be gone after replaceScene, so it
    // captures a copy of the callback and not this menu. playSurvival does the same.
    StartBattle startBattle = startBattle_;
    engine::Director::getInstance().replaceScene(
        CampaignScene::createScene([startBattle] { return createScene(startBattle); }));
}

namespace {

engine::EventListenerKeyboard* createDevKeysListener() {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [](engine::KeyCode key, engine::Event&) {
        if (key == engine::KeyCode::E) {
            Profile* profile = Profile::getInstance();
            // Without a profile or an energy handler the key does nothing. Taking away the amount
            // a hero has brings it to zero, for example 3 minus 3.
            if (EnergyHandler* energy = profile ? profile->getEnergyHandler() : nullptr)
                for (const std::string& hero : MainMenuScene::DEV_HEROES)
                    energy->decreaseEnergy(hero, energy->getEnergy(hero));
        } else if (key == engine::KeyCode::L) {
            PreloadingScene* loading = PreloadingScene::createAsDialog();
            if (!loading) return;
            loading->preloadResources(MainMenuScene::DEV_LOADING_FILES);
            engine::RefPtr<PreloadingScene> held(loading);
            loading->setCallback([held] { held->hide(true); });
            loading->show();
        }
    };
    return keys;
}

}  // namespace

void MainMenuScene::enableDevKeys(engine::Scene* scene) {
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(createDevKeysListener(),
                                                                                  scene);
}

engine::EventListener* MainMenuScene::enableDevKeysOnEveryScreen() {
    engine::EventListenerKeyboard* keys = createDevKeysListener();
    // Ahead of the node listeners: an open dialog swallows every key. These keys pass on.
    engine::EventDispatcher::getInstance().addEventListenerWithFixedPriority(keys, -1);
    return keys;
}

void MainMenuScene::playSurvival() {
    StartBattle startBattle = startBattle_;
    engine::Director::getInstance().replaceScene(
        SurvivalPrepareScene::createScene([startBattle] { return MainMenuScene::createScene(startBattle); }));
}

void MainMenuScene::openShop() {
    // The shop is pushed, as are the credits, so this menu stays on the stack beneath and is
    // returned to. The two game modes replace it and come back through a newly created menu.
    if (engine::Scene* shop = ShopScene::createScene()) engine::Director::getInstance().pushScene(shop);
}

void MainMenuScene::showCredits() {
    if (engine::Scene* credits = CreditsScene::createSceneFromLayout())
        engine::Director::getInstance().pushScene(credits);
}

void MainMenuScene::showSettings() {
    if (SettingsDialog* settings = SettingsDialog::createFromLayout()) settings->show();
}

// When signed out, a press asks for sign-in and does not go on to open the achievements from here.
// showLeaderboard follows the same pattern.
void MainMenuScene::showAchievements() {
    GameServices& services = GameServices::getInstance();
    if (services.isSignedIn())
        services.showAchievements();
    else
        services.signIn();
}

void MainMenuScene::showLeaderboard() {
    GameServices& services = GameServices::getInstance();
    if (services.isSignedIn())
        services.showLeaderboards();
    else
        services.signIn();
}

void MainMenuScene::showMoreGames() {
    // This build carries no advertising network page of other games.
    ENGINE_LOG("More games: no page in this build");
}

void MainMenuScene::showExitGameDialog() {
    if (exitDialogShown_) return;
    ConfirmationDialog* dialog = ConfirmationDialog::createFromLayout(EXIT_DIALOG_LAYOUT);
    if (!dialog) return;
    // Set only once the dialog exists, so a layout that fails to load does not block the next Back
    // press. The disappear callback clears it, which lets the question be asked again after it is
    // closed.
    exitDialogShown_ = true;
    dialog->setMessage(text(EXIT_TEXT_KEY));
    dialog->setAcceptButtonTitle(text(YES_TEXT_KEY));
    dialog->setDeclineButtonTitle(text(NO_TEXT_KEY));
    dialog->setAcceptedCallback([](ConfirmationDialog*) { engine::Director::getInstance().end(); });
    dialog->setOnDisappear([this] { exitDialogShown_ = false; });
    dialog->show();
}

}  // namespace ww
