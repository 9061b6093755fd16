/*
 * Keeps one player's saved state in a folder under the writable path, with a single current
 * instance made on first request. Loading reads the files into maps and owned objects, fills in
 * what a new player starts with, and only then subscribes to the events that write those objects
 * back. Currency amounts and user settings go straight to the storage, whereas progress and
 * profile settings live in two maps that are rewritten whole when changed. Heroes and walls are
 * not held in memory: getHero and getWall lay the saved file over a template, and saves merge into
 * that file.
 */
#include "progression/Profile.h"

#include "app/Collections.h"
#include "app/FileUtilsExtension.h"
#include "app/GameEvents.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "progression/AchievementsTracker.h"
#include "progression/EnergyHandler.h"
#include "progression/Inventory.h"
#include "progression/Serializable.h"
#include "progression/StaticEffectsManager.h"
#include "scene/Component.h"
#include "scene/Node.h"

namespace ww {

namespace {

engine::RefPtr<Profile>& currentProfile() {
    static engine::RefPtr<Profile> profile;
    return profile;
}

// Chapters share the scenario map with levels; the prefix keeps chapter 1, "UChapter_1", apart
// from level "1".
std::string chapterKey(int chapter) {
    return "UChapter_" + std::to_string(chapter);
}

}  // namespace

Profile* Profile::getInstance() {
    if (!currentProfile()) loadOrCreateProfile(DEFAULT_PROFILE_NAME);
    return currentProfile().get();
}

Profile* Profile::loadOrCreateProfile(const std::string& name) {
    // Lets go of the old profile before the new one exists, so unless something else holds it, it
    // is gone before the files are read.
    currentProfile() = nullptr;
    Profile* profile = new Profile(name);
    // Stored before load() runs: code reached from there that calls getInstance() gets this object
    // instead of starting another load.
    currentProfile() = profile;
    profile->release();  // the singleton holds the only reference
    profile->load();
    return profile;
}

void Profile::resetForTests() {
    currentProfile() = nullptr;
}

// The path uses name_ because the parameter has already been moved from; name_ must therefore be
// declared before storage_ in the class.
Profile::Profile(std::string name)
    : name_(std::move(name)),
      storage_(engine::FileUtils::getInstance().getWritablePath() + "Profiles/" + name_ + "/") {}

Profile::~Profile() = default;

void Profile::load() {
    storage_.ensureDirectory();
    // Comes before the first read, so that pending saves are in the files by the time they are
    // loaded.
    storage_.replayPendingSaves();

    // Repeated on every load without harm, as unlockHero leaves an existing hero file alone.
    unlockHero(DEFAULT_HERO);
    if (ALL_HEROES_UNLCOKED_ON_STARTUP) {
        unlockHero(HERO_WIZARD);
        unlockHero(HERO_GNOME);
    }
    loadInventory();
    loadAchievements();
    settings_ = storage_.read(SETTINGS_FILE);
    // Must be read before the loop below: setLevelCompleted writes the whole map, and an empty one
    // would replace the saved progress.
    scenario_ = storage_.read(SCENARIO_FILE);
    for (int i = 0; i < OPENED_LEVELS_COUNT; ++i) setLevelCompleted(std::to_string(i));

    staticEffects_ = StaticEffectsManager::create(storage_.read(STATIC_EFFECTS_FILE));

    engine::VariantMap energy = storage_.read(ENERGY_FILE);
    // An empty map means no energy was saved yet, so the three heroes start with full energy.
    if (!energy.empty()) {
        energy_ = EnergyHandler::create(energy);
    } else {
        const float maximum = static_cast<float>(DEFAULT_MAX_ENERGY_AMOUNT);
        energy_ = EnergyHandler::create(maximum);
        for (const char* hero : {HERO_HUNTER, HERO_GNOME, HERO_WIZARD}) energy_->trackHero(hero, maximum);
    }

    // Subscribed only after the owned objects are loaded, so that filling the inventory does not
    // write it back half loaded.
    registerListeners();
    // Needs settings_ already read, as it extends the list stored there. This call and the next
    // change nothing once the field and the chapter are recorded.
    openBattleField("Cave");
    unlockChapter(1);
}

// Ties each owned object's change event to its save, and the unlock events to the matching
// methods. The handlers capture this, so the subscriptions are kept in a member and must not
// outlive the profile.
void Profile::registerListeners() {
    subscriptions_.push_back(
        listenEvent(Inventory::INVENTORY_CHANGED_EVENT, [this](Inventory*) { saveInventory(); }));
    subscriptions_.push_back(listenEvent(StaticEffectsManager::EFFECTS_UPDATED_EVENT,
                                         [this](StaticEffectsManager*) { saveStaticEffects(); }));
    subscriptions_.push_back(listenEvent(EnergyHandler::ENERGY_CHANGED_EVENT, [this] { saveEnergyState(); }));
    subscriptions_.push_back(listenEvent(GameEvents::UNLOCK_HERO, [this](const std::string& hero) {
        if (WW_CHECK(!hero.empty(), "UnlockHero without a hero name")) unlockHero(hero);
    }));
    subscriptions_.push_back(
        listenEvent(GameEvents::UNLOCK_CHAPTER, [this](int chapter) { unlockChapter(chapter); }));
}

// Currencies

float Profile::getCurrencyAmount(const std::string& currency) const {
    // The currency name is itself the setting key; one that was never written reads 0.
    return storage_.readSetting(currency, 0.0f).asFloat();
}

void Profile::increaseCurrencyAmount(const std::string& currency, float amount) {
    // Inside saveTogether the new amount is saved with the rest of the group.
    if (!storage_.writeSetting(currency, getCurrencyAmount(currency) + amount))
        engine::Log::error("Profile: could not save the amount of " + currency);
    notifyCurrencyAmountChanged();
}

engine::Variant Profile::getUserSetting(const std::string& key, const engine::Variant& defaultValue) const {
    return storage_.readSetting(key, defaultValue);
}

// Uses the same storage settings as the currency amounts, so a key equal to a currency name would
// overwrite that balance.
void Profile::setUserSetting(const std::string& key, const engine::Variant& value) {
    storage_.writeSetting(key, value);
}

void Profile::reduceCurrencyAmount(const std::string& currency, float amount) {
    // Goes through the increase so that saving and the notification stay in one place: 20 coins
    // less 5 is 20 + (-5) = 15.
    increaseCurrencyAmount(currency, -amount);
}

void Profile::notifyCurrencyAmountChanged() {
    postEvent(CURRENCY_COUNT_CHANGED_NOTIFICATION, this);
}

// Heroes and walls

bool Profile::isHeroUnlocked(const std::string& hero) const {
    // The hero's save file doubles as the unlock mark, whatever it contains.
    return storage_.exists(heroFileName(hero));
}

void Profile::unlockHero(const std::string& hero) {
    // Without the test, unlocking a hero again would replace its saved values with an empty file.
    if (!isHeroUnlocked(hero)) storage_.write(heroFileName(hero), {});
}

engine::VariantMap Profile::getHeroTemplate(const std::string& hero) const {
    return FileUtilsExtension::getInstance().getCachedValueMapFromFile("Units/" + hero + "/default.plist");
}

engine::VariantMap Profile::getWallTemplate(const std::string& hero) const {
    return FileUtilsExtension::getInstance().getCachedValueMapFromFile("Units/" + hero + "/wall.plist");
}

// Saved keys win over the template, and template keys that were not saved remain: {a: 1, b: 2}
// with saved {b: 5} gives {a: 1, b: 5}. Values are replaced whole, so nested maps are not merged.
engine::VariantMap Profile::overlaySavedFile(engine::VariantMap base, const std::string& fileName) {
    for (const auto& [key, value] : storage_.read(fileName)) base[key] = value;
    return base;
}

// Reads the file first so that keys missing from the dictionary survive: saved {a: 1} with {b: 2}
// becomes {a: 1, b: 2}. No key is ever removed this way.
void Profile::saveOverFile(const std::string& fileName, const engine::VariantMap& dictionary) {
    engine::VariantMap saved = storage_.read(fileName);
    for (const auto& [key, value] : dictionary) saved[key] = value;
    storage_.write(fileName, saved);
}

engine::VariantMap Profile::getHero(const std::string& hero) {
    return overlaySavedFile(getHeroTemplate(hero), heroFileName(hero));
}

void Profile::saveHero(const std::string& hero, const engine::VariantMap& dictionary) {
    // Writing creates the file if it is missing, and that file is what isHeroUnlocked looks for,
    // so saving a locked hero also unlocks it.
    saveOverFile(heroFileName(hero), dictionary);
}

void Profile::updateHero(const std::string& hero, const std::string& key, const engine::Variant& value) {
    saveHero(hero, {{key, value}});
}

void Profile::updateHero(const std::string& hero, const engine::Node* node) {
    saveHero(hero, serializableComponentsOf(node));
}

engine::VariantMap Profile::getWall(const std::string& hero) {
    return overlaySavedFile(getWallTemplate(hero), wallFileName(hero));
}

void Profile::saveWall(const std::string& hero, const engine::VariantMap& dictionary) {
    saveOverFile(wallFileName(hero), dictionary);
}

void Profile::updateWall(const std::string& hero, const engine::Node* node) {
    saveWall(hero, serializableComponentsOf(node));
}

// Collects the state of the components that implement Serializable, keyed by component name; of
// two with the same name the later one stays. A null node gives an empty map, which leaves the
// saved values unchanged when merged.
engine::VariantMap Profile::serializableComponentsOf(const engine::Node* node) {
    engine::VariantMap components;
    if (!WW_CHECK(node, "saving a null node")) return components;
    for (engine::Component* component : node->getComponents())
        if (auto* serializable = dynamic_cast<const Serializable*>(component))
            components[component->getName()] = serializable->asValueMap();
    return components;
}

// Progress

void Profile::setLevelCompleted(const std::string& key) {
    // The value 1 is a mere marker: isLevelCompleted tests whether the key is there, so storing 0
    // would still count as completed.
    scenario_[key] = 1;
    storage_.write(SCENARIO_FILE, scenario_);
}

bool Profile::isLevelCompleted(const std::string& key) const {
    return scenario_.count(key) > 0;
}

void Profile::unlockChapter(int chapter) {
    // The test avoids rewriting the scenario file for a chapter that is already open.
    if (!isChapterUnlocked(chapter)) setLevelCompleted(chapterKey(chapter));
}

bool Profile::isChapterUnlocked(int chapter) const {
    return isLevelCompleted(chapterKey(chapter));
}

engine::VariantList Profile::getOpenedBattleFields() const {
    return getValueForKey("OpenedFields", engine::VariantList{}).asValueList();
}

void Profile::openBattleField(const std::string& name) {
    engine::VariantList fields = getOpenedBattleFields();
    // Keeps names unique, and returns before the settings file is written when the field is
    // already listed.
    for (const engine::Variant& field : fields)
        if (field.asString() == name) return;
    fields.emplace_back(name);
    setValueForKey(fields, "OpenedFields");
}

bool Profile::wasQuestShown(const std::string& quest, const std::string& moment) const {
    // With the switch off every quest reads as not shown, though setQuestWasShown still records
    // it.
    if (!SHOW_QUEST_ONLY_ONCE) return false;
    return settings_.count(quest + moment) > 0;
}

void Profile::setQuestWasShown(const std::string& quest, const std::string& moment) {
    setValueForKey(true, quest + moment);
}

// Settings

engine::Variant Profile::getValueForKey(const std::string& key, const engine::Variant& defaultValue) const {
    auto found = settings_.find(key);
    return found != settings_.end() ? found->second : defaultValue;
}

// Takes the value first and the key second, the reverse of setUserSetting, and writes the whole
// settings map at once.
void Profile::setValueForKey(const engine::Variant& value, const std::string& key) {
    settings_[key] = value;
    storage_.write(SETTINGS_FILE, settings_);
}

// Owned objects

void Profile::saveInventory() {
    // The null tests in these save methods cover a call made before load() has created the object.
    if (inventory_) storage_.write(INVENTORY_FILE, inventory_->toSavedDictionary());
}

void Profile::saveStaticEffects() {
    if (staticEffects_) storage_.write(STATIC_EFFECTS_FILE, staticEffects_->asValueMap());
}

void Profile::saveEnergyState() {
    if (energy_) storage_.write(ENERGY_FILE, energy_->asValueMap());
}

void Profile::saveAchievements() {
    if (achievements_) storage_.write(ACHIEVEMENTS_FILE, achievements_->asValueMap());
}

void Profile::loadInventory() {
    // Created even when nothing was saved, so a new player gets an empty inventory rather than
    // none.
    inventory_ = Inventory::create();
    engine::VariantMap saved = storage_.read(INVENTORY_FILE);
    if (auto items = saved.find("Items"); items != saved.end())
        inventory_->addItems(items->second.asValueList());
}

void Profile::loadAchievements() {
    std::vector<engine::VariantMap> definitions;
    for (const auto& [entry, value] :
         FileUtilsExtension::getInstance().getDirectoryContents("Achievements")) {
        if (value.isMap()) {
            WW_ASSERT_FAIL("Achievements/%s is a folder, not an achievement", entry.c_str());
            continue;
        }
        engine::VariantMap definition =
            FileUtilsExtension::getInstance().getCachedValueMapFromFile("Achievements/" + entry);
        // The name comes from the file and replaces any "Name" inside it. The definition is a
        // local copy, so the addition stays out of the cached map.
        definition["Name"] = getFileName(entry);
        definitions.push_back(std::move(definition));
    }
    achievements_ = AchievementsTracker::create();
    // Definitions come from the game's data and progress from the player's file, so both are
    // handed over together.
    achievements_->loadAndRestore(definitions, storage_.read(ACHIEVEMENTS_FILE));
}

// Runs the changes inside one save group that ends when the function returns; an empty function
// changes nothing.
void Profile::saveTogether(const std::function<void()>& changes) {
    // Declared before the group so that it is destroyed after it: if the changes replace the
    // current profile, storage_ still exists when the group closes.
    engine::RefPtr<Profile> keep(this);
    ScopedSaveGroup group(storage_);
    if (changes) changes();
}

}  // namespace ww
