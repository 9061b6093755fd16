#pragma once

#include <array>
#include <set>
#include <string>

#include "base/Ref.h"
#include "base/Variant.h"
#include "battle/LevelMode.h"
#include "progression/ProfileRequirement.h"
#include "progression/QuestInfo.h"
#include "progression/Reward.h"

namespace ww {

class Profile;

// One battle definition: waves, battlefield, rewards, requirements, music and story quests. Read
// from "Levels/<name>.plist" for the campaign, or built from a dictionary (the survival level).
//
// Passive and fixed once built: the victory rewards (with their random potions) and the music pick
// are drawn at construction, so the same Level keeps them across retries of its battle. Every
// other key is read from the kept dictionary when asked for.
class Level : public engine::Ref {
public:
    static constexpr const char* LEVELS_DIRECTORY = "Levels/";
    static constexpr const char* QUESTS_DIRECTORY = "Quests/";
    static constexpr const char* UNITS_DIRECTORY = "Units/";
    static constexpr const char* FILE_EXTENSION = ".plist";
    static constexpr const char* DEFAULT_SKIN = "default";
    static constexpr const char* SURVIVAL_LEVEL_NAME = "Survival";

    // Story quests exist in this interface language only; in any other no quest is shown.
    static constexpr const char* QUEST_LANGUAGE = "ru";
    static constexpr const char* GAME_FINISH_QUEST = "GameFinish";
    static constexpr const char* DECISION_SCORE_KEY = "DecisionScore";

    // Potions that top up a campaign level's item rewards, and their chance in percent.
    static constexpr std::array<const char*, 5> RANDOM_POTIONS = {
        "Potions/AttackSpeed/large", "Potions/BarrierArmor/large", "Potions/Damage/large",
        "Potions/Health/large", "Potions/SpellRecharging/large"};
    static constexpr float FIND_POTION_CHANCE = 13.98f;
    // Item rewards are topped up while there are this many or fewer.
    static constexpr int TOP_UP_ITEM_REWARDS_UP_TO = 2;
    static constexpr std::array<const char*, 4> DEFAULT_BATTLE_MUSIC = {
        "Audio/Music/default_battle.mp3", "Audio/Music/default_battle1.mp3",
        "Audio/Music/default_battle2.mp3", "Audio/Music/default_battle3.mp3"};
    static constexpr float DEFEAT_COINS_SHARE = 0.1f;

    // From "Levels/<name>.plist"; nullptr (reported) when the file gives no valid level.
    static Level* create(const std::string& name);
    // A level without "Rewards" is invalid content: reported, nullptr.
    static Level* create(const std::string& name, const engine::VariantMap& dictionary);
    bool init(const std::string& name, const engine::VariantMap& dictionary);

    const std::string& getName() const { return name_; }
    const engine::VariantMap& getDefinition() const { return definition_; }

    std::string getBattleFieldName() const;
    const std::string& getMusicName() const { return musicName_; }
    std::string getWinSoundName() const;
    std::string getLoseSoundName() const;
    LevelMode getLevelMode() const;
    float getRequiredTime() const;
    bool hasLock() const;
    bool canPlay(const Profile* profile) const;

    bool hasVictoryEvents() const;
    engine::VariantMap getVictoryEvents() const;

    const engine::VariantList& getWaves() const;
    // nullptr-free: an index outside the list (reported) gives an empty dictionary.
    const engine::VariantMap& getWaveInfo(int index) const;
    int getWavesCount() const;

    // None unless the interface language is QUEST_LANGUAGE and the key names a readable quest.
    QuestInfo* getQuest(const std::string& key) const;
    QuestInfo* getStartQuest() const { return getQuest("StartQuest"); }
    QuestInfo* getEndQuest() const { return getQuest("EndQuest"); }

    // "Units/<Type>/<Skin>.plist" of every spawn entry of every wave, sorted, once each.
    std::set<std::string> getLevelEnemiesTypes() const;

    RewardList getVictoryRewards() const { return victoryRewards_; }
    // "DefeatReward" when present, else one tenth of the victory coins.
    RewardList getDefeatRewards() const;
    const std::vector<engine::RefPtr<ProfileRequirement>>& getRequirements() const { return requirements_; }

    static std::string getEndingQuestName(int decisionScore);

private:
    void addRandomPotions();

    RewardList victoryRewards_;
    std::string name_;
    engine::VariantMap definition_;
    std::vector<engine::RefPtr<ProfileRequirement>> requirements_;
    std::string musicName_;
};

}  // namespace ww
