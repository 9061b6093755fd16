#pragma once

#include <functional>
#include <string>

#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class Scene;
}

namespace ww {

class MenuButton;
class PrepareDialog;

// The survival screen (layout "SurvivalScene"): the preparation dialog embedded with a generated
// survival level, and "BackButton", "InventoryButton", "ShopButton", "CharactersButton".
//
// Every entry after a battle offers a fresh level: Play marks the level used, and the next entry
// generates a new one; an entry after a pushed screen keeps it. Back, the dialog's close ("Menu")
// and the Back key leave once, through a loading dialog, for the screen `back` makes (the main
// menu). The inventory, shop and skills buttons push their screens with a fade.
class SurvivalPrepareScene : public engine::Node,
                             public engine::LayoutMemberAssigner,
                             public engine::LayoutNodeLoadedListener {
public:
    using BackScene = std::function<engine::Scene*()>;

    static constexpr const char* LAYOUT = "SurvivalScene";
    static constexpr const char* LAYOUT_CLASS_NAME = "SurvivalPrepareScene";
    static constexpr const char* DIALOG_MEMBER = "PrepareDialog";
    static constexpr const char* BACK_MEMBER = "BackButton";
    static constexpr const char* INVENTORY_MEMBER = "InventoryButton";
    static constexpr const char* SHOP_MEMBER = "ShopButton";
    static constexpr const char* CHARACTERS_MEMBER = "CharactersButton";
    static constexpr const char* MENU_IMAGES_FOLDER = "LayoutImages/Main Menu";
    static constexpr const char* MENU_TEXT_KEY = "Menu";
    static constexpr float SCREEN_FADE_SECONDS = 0.3f;

    static SurvivalPrepareScene* createFromLayout(BackScene back);
    // The screen in a scene of its own (an empty scene when the layout fails).
    static engine::Scene* createScene(BackScene back);

    static SurvivalPrepareScene* create();
    bool init() override;
    void back();
    bool isLevelUsed() const { return levelUsed_; }
    bool isLeaving() const { return leaving_; }
    PrepareDialog* getDialog() const { return dialog_; }

    void onEnter() override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    static void pushScene(engine::Scene* scene);
    void setupButton(MenuButton* button, const char* titleKey, std::function<void()> press, bool enabled);

    PrepareDialog* dialog_ = nullptr;  // a child of the layout
    BackScene back_;
    bool levelUsed_ = true;
    bool leaving_ = false;
};

}  // namespace ww
