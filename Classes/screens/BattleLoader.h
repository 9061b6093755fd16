#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/CapturedTextures.h"
#include "base/Ref.h"

namespace engine {
class Scene;
}

namespace ww {

class GameScene;
class InventoryItem;
class Level;
class PreloadingScene;

// The one road into a battle, after the choices are made: the battle loading screen with the
// level's monsters, the battle's common files and its battlefield; a monster of the level as the
// loading character; the opening story step; then the battle scene with the hero, the potion and
// the loaded textures, replacing the loading screen; the potion leaves the inventory then.
//
// Ownership: the loader holds the level, hero, potion and the captured textures itself (taken out
// of the loading screen when loading ends) until the battle scene takes them, so neither the
// screen that chose them nor the loading screen need outlive the choice. start() keeps the loader
// alive until the battle exists or the road gave up.
//
// The loading screen's own random draws (the character and its skin) are taken back when loading
// ends: the battle draws from the generator as it was when the road began.
//
// A battle scene that cannot be built is reported; the loading screen is popped back to the screen
// that started the road, and the potion stays in the inventory.
class BattleLoader : public engine::Ref {
public:
    // The opening story step (StartQuestStep by default); it must call `continueWith` at most once.
    using QuestStep = std::function<void(Level* level, std::function<void()> continueWith)>;
    using BattleCreated = std::function<void(GameScene* battle)>;

    static constexpr const char* SPINE_IMAGES_FOLDER = "SpineImages/";
    static constexpr const char* ATLAS_EXTENSION = ".atlas";
    static constexpr const char* RENDERER_COMPONENT = "Renderer";
    static constexpr const char* SKELETON_TYPE = "Skeleton";
    static constexpr const char* INFO_COMPONENT = "Info";
    static constexpr const char* RESOURCES_KEY = "Resources";
    // Every battle's common files, in queueing order, before the battlefield's.
    static constexpr const char* COMMON_FILES[7] = {"LayoutImages/Battle Field/Wall.png",
                                                    "Images/Bullets.png",
                                                    "LayoutImages/Runes Dialog.plist",
                                                    "LayoutImages/Game Scene.plist",
                                                    "LayoutImages/Battle Field/Wall.plist",
                                                    "Images/Bullets.plist",
                                                    "Images/Common.plist"};

    // Null (reported) without a level. The potion may be null.
    static BattleLoader* create(Level* level, const std::string& hero, InventoryItem* potion);
    bool init(Level* level, const std::string& hero, InventoryItem* potion);

    void setQuestStep(QuestStep step) { questStep_ = std::move(step); }
    // Told of the battle scene before it is shown (the start options attach their watchers).
    void setBattleCreated(BattleCreated callback) { battleCreated_ = std::move(callback); }

    // The battle loading screen with the whole queue and the loading character; made once.
    PreloadingScene* getLoadingScreen();
    // Pushes the loading screen; the rest follows from its callback. False when already started.
    bool start();

    // Every file queued, in the order asked for (the loading screen loads by its own order).
    const std::vector<std::string>& getQueuedFiles() const { return queued_; }
    // The skeletons of the level's monsters, one of which is the loading character.
    const std::vector<std::string>& getCharacterCandidates() const { return candidates_; }
    const std::string& getLoadingCharacter() const { return character_; }
    Level* getLevel() const { return level_.get(); }
    const std::string& getHero() const { return hero_; }
    InventoryItem* getPotion() const { return potion_.get(); }
    std::size_t getHeldTextureCount() const { return textures_.size(); }

private:
    void queue(const std::string& path);
    void queueEnemies();
    void loadingDone();
    void startBattle();
    void giveUp();

    engine::RefPtr<Level> level_;
    std::string hero_;
    engine::RefPtr<InventoryItem> potion_;
    engine::RefPtr<PreloadingScene> loading_;
    CapturedTextures::Map textures_;
    std::vector<std::string> queued_;
    std::vector<std::string> candidates_;
    std::string character_;
    unsigned long long randomState_ = 0;
    QuestStep questStep_;
    BattleCreated battleCreated_;
    enum class State { Idle, Loading, Done };
    State state_ = State::Idle;
};

}  // namespace ww
