#pragma once

#include <functional>
#include <memory>
#include <string>

#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"
#include "screens/MapView.h"

namespace engine {
class Scene;
}

namespace ww {

class MapScene;
class MapSelection;
class MenuButton;

// The campaign screen (layout LAYOUT): the chapter selection, and one chapter's map over it once
// its picture has loaded and the map's appear animation has ended. State CHAPTERS takes chapter
// taps, MAP takes marker taps and Back to the chapters, TRANSITION takes neither (so two
// transitions never overlap and a tap through a disappearing map opens nothing).
//
// Entering the screen asks the daily treasures to show themselves after TREASURES_DELAY seconds
// (an action on the screen, so it dies with it). When a map has opened, "OnOpenMap" is posted with
// the chapter number.
//
// Ownership: the selection and the map are children; a chapter picture that loads after the
// screen has gone finds it gone (a weak token) and does nothing.
class CampaignScene : public engine::Node,
                      public engine::LayoutMemberAssigner,
                      public engine::LayoutNodeLoadedListener {
public:
    // Builds the main menu to go back to.
    using MenuFactory = std::function<engine::Scene*()>;
    enum State { CHAPTERS = 0, MAP = 1, TRANSITION = 2 };

    static constexpr const char* LAYOUT = "Map/CampaignScene";
    static constexpr const char* LAYOUT_CLASS_NAME = "CampaignScene";
    static constexpr const char* SELECTION_MEMBER = "MapSelection";
    static constexpr const char* FRAME_MEMBER = "FrameNode";
    static constexpr const char* GUI_MEMBER = "GuiNode";
    static constexpr const char* BACK_MEMBER = "BackButton";
    static constexpr const char* INVENTORY_MEMBER = "InventoryButton";
    static constexpr const char* SHOP_MEMBER = "ShopButton";
    static constexpr const char* CHARACTERS_MEMBER = "CharactersButton";
    static constexpr const char* MAP_PICTURE_PREFIX = "LayoutImages/Map Parts/part_";
    static constexpr const char* MAP_PICTURE_SUFFIX = ".jpg";
    static constexpr const char* THUMBNAILS_ATLAS = "LayoutImages/MapParts.plist";
    static constexpr const char* THUMBNAILS_TEXTURE = "LayoutImages/MapParts.png";
    static constexpr const char* MAIN_MENU_IMAGES = "LayoutImages/Main Menu";
    static constexpr float TREASURES_DELAY = 0.6f;
    static constexpr int TREASURES_ACTION_TAG = 8102;
    static constexpr int SELECTION_Z_ORDER = -1;
    static constexpr int MAP_Z_ORDER = 0;

    static CampaignScene* create();
    // Registers the screen's classes and reads the layout; nullptr (reported) without one.
    static CampaignScene* createFromLayout(MenuFactory backToMenu = {});
    static engine::Scene* createScene(MenuFactory backToMenu = {});
    static std::string getMapPicturePath(int chapter);

    bool init() override;
    void onEnter() override;

    int getState() const { return state_; }
    MapSelection* getSelection() const { return selection_; }
    MapScene* getMap() const { return map_; }

    void back();
    void preloadAndOpenMap(int chapter);
    void openMap(int chapter);
    void toMapSelection();
    void toMainMenu();
    static constexpr float SCREEN_FADE_SECONDS = 0.3f;
    // Pushes the shop on its "Misc" page (where the keys are sold); false when it cannot be built.
    static bool pushShop();
    // Each pushes its screen over the campaign.
    void openInventory();
    void openShop() { pushShop(); }
    void openCharacters();

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    void setSelection(MapSelection* selection);
    void onMapPictureLoaded(int chapter, bool loaded);
    void onMapShown(int chapter);
    void localize();

    MenuFactory backToMenu_;
    int state_ = CHAPTERS;
    MapSelection* selection_ = nullptr;  // children
    MapScene* map_ = nullptr;
    MenuButton* backButton_ = nullptr;
    std::vector<std::pair<std::string, MenuButton*>> buttons_;  // title key, button
    std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
};

}  // namespace ww
