/*
 * Builds the screen in createScene(): a coloured background, two labels, the money bar, then one
 * button per level and a button that cycles through the heroes. The chosen hero is an index shared
 * by the button callbacks, so a tap on the hero button changes what every level button will start.
 * A level button first asks offerRefillWhenTired() and runs the caller's startBattle only when
 * that returns false. enableDevKeys() is separate and adds its key listener to a scene that
 * already exists.
 */
#include "app/PlaceholderFirstScene.h"

#include <algorithm>
#include <memory>

#include "app/FileUtilsExtension.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/PreloadingScene.h"
#include "bridges/CurrencyScreen.h"
#include "input/EventDispatcher.h"
#include "layout/LayoutReader.h"
#include "media/Label.h"
#include "media/LayerColor.h"
#include "media/Sprite.h"
#include "progression/EnergyHandler.h"
#include "progression/Profile.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "screens/NotEnergyDialog.h"

namespace ww {

namespace {

engine::Label* addCentredLabel(engine::Node* parent, const char* font, const std::string& text,
                               engine::Vec2 position, float scale = 1) {
    // Without a label nothing is added to the parent, and the caller gets null.
    engine::Label* label = engine::Label::create(font, text, engine::TextHAlignment::Center);
    if (!label) return nullptr;
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(position);
    label->setScale(scale);
    parent->addChild(label);
    return label;
}

// A button of the first screen: the support button picture with a title.
MenuButton* addButton(engine::Node* parent, const std::string& title, engine::Vec2 position,
                      MenuButton::Callback callback) {
    const engine::Size size(200, 64);
    MenuButton* button = MenuButton::create();
    button->setContentSize(size);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(position);
    // The content node has the button's size and sits at its middle, so the children placed at
    // half the size, (100, 32), are centred on the button too.
    engine::Node* content = engine::Node::create();
    content->setContentSize(size);
    content->setAnchorPoint({0.5f, 0.5f});
    content->setPosition({size.width / 2, size.height / 2});
    button->addChild(content);
    // The parts are handed over under the member names one by one, because this button is built in
    // code and no layout does it.
    button->onAssignLayoutMember(MenuButton::CONTENT_MEMBER, content);
    // A missing picture or font only leaves that part out; the button still gets its callback and
    // is added.
    if (engine::Sprite* background = engine::Sprite::create(PlaceholderFirstScene::BUTTON_IMAGE)) {
        background->setPosition({size.width / 2, size.height / 2});
        content->addChild(background);
        button->onAssignLayoutMember(MenuButton::BACKGROUND_MEMBER, background);
    }
    if (engine::Label* label = addCentredLabel(content, PlaceholderFirstScene::TITLE_FONT, title,
                                               {size.width / 2, size.height / 2 + 2}, 0.8f))
        button->onAssignLayoutMember(MenuButton::TITLE_MEMBER, label);
    button->setTitle(title);
    button->setCallback(std::move(callback));
    parent->addChild(button);
    return button;
}

// Takes the "Store" button of the money bar; the balances and switches run themselves.
class MoneyBarOwner : public engine::LayoutMemberAssigner {
public:
    // The name alone decides the result: a "Store" node that is no MenuButton is still claimed,
    // but gets no title or callback.
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override {
        if (name != PlaceholderFirstScene::STORE_MEMBER) return false;
        if (auto* store = dynamic_cast<MenuButton*>(node)) {
            store->setTitle(Localization::getInstance()->getString(PlaceholderFirstScene::STORE_TEXT_KEY));
            store->setCallback([] { CurrencyScreen::open(); });
        }
        return true;
    }
};

void addMoneyBar(engine::Node* scene) {
    // The owner lives only as long as this call, which is enough because the store callback
    // captures nothing from it.
    MoneyBarOwner owner;
    engine::LayoutReader reader;
    if (engine::Node* bar = reader.read(PlaceholderFirstScene::MONEY_BAR_LAYOUT, &owner))
        scene->addChild(bar);
}

}  // namespace

std::vector<std::string> PlaceholderFirstScene::getLevelNames() {
    std::vector<std::string> names;
    for (const auto& [file, entry] : FileUtilsExtension::getInstance().getDirectoryContents(LEVELS_FOLDER)) {
        const std::string suffix = ".plist";
        // Folders are skipped, and so is a bare ".plist". The length test must come before
        // compare(), where size() - 6 would wrap around for shorter names. For "forest.plist", 12
        // characters, the comparison starts at 6 and "forest" is kept.
        if (entry.isMap() || file.size() <= suffix.size() ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    // Plain character order, so "level10" comes before "level2".
    std::sort(names.begin(), names.end());
    return names;
}

bool PlaceholderFirstScene::offerRefillWhenTired(const std::string& hero) {
    Profile* profile = Profile::getInstance();
    EnergyHandler* energy = profile ? profile->getEnergyHandler() : nullptr;
    // Without a profile or energy handler there is nothing to check, and the battle may start.
    // Energy 0 holds the hero back, 1 lets it through.
    if (!energy || energy->getEnergy(hero) >= 1) return false;
    // A tired hero does not fight: the refill is offered instead, and the battle waits for a new tap.
    if (NotEnergyDialog* dialog = NotEnergyDialog::createFromLayout()) {
        Localization* texts = Localization::getInstance();
        dialog->setDeclineButtonTitle(texts->getString(NotEnergyDialog::CANCEL_TEXT_KEY));
        dialog->setAcceptButtonTitle(texts->getString(NotEnergyDialog::REFILL_TEXT_KEY));
        dialog->show();
    }
    // A tired hero is held back even when the dialog could not be created.
    return true;
}

void PlaceholderFirstScene::enableDevKeys(engine::Scene* scene) {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [](engine::KeyCode key, engine::Event&) {
        if (key == engine::KeyCode::E) {
            Profile* profile = Profile::getInstance();
            // Takes away exactly what each hero has, so 3 becomes 3 - 3 = 0.
            if (EnergyHandler* energy = profile ? profile->getEnergyHandler() : nullptr)
                for (const std::string& hero : HEROES) energy->decreaseEnergy(hero, energy->getEnergy(hero));
        } else if (key == engine::KeyCode::L) {
            PreloadingScene* loading = PreloadingScene::createAsDialog();
            if (!loading) return;
            loading->preloadResources(DEV_LOADING_FILES);
            // The callback holds a reference to the very dialog that stores it. The circle is
            // broken when finish() moves the callback out and lets it go after the call.
            engine::RefPtr<PreloadingScene> held(loading);
            loading->setCallback([held] { held->hide(true); });
            loading->show();
        }
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, scene);
}

engine::Scene* PlaceholderFirstScene::createScene(StartBattle startBattle) {
    engine::Scene* scene = engine::Scene::create();
    const engine::Size size = engine::Director::getInstance().getVisibleSize();
    // Added first, so that it lies behind everything else.
    scene->addChild(engine::LayerColor::create({28, 36, 52, 255}, size.width, size.height));
    Localization* texts = Localization::getInstance();
    addCentredLabel(scene, TITLE_FONT, texts->getString(TITLE_TEXT_KEY),
                    {size.width / 2, size.height * 0.82f});
    addCentredLabel(scene, TEXT_FONT, texts->getString(MESSAGE_TEXT_KEY),
                    {size.width / 2, size.height * 0.68f});
    addMoneyBar(scene);
    // With an empty startBattle the scene ends here: background, labels and money bar, but no
    // level or hero buttons.
    if (!startBattle) return scene;

    // Shared rather than copied: the callbacks outlive this function and must all see the same
    // current index.
    auto hero = std::make_shared<std::size_t>(0);
    std::vector<std::string> levels = getLevelNames();
    // Added after the sorting, so survival stays last; it also means the list is never empty.
    levels.push_back(SURVIVAL_LEVEL);
    const float spacing = 230;
    // Centres the first row, of at most four buttons. Two levels start 230 * 1 / 2 = 115 left of
    // the middle, four or more start 345 left of it.
    const float left =
        size.width / 2 - spacing * (static_cast<float>(std::min<std::size_t>(levels.size(), 4)) - 1) / 2;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Four columns, with further rows 90 lower each. Index 5 gives column 1, row 1.
        const engine::Vec2 position(left + spacing * static_cast<float>(i % 4),
                                    size.height * 0.5f - 90 * static_cast<float>(i / 4));
        const std::string title =
            levels[i] == SURVIVAL_LEVEL ? texts->getString(SURVIVAL_TEXT_KEY) : levels[i];
        // The level goes to startBattle under its own name, not the translated title, and the hero
        // is looked up at the time of the tap.
        addButton(scene, title, position, [level = levels[i], hero, startBattle] {
            if (!offerRefillWhenTired(HEROES[*hero])) startBattle(level, HEROES[*hero]);
        });
    }
    const std::string heroPrefix = texts->getString(HERO_TEXT_KEY) + ": ";
    MenuButton* heroButton =
        addButton(scene, heroPrefix + HEROES[0], {size.width / 2, size.height * 0.2f}, {});
    // Set only now because the callback needs the pointer to its own button. The index wraps, so
    // three heroes go 0, 1, 2, 0.
    heroButton->setCallback([heroButton, hero, heroPrefix] {
        *hero = (*hero + 1) % HEROES.size();
        heroButton->setTitle(heroPrefix + HEROES[*hero]);
    });
    return scene;
}

}  // namespace ww
