/*
 * Turns a level dictionary into a battle definition whose random parts are settled once. Both
 * create paths end in init, which stores the dictionary, builds requirements and victory rewards,
 * tops the rewards up with potions and picks the music. Nearly everything else is looked up in the
 * stored dictionary at each call, with a default for a missing key. Quests are the exception: the
 * dictionary only names them, and their files are read on every request.
 */
#include "battle/Level.h"

#include <algorithm>
#include <cmath>

#include "app/Collections.h"
#include "app/FileUtilsExtension.h"
#include "app/Localization.h"
#include "app/Random.h"
#include "base/Log.h"
#include "progression/InventoryLoader.h"
#include "progression/Profile.h"

namespace ww {

namespace {

// The kind alone is not enough: callers go on to use the item, so a reward of kind ITEM without
// one must not pass.
bool isItemReward(const Reward& reward) {
    return reward.getKind() == Reward::ITEM && reward.getItem();
}

}  // namespace

// An absent file and an empty one look the same here, since both are recognised by an empty
// dictionary.
Level* Level::create(const std::string& name) {
    const std::string path = std::string(LEVELS_DIRECTORY) + name + FILE_EXTENSION;
    const engine::VariantMap dictionary = FileUtilsExtension::getInstance().getValueMapFromFile(path);
    if (!WW_CHECK(!dictionary.empty(), "level file \"%s\" is missing or empty", path.c_str())) return nullptr;
    return create(name, dictionary);
}

Level* Level::create(const std::string& name, const engine::VariantMap& dictionary) {
    return engine::makeAutoreleased<Level>(name, dictionary);
}

bool Level::init(const std::string& name, const engine::VariantMap& dictionary) {
    // Only the presence of the key is tested. An empty "Rewards" list is accepted and leaves the
    // potions as the only victory rewards.
    if (!WW_CHECK(dictionary.count("Rewards"), "level \"%s\" without \"Rewards\"", name.c_str()))
        return false;
    name_ = name;
    // Must be stored before the steps below: getLevelMode and addRandomPotions read definition_,
    // not the parameter.
    definition_ = dictionary;
    if (dictionary.count("Requirements"))
        requirements_ = ProfileRequirement::createArray(dictionaryGetVector(dictionary, "Requirements"));
    victoryRewards_ = Reward::create(dictionaryGetVector(dictionary, "Rewards"));
    if (getLevelMode() != LevelMode::SURVIVAL) addRandomPotions();
    // Drawn even when the level names its own "Music"; the pick then merely goes unused as the
    // default.
    const int tune = ww::rand(static_cast<int>(DEFAULT_BATTLE_MUSIC.size()));
    musicName_ =
        dictionaryGetString(dictionary, "Music", DEFAULT_BATTLE_MUSIC[static_cast<std::size_t>(tune)]);
    return true;
}

// Appends potions to victoryRewards_ until the list holds three item rewards or the candidates run
// out. A level with one item reward gets up to two potions, a level with three gets none. Money
// and other kinds of reward do not count.
void Level::addRandomPotions() {
    int itemRewards =
        static_cast<int>(std::count_if(victoryRewards_.begin(), victoryRewards_.end(),
                                       [](const auto& reward) { return isItemReward(*reward); }));
    const float dropModifier = dictionaryGetFloat(definition_, "DropModifier", 1.0f);
    // Rounded up to a whole percent and never below 1. With the base of 13.98, a "DropModifier" of
    // 1 gives 14, 0.5 gives 7 (from 6.99) and 0 still gives 1.
    const float chance = std::max(1.0f, std::ceil(FIND_POTION_CHANCE * dropModifier));
    // Compares by substring, because the candidate is a short name while the item reports a file
    // path that may have more around it.
    auto alreadyOffered = [this](const char* potion) {
        return std::any_of(victoryRewards_.begin(), victoryRewards_.end(), [potion](const auto& reward) {
            return isItemReward(*reward) &&
                   reward->getItem()->getFilePath().find(potion) != std::string::npos;
        });
    };
    // A potion already offered is drawn again; one whose file cannot be loaded is reported and
    // passed over. Each is looked at once, so the top-up ends at the latest when all were tried.
    std::array<bool, RANDOM_POTIONS.size()> tried{};
    std::size_t triedCount = 0;
    while (itemRewards <= TOP_UP_ITEM_REWARDS_UP_TO && triedCount < RANDOM_POTIONS.size()) {
        const auto pick = static_cast<std::size_t>(ww::rand(static_cast<int>(RANDOM_POTIONS.size())));
        // A repeated draw costs nothing but another turn. triedCount grows only for a new index,
        // so the loop condition fails once all five are marked; without it this line would repeat
        // forever.
        if (tried[pick]) continue;
        tried[pick] = true;
        ++triedCount;
        if (alreadyOffered(RANDOM_POTIONS[pick])) continue;
        InventoryItem* potion = InventoryLoader::getInstance().createInventoryItem(RANDOM_POTIONS[pick]);
        if (!WW_CHECK(potion, "potion \"%s\" cannot be loaded", RANDOM_POTIONS[pick])) continue;
        Reward* reward = Reward::create(potion);
        // Only the added potion gets this chance; the rewards listed by the level keep their own.
        reward->setChance(chance);
        victoryRewards_.emplace_back(reward);
        ++itemRewards;
    }
}

std::string Level::getBattleFieldName() const {
    return dictionaryGetString(definition_, "BattleField");
}

std::string Level::getWinSoundName() const {
    return dictionaryGetString(definition_, "WinSound", "win.mp3");
}

std::string Level::getLoseSoundName() const {
    return dictionaryGetString(definition_, "LoseSound", "lose.mp3");
}

LevelMode Level::getLevelMode() const {
    return levelModeFromString(dictionaryGetString(definition_, "Mode", LEVEL_MODE_KILL_ALL));
}

float Level::getRequiredTime() const {
    return dictionaryGetFloat(definition_, "Time", 100);
}

bool Level::hasLock() const {
    return dictionaryGetBool(definition_, "Locked", false);
}

// A level without requirements is playable by everyone, as all_of is true for an empty list.
bool Level::canPlay(const Profile* profile) const {
    return std::all_of(requirements_.begin(), requirements_.end(),
                       [profile](const auto& requirement) { return requirement->isSatisfied(profile); });
}

bool Level::hasVictoryEvents() const {
    return definition_.count("VictoryEvents") != 0;
}

engine::VariantMap Level::getVictoryEvents() const {
    return dictionaryGetDictionary(definition_, "VictoryEvents");
}

const engine::VariantList& Level::getWaves() const {
    return dictionaryGetVector(definition_, "Waves");
}

const engine::VariantMap& Level::getWaveInfo(int index) const {
    const engine::VariantList& waves = getWaves();
    // A wave that is not a dictionary is treated like an index out of range. The sign is tested
    // first, so a negative index is never converted to a huge unsigned one.
    if (!WW_CHECK(index >= 0 && static_cast<std::size_t>(index) < waves.size() && waves[index].isMap(),
                  "level \"%s\" has no wave %d", name_.c_str(), index))
        return engine::Variant::EmptyMap;
    return waves[static_cast<std::size_t>(index)].asValueMap();
}

int Level::getWavesCount() const {
    return static_cast<int>(getWaves().size());
}

// Above 5 is good, 3 to 5 neutral, and everything below 3 evil, negative scores included.
std::string Level::getEndingQuestName(int decisionScore) {
    if (decisionScore > 5) return "EndingGood";
    if (decisionScore >= 3) return "EndingNeutral";
    return "EndingEvil";
}

QuestInfo* Level::getQuest(const std::string& key) const {
    if (Localization::getInstance()->getLanguage() != QUEST_LANGUAGE) return nullptr;
    if (!definition_.count(key)) return nullptr;
    std::string questName = dictionaryGetString(definition_, key);
    // This name stands for no file of its own: it is swapped for one of the three endings. A
    // profile with no stored score counts as 0 and so gets "EndingEvil".
    if (questName == GAME_FINISH_QUEST)
        questName = getEndingQuestName(Profile::getInstance()->getValueForKey(DECISION_SCORE_KEY, 0).asInt());
    const std::string path = std::string(QUESTS_DIRECTORY) + questName + FILE_EXTENSION;
    const engine::VariantMap dictionary = FileUtilsExtension::getInstance().getValueMapFromFile(path);
    // An empty quest would be shown as a blank screen and recorded as seen.
    if (!WW_CHECK(!dictionary.empty(), "quest file \"%s\" is missing or empty", path.c_str())) return nullptr;
    QuestInfo* quest = QuestInfo::create(dictionary);
    // A quest that names no background is shown on this level's battlefield. Name and flag are set
    // together, so that the name is marked as a battlefield's.
    if (quest && quest->getBackgroundName().empty()) {
        quest->setBackgroundName(getBattleFieldName());
        quest->setBattleFieldBackground(true);
    }
    return quest;
}

// An entry of Type "Orc" without a "Skin" gives "Units/Orc/default.plist". Damaged waves and
// entries are skipped one by one, so the rest still contribute.
std::set<std::string> Level::getLevelEnemiesTypes() const {
    std::set<std::string> types;
    for (const engine::Variant& wave : getWaves()) {
        if (!WW_CHECK(wave.isMap(), "level \"%s\": a wave is not a dictionary", name_.c_str())) continue;
        for (const engine::Variant& entry : dictionaryGetVector(wave.asValueMap(), "ArrayEnemy")) {
            if (!WW_CHECK(entry.isMap(), "level \"%s\": a spawn entry is not a dictionary", name_.c_str()))
                continue;
            const engine::VariantMap& spawn = entry.asValueMap();
            const std::string type = dictionaryGetString(spawn, "Type");
            // Without a type the path would have an empty folder name and point to no unit.
            if (type.empty()) continue;
            types.insert(std::string(UNITS_DIRECTORY) + type + "/" +
                         dictionaryGetString(spawn, "Skin", DEFAULT_SKIN) + FILE_EXTENSION);
        }
    }
    return types;
}

// An unusable "DefeatReward" is reported and falls through to the coin share, as if the key were
// absent.
RewardList Level::getDefeatRewards() const {
    if (definition_.count("DefeatReward")) {
        Reward* reward = Reward::create(dictionaryGetDictionary(definition_, "DefeatReward"));
        if (WW_CHECK(reward, "level \"%s\": \"DefeatReward\" makes no reward", name_.c_str()))
            return {reward};
    }
    // Sums coin rewards only, ignoring other currencies and the rewards' chances. Victory rewards
    // of 150 and 50 coins give 20 on defeat; with no coin reward the amount is 0.
    float coins = 0;
    for (const auto& reward : victoryRewards_) {
        if (reward->getKind() == Reward::MONEY && reward->getMoney() &&
            reward->getMoney()->getCurrencyName() == Profile::CURRENCY_COINS)
            coins += reward->getMoney()->getAmount();
    }
    return {Reward::create(Money::create(Profile::CURRENCY_COINS, DEFEAT_COINS_SHARE * coins))};
}

}  // namespace ww
