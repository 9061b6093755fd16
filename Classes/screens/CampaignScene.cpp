/*
 * Drives the campaign screen as a state machine in which state_ decides whether a tap or Back is
 * acted on. A chapter tap runs through preloadAndOpenMap, onMapPictureLoaded, openMap and
 * onMapShown; Back leads to toMapSelection from a map and to toMainMenu from the chapters.
 * TRANSITION is set before anything that finishes later is started, and the last callback of a
 * chapter or map change sets the state that follows. Cached textures follow the same path:
 * thumbnails and menu images go once a map is up, and a chapter's picture goes with its map.
 */
#include "screens/CampaignScene.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/FileUtilsExtension.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/NodeExtension.h"
#include "app/PreloadingScene.h"
#include "base/Log.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/SpriteFrameCache.h"
#include "media/TextureCache.h"
#include "progression/TreasuresDialog.h"
#include "scene/Director.h"
#include "screens/InventoryScene.h"
#include "screens/MapScene.h"
#include "screens/MapSelection.h"
#include "screens/PageViewer.h"
#include "screens/ShopScene.h"
#include "screens/SkillsScene.h"

namespace ww {

CampaignScene* CampaignScene::create() {
    return engine::makeAutoreleased<CampaignScene>();
}

// The classes have to be registered before the read, because the reader builds nodes from their
// class names. The cast gives null both for a failed read and for a root of another class.
// backToMenu_ is stored after the read, so it is still empty while the layout callbacks run.
CampaignScene* CampaignScene::createFromLayout(MenuFactory backToMenu) {
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    library.registerClass<CampaignScene>(LAYOUT_CLASS_NAME);
    library.registerClass<MapSelection>(MapSelection::LAYOUT_CLASS_NAME);
    library.registerClass<PageViewer>(PageViewer::LAYOUT_CLASS_NAME);
    library.registerClass<MenuButton>(MenuButton::LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* screen = dynamic_cast<CampaignScene*>(reader.read(LAYOUT));
    if (!WW_CHECK(screen, "\"%s\" gives no campaign screen", LAYOUT)) return nullptr;
    screen->backToMenu_ = std::move(backToMenu);
    return screen;
}

// When the layout cannot be read the scene is still returned, only without a screen in it.
engine::Scene* CampaignScene::createScene(MenuFactory backToMenu) {
    engine::Scene* scene = engine::Scene::create();
    if (CampaignScene* screen = createFromLayout(std::move(backToMenu))) scene->addChild(screen);
    return scene;
}

// Chapter 3 gives "LayoutImages/Map Parts/part_3.jpg". The same string is the key under which the
// texture is cached, so loading and removal both have to take it from here.
std::string CampaignScene::getMapPicturePath(int chapter) {
    return MAP_PICTURE_PREFIX + std::to_string(chapter) + MAP_PICTURE_SUFFIX;
}

void CampaignScene::openInventory() {
    if (engine::Scene* inventory = InventoryScene::createSceneFromLayout())
        engine::Director::getInstance().pushScene(inventory, SCREEN_FADE_SECONDS);
}

void CampaignScene::openCharacters() {
    if (engine::Scene* skills = SkillsScene::createSceneFromLayout())
        engine::Director::getInstance().pushScene(skills, SCREEN_FADE_SECONDS);
}

// The category is chosen before the push, so the shop is already on the right page when it fades
// in. Being static, this also serves callers that have no campaign screen at hand, such as
// ChapterLock.
bool CampaignScene::pushShop() {
    ShopScene* shop = ShopScene::createFromLayout();
    if (!shop) return false;
    shop->selectCategory(ShopScene::CATEGORY_MISC);
    engine::Director::getInstance().pushScene(NodeExtension::wrapInScene(shop), SCREEN_FADE_SECONDS);
    return true;
}

// Escape and the Back button share back(), so both obey the same state check.
bool CampaignScene::init() {
    NodeExtension::setupEscapePressHandler(this, false, [this] { back(); });
    return true;
}

// A node may enter a scene more than once. Stopping the tagged action first means that a request
// still waiting from an earlier entry is replaced, not doubled.
void CampaignScene::onEnter() {
    Node::onEnter();
    stopActionByTag(TREASURES_ACTION_TAG);
    engine::Action* treasures =
        engine::Sequence::create(engine::DelayTime::create(TREASURES_DELAY),
                                 engine::CallFunc::create([] { TreasuresDialog::requestShow(); }));
    treasures->setTag(TREASURES_ACTION_TAG);
    runAction(treasures);
}

// Takes both the layout's own selection and the new one made by toMapSelection. Null is accepted
// and just clears the pointer, which is why other methods test selection_ before using it.
void CampaignScene::setSelection(MapSelection* selection) {
    selection_ = selection;
    if (!selection) return;
    selection->setCallback([this](int chapter) { preloadAndOpenMap(chapter); });
    // A selection found elsewhere in the tree is moved without cleanup, which would stop its
    // running actions. Z order -1 keeps it below the map at 0, so the map can appear over it and
    // later uncover it.
    if (selection->getParent() != this) {
        if (selection->getParent()) selection->removeFromParentAndCleanup(false);
        addChild(selection, SELECTION_Z_ORDER);
    } else {
        reorderChild(selection, SELECTION_Z_ORDER);
    }
}

void CampaignScene::back() {
    if (state_ == CHAPTERS)
        toMainMenu();
    else if (state_ == MAP)
        toMapSelection();
}

void CampaignScene::preloadAndOpenMap(int chapter) {
    // A tap that reaches the chapters through a map (or during a transition) opens nothing.
    if (state_ != CHAPTERS) return;
    // Set before the request: a second tap is refused while the picture loads, and a callback that
    // ran at once would not have its result overwritten here.
    state_ = TRANSITION;
    // lifeToken_ is the token's only owner, so the weak pointer expires with the screen. The
    // lambda must test it before it touches this.
    std::weak_ptr<int> alive = lifeToken_;
    // The format belongs to this request only: textures loaded meanwhile keep the default.
    engine::TextureCache::getInstance().addImageAsync(
        getMapPicturePath(chapter),
        [this, alive, chapter](engine::Texture2D* texture) {
            if (alive.expired()) return;
            onMapPictureLoaded(chapter, texture != nullptr);
        },
        engine::PixelFormat::RGB565);
}

void CampaignScene::onMapPictureLoaded(int chapter, bool loaded) {
    if (!loaded) {
        ENGINE_LOG_ERROR("The picture of chapter %d did not load: the map stays closed", chapter);
        state_ = CHAPTERS;
        if (selection_ && selection_->getPageViewer())
            selection_->getPageViewer()->setUserInteractionEnabled(true);
        return;
    }
    openMap(chapter);
}

// The state check sits in preloadAndOpenMap, not here, so a direct caller must itself make sure
// that no other map is open.
void CampaignScene::openMap(int chapter) {
    MapScene* map = MapScene::create(chapter);
    if (!map || !map->getMapView()) {
        // With no map to take it along later, the picture has to leave the cache here.
        engine::TextureCache::getInstance().removeTextureForKey(getMapPicturePath(chapter));
        state_ = CHAPTERS;
        if (selection_ && selection_->getPageViewer())
            selection_->getPageViewer()->setUserInteractionEnabled(true);
        return;
    }
    state_ = TRANSITION;
    // map_ has to be set before the animation starts, since onMapShown reads it to switch the
    // map's input on.
    map_ = map;
    addChild(map, MAP_Z_ORDER);
    map->runAppearAnimation([this, chapter] { onMapShown(chapter); });
}

// The selection stays until this point because it is visible behind the appearing map. Its texture
// is released while the node is still alive, then the node is removed and the pointer cleared.
void CampaignScene::onMapShown(int chapter) {
    if (selection_) {
        selection_->releaseUsedTexture();
        selection_->removeFromParent();
        selection_ = nullptr;
    }
    state_ = MAP;
    if (map_ && map_->getMapView()) map_->getMapView()->setInputEnabled(true);
    // The frames are removed along with their texture, since a cached frame would go on referring
    // to it.
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(THUMBNAILS_ATLAS);
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    textures.removeTextureForKey(THUMBNAILS_TEXTURE);
    // Entries that are themselves maps are skipped, so only files directly in the folder are
    // dropped. A file "a.png" is removed under the key "LayoutImages/Main Menu/a.png". toMainMenu
    // preloads the folder again.
    for (const auto& [file, entry] : FileUtilsExtension::getInstance().getDirectoryContents(MAIN_MENU_IMAGES))
        if (!entry.isMap()) textures.removeTextureForKey(std::string(MAIN_MENU_IMAGES) + "/" + file);
    // Posted last, so listeners find the state already at MAP and the selection gone.
    postEvent(GameEvents::ON_OPEN_MAP, chapter);
}

void CampaignScene::toMapSelection() {
    if (state_ != MAP || !map_) return;
    state_ = TRANSITION;
    // Puts back the frames that onMapShown removed. This comes before the layout is read, so the
    // thumbnails can be found while the new selection is built.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(THUMBNAILS_ATLAS);
    setSelection(MapSelection::createFromLayout());
    MapScene* map = map_;
    map->runDisappearAnimation([this, map] {
        // The chapter is read before the removal, which may free the map.
        const int chapter = map->getChapter();
        map->removeFromParent();
        if (map_ == map) map_ = nullptr;
        // The chapter's picture goes with its map.
        engine::TextureCache::getInstance().removeTextureForKey(getMapPicturePath(chapter));
        state_ = CHAPTERS;
    });
}

void CampaignScene::toMainMenu() {
    if (state_ != CHAPTERS) return;
    state_ = TRANSITION;
    // The factory is copied because replacing the scene can destroy this screen; the callback
    // below therefore captures the copy and not this.
    MenuFactory backToMenu = backToMenu_;
    PreloadingScene* loading = PreloadingScene::createAsDialog();
    if (!loading) {
        // Without a loading dialog the menu is built straight away, with nothing preloaded.
        if (backToMenu) engine::Director::getInstance().replaceScene(backToMenu());
        return;
    }
    loading->preloadFilesFromFolder(MAIN_MENU_IMAGES);
    loading->setCallback([backToMenu] {
        if (backToMenu) engine::Director::getInstance().replaceScene(backToMenu());
    });
    loading->show();
}

// Returning true claims the member. The frame and GUI nodes are claimed but not stored, while an
// unknown name or a button of another class is left unclaimed.
bool CampaignScene::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == SELECTION_MEMBER) {
        selection_ = dynamic_cast<MapSelection*>(node);
        return true;
    }
    if (name == FRAME_MEMBER || name == GUI_MEMBER) return true;
    auto* button = dynamic_cast<MenuButton*>(node);
    if (!button) return false;
    if (name == BACK_MEMBER) {
        backButton_ = button;
        buttons_.emplace_back("Back", button);
        button->setCallback([this] { back(); });
    } else if (name == INVENTORY_MEMBER || name == SHOP_MEMBER || name == CHARACTERS_MEMBER) {
        // These words are localization keys, not member names: "CharactersButton" gets the title
        // stored under "Skills".
        buttons_.emplace_back(name == INVENTORY_MEMBER ? "Inventory"
                              : name == SHOP_MEMBER    ? "Shop"
                                                       : "Skills",
                              button);
        if (name == SHOP_MEMBER)
            button->setCallback([this] { openShop(); });
        else if (name == INVENTORY_MEMBER)
            button->setCallback([this] { openInventory(); });
        else
            button->setCallback([this] { openCharacters(); });
    } else {
        return false;
    }
    return true;
}

void CampaignScene::localize() {
    for (const auto& [key, button] : buttons_) button->setTitle(Localization::getInstance()->getString(key));
}

// Runs after the members have been assigned, so the buttons exist for localize() and the selection
// can be wired and put at its z order.
void CampaignScene::onLayoutNodeLoaded(engine::Node*) {
    localize();
    if (WW_CHECK(selection_, "\"%s\" has no \"%s\"", LAYOUT, SELECTION_MEMBER)) setSelection(selection_);
}

}  // namespace ww
