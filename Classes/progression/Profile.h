#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/EventSubscription.h"
#include "app/GameEvents.h"
#include "base/Ref.h"
#include "base/Variant.h"
#include "progression/ProfileStorage.h"

namespace engine {
class Node;
}

namespace ww {

class AchievementsTracker;
class EnergyHandler;
class Inventory;
class StaticEffectsManager;

// The player's saved game, one process-wide object reached through getInstance(). Everything is
// loaded at once from the profile directory ("Profiles/<name>/" under the writable path) and each
// piece is written back whole as soon as it changes. Currencies live in the user-settings store,
// which is flushed on every change (inside saveTogether: with the group). Hero and wall templates are
// read-only game data; the saved hero and wall files hold only what differs, laid over the templates key by
// key.
class Profile : public engine::Ref {
public:
    static constexpr const char* HERO_HUNTER = "Witcher";
    static constexpr const char* HERO_GNOME = "Gnome";
    static constexpr const char* HERO_WIZARD = "Wizard";
    static constexpr const char* DEFAULT_HERO = HERO_HUNTER;
    static constexpr const char* CURRENCY_COINS = "Coins";
    static constexpr const char* CURRENCY_GEMS = "Gems";
    static constexpr const char* CURRENCY_KEYS = "Keys";
    static constexpr const auto& CURRENCY_COUNT_CHANGED_NOTIFICATION = GameEvents::CURRENCY_COUNT_CHANGED;
    static constexpr const char* DEFAULT_PROFILE_NAME = "Default3";

    // Build switches, at their shipped values.
    static constexpr bool ALL_HEROES_UNLCOKED_ON_STARTUP = true;
    static constexpr bool SHOW_QUEST_ONLY_ONCE = true;
    static constexpr int OPENED_LEVELS_COUNT = 0;
    static constexpr int DEFAULT_MAX_ENERGY_AMOUNT = 3;

    // Loads the default profile on first use.
    static Profile* getInstance();
    // Replaces the current profile (its listeners go with it) by a freshly loaded one.
    static Profile* loadOrCreateProfile(const std::string& name);
    // Drops the current profile without loading another; the next getInstance() loads again.
    static void resetForTests();

    ~Profile() override;

    const std::string& getName() const { return name_; }
    Inventory* getInventory() const { return inventory_.get(); }
    StaticEffectsManager* getStaticEffectsManager() const { return staticEffects_.get(); }
    EnergyHandler* getEnergyHandler() const { return energy_.get(); }
    AchievementsTracker* getAchievementsTracker() const { return achievements_.get(); }

    // Currencies, kept in the user-settings store. No bounds are checked: callers check
    // affordability first (Cost). Inside saveTogether a change is saved with the group.
    float getCurrencyAmount(const std::string& currency) const;
    void increaseCurrencyAmount(const std::string& currency, float amount);
    void reduceCurrencyAmount(const std::string& currency, float amount);
    // Posts CURRENCY_COUNT_CHANGED_NOTIFICATION with the profile.
    void notifyCurrencyAmountChanged();

    // Heroes and walls.
    bool isHeroUnlocked(const std::string& hero) const;
    void unlockHero(const std::string& hero);
    engine::VariantMap getHeroTemplate(const std::string& hero) const;
    // The template with every top-level key of the saved hero put over it (whole, not deeper).
    engine::VariantMap getHero(const std::string& hero);
    void saveHero(const std::string& hero, const engine::VariantMap& dictionary);
    void updateHero(const std::string& hero, const engine::VariantMap& dictionary) {
        saveHero(hero, dictionary);
    }
    void updateHero(const std::string& hero, const std::string& key, const engine::Variant& value);
    // Saves each Serializable component of the node under its name.
    void updateHero(const std::string& hero, const engine::Node* node);
    engine::VariantMap getWallTemplate(const std::string& hero) const;
    engine::VariantMap getWall(const std::string& hero);
    void saveWall(const std::string& hero, const engine::VariantMap& dictionary);
    void updateWall(const std::string& hero, const engine::Node* node);

    // Progress markers.
    void setLevelCompleted(const std::string& key);
    bool isLevelCompleted(const std::string& key) const;
    int getCompletedLevelsCount() const { return static_cast<int>(scenario_.size()); }
    void removeLock(const std::string& level) { setLevelCompleted(level + "Lock"); }
    bool isLockRemoved(const std::string& level) const { return isLevelCompleted(level + "Lock"); }
    void unlockChapter(int chapter);
    bool isChapterUnlocked(int chapter) const;
    engine::VariantList getOpenedBattleFields() const;
    void openBattleField(const std::string& name);
    bool wasQuestShown(const std::string& quest, const std::string& moment) const;
    void setQuestWasShown(const std::string& quest, const std::string& moment);

    // Values of the user-settings store beside the currencies ("countFreeRefill"); inside
    // saveTogether a change is saved with the group.
    engine::Variant getUserSetting(const std::string& key, const engine::Variant& defaultValue) const;
    void setUserSetting(const std::string& key, const engine::Variant& value);

    // Settings: read with the caller's default; every store writes the settings file.
    engine::Variant getValueForKey(const std::string& key, const engine::Variant& defaultValue) const;
    void setValueForKey(const engine::Variant& value, const std::string& key);

    // Saving the owned objects.
    void saveInventory();
    void saveStaticEffects();
    void saveEnergyState();
    void saveAchievements();
    void loadInventory();
    void loadAchievements();

    // Runs `changes` with their profile writes held back and written together at the end, so a
    // crash cannot keep one without the other (an item moved from the inventory to the hero, a
    // price and what it bought). Currency and user-setting changes join the group.
    void saveTogether(const std::function<void()>& changes);

    // Full paths of the profile's files.
    const std::string& getProfileDirectory() const { return storage_.getDirectory(); }
    std::string getScenarioPath() const { return storage_.pathFor(SCENARIO_FILE); }
    std::string getSettingsFilePath() const { return storage_.pathFor(SETTINGS_FILE); }
    std::string getInventoryFilePath() const { return storage_.pathFor(INVENTORY_FILE); }
    std::string getStaticEffectsPath() const { return storage_.pathFor(STATIC_EFFECTS_FILE); }
    std::string getEnergyPath() const { return storage_.pathFor(ENERGY_FILE); }
    std::string getAchievementsPath() const { return storage_.pathFor(ACHIEVEMENTS_FILE); }
    std::string getHeroFilePath(const std::string& hero) const {
        return storage_.pathFor(heroFileName(hero));
    }
    std::string getWallFilePath(const std::string& hero) const {
        return storage_.pathFor(wallFileName(hero));
    }

    static constexpr const char* SCENARIO_FILE = "Scenario.plist";
    static constexpr const char* SETTINGS_FILE = "Settings.plist";
    static constexpr const char* INVENTORY_FILE = "Inventory.plist";
    static constexpr const char* STATIC_EFFECTS_FILE = "StaticEffects.plist";
    static constexpr const char* ENERGY_FILE = "EnergyState.plist";
    static constexpr const char* ACHIEVEMENTS_FILE = "Achievements.plist";
    static std::string heroFileName(const std::string& hero) { return hero + ".plist"; }
    static std::string wallFileName(const std::string& hero) { return hero + "_wall.plist"; }

private:
    explicit Profile(std::string name);
    void load();
    void registerListeners();
    engine::VariantMap overlaySavedFile(engine::VariantMap base, const std::string& fileName);
    void saveOverFile(const std::string& fileName, const engine::VariantMap& dictionary);
    static engine::VariantMap serializableComponentsOf(const engine::Node* node);

    std::string name_;
    ProfileStorage storage_;
    engine::RefPtr<Inventory> inventory_;
    engine::RefPtr<StaticEffectsManager> staticEffects_;
    engine::RefPtr<EnergyHandler> energy_;
    engine::RefPtr<AchievementsTracker> achievements_;
    engine::VariantMap scenario_;
    engine::VariantMap settings_;
    std::vector<EventSubscription> subscriptions_;
};

}  // namespace ww
