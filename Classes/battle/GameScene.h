#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/GameEvents.h"
#include "base/Ref.h"
#include "base/Variant.h"
#include "battle/ItemSpawnTarget.h"
#include "battle/LevelManagerScene.h"
#include "battle/PauseDialog.h"
#include "combat/CastingDelegate.h"
#include "combat/SpellButtonDelegate.h"
#include "combat/WeaponListener.h"
#include "layout/LayoutInterfaces.h"
#include "media/Texture2D.h"
#include "progression/Reward.h"
#include "progression/StatisticTracker.h"
#include "scene/Node.h"
#include "units/HealthListener.h"

namespace engine {
class Scene;
}

namespace ww {

class ActiveUnitControl;
class BattleField;
class GameOverScene;
class HeroStatusBar;
class InventoryItem;
class Level;
class LevelManager;
class Prefab;
class SpellButton;
class SpeedButton;
class TweenDisplayNode;
class Wall;
class WeaponComponent;

// The screen a battle is fought on (layout "GameScene"): the battlefield, the wall and the hero,
// the wave driver it owns for the battle, the hero's status bar, pause and speed, and the end of
// the battle: stopping every unit, the end events, the adjusted rewards and the game-over screen
// that pays them.
//
// Life: create (level) -> the first entry starts the battle -> running <-> paused -> victory or
// defeat (game-over screen over the battle) -> left by popping the scene, or restarted in place. The
// scene has no per-frame routine: the physics system, the wave driver's timers and the units'
// components do the frame work. While the battle runs, the director runs the chosen number of
// steps per frame (the speed button); paused, after the end and once left it runs one.
//
// While the battle runs the hero has its active control (touch moving, shooting and aiming);
// Back and the pause button pause only then, with no dialog shown. The spell buttons (layout
// members "SpellButton", rightmost first) take the hero's "FastAccess" spells; the status bar shows
// the hero weapon's ammunition.
class GameScene : public engine::Node,
                  public engine::LayoutMemberAssigner,
                  public engine::LayoutNodeLoadedListener,
                  public LevelManagerScene,
                  public PauseDialog::Delegate,
                  public HealthListener,
                  public ItemSpawnTarget,
                  public SpellButtonDelegate,
                  public CastingDelegate,
                  public WeaponListener {
public:
    static constexpr int PLAYER_TEAM = 1;
    static constexpr int ENEMIES_TEAM = 2;
    static constexpr const char* GAME_OVER_EVENT = GameEvents::GAME_OVER.name();
    static constexpr const char* OBJECTS_NODE_TAG = "ObjectsNode";
    static constexpr const char* LAYOUT = "GameScene";
    static constexpr const char* LAYOUT_CLASS_NAME = "GameScene";
    static constexpr const char* SCREEN_NAME = "Game";
    static constexpr const char* HERO_TAG = "Hero";
    static constexpr const char* DEFAULT_HERO = "Witcher";
    static constexpr const char* BATTLE_START_TIMELINE = "BattleStart";
    static constexpr const char* BATTLE_END_TIMELINE = "BattleEnd";
    static constexpr const char* UNITS_FOLDER = "Units/";
    static constexpr const char* RENDERER_KEY = "Renderer";
    static constexpr const char* PREFAB_EXTENSION = ".plist";
    static constexpr const char* ITEM_AURA_FRAME = "Area/aura.png";
    // Monsters bleed and critical hits flash: their sheets come with the battle's own.
    static constexpr const char* BATTLE_SHEETS[6] = {"LayoutImages/Game Scene.plist",
                                                     "Images/Common.plist",
                                                     "Images/Combat.plist",
                                                     "Images/Area.plist",
                                                     "Images/Blood.plist",
                                                     "Images/CriticalDamage.plist"};
    inline static const engine::Vec2 HERO_POSITION{70, 185};
    static constexpr float WALL_X = 220;
    static constexpr float WALL_HALF_WIDTH = 60;
    static constexpr int WALL_Z_ORDER = -1000;
    static constexpr int BATTLE_FIELD_Z_ORDER = -1;
    static constexpr float PTM_RATIO = 200;
    static constexpr float SPAWN_OUTSIDE_SHARE = 0.55f;
    static constexpr float SPAWN_LINE_MARGIN = 5;
    static constexpr float END_MUSIC_DAMP = 0.3f;
    static constexpr float END_MUSIC_DAMP_SECONDS = 5;
    static constexpr float VICTORY_ANIMATION_SCALE = 0.3f;
    static constexpr int GAME_OVER_Z_ORDER = 1000;
    // After a won battle is left, the rating prompt is offered this much later.
    static constexpr float RATING_PROMPT_DELAY = 0.8f;
    static constexpr float DEV_WALL_HIT = 250;
    static constexpr long LINE_ORDER_MODULUS = 2147483647;  // 2^31 - 1
    static constexpr long LINE_ORDER_MULTIPLIER = 16807;

    // The battle scene for the level, null (reported) when its layout or battlefield is missing.
    static GameScene* create(Level* level);
    // The same wrapped in a new scene (what the director shows).
    static engine::Scene* createScene(Level* level);
    // Line orders use this seed instead of the clock (a reproducible run).
    static void setLineOrderSeed(long seed);
    static void clearLineOrderSeed();
    // The --dev keys: K kills the monsters, W hits wall part 0, H kills the hero.
    static void setDevKeysEnabled(bool enabled);

    GameScene();
    ~GameScene() override;
    bool init() override;

    void setLevel(Level* level);
    Level* getLevel() const { return level_.get(); }
    // False (reported) when the battlefield cannot be built.
    bool setBattleField(const std::string& name);
    void setHero(const std::string& heroName);
    const std::string& getHeroName() const { return heroName_; }
    void setCapturedTextures(std::map<std::string, engine::RefPtr<engine::Texture2D>> textures);
    // The potion drunk at the next start (one reference, forgotten once drunk).
    void setPotion(InventoryItem* potion);
    InventoryItem* getPotion() const { return potion_.get(); }
    engine::Scene* wrapToScene();

    // Sets up and begins the battle; false (reported, no battle) without a wall or a hero.
    bool start();
    void restart();
    void pauseGame(bool includeBattleField) override;
    void resumeGame() override;
    void showPauseDialog();
    void stopBattle();
    // Freezes every projectile in the objects node: its flight stops (with notice), its body,
    // timers and per-frame update too.
    void stopProjectiles();
    void victory() override;
    void defeat() override;

    engine::Node* addEnemyToScene(const engine::VariantMap& entry) override;
    // At a point (world with `convert`, else the objects node's), kept within the field's lines.
    engine::Node* addEnemyToScene(const std::string& unitName, const engine::Vec2& point, bool convert);
    engine::Node* addEnemyToScene(const std::string& unitName, int line, bool inside);
    engine::Node* addPlayer(Prefab* prefab, const engine::Vec2& point);
    void spawnItem(SpawnItemInfo* info) override;
    void shake(float amplitude, float rotation, float duration);
    // The aura of a picked-up drop: the item's effects on the hero for `duration` seconds.
    void launchItemAura(InventoryItem* item, float duration);
    void runAnimation(const std::string& name);
    void decreaseEnergy() override;
    void replay() override;
    void exitToMap() override;
    // The level's closing story when it has one still to tell (it replaces the battle's scene and
    // is recorded as shown), then `next`; without one `next` runs at once. The battle stays alive
    // until `next` has run, but `next` must not rely on its scene still running.
    void showEndQuestThen(std::function<void()> next);
    // What a tap on the victory screen does: the closing story, then the battle is popped and the
    // rating prompt offered RATING_PROMPT_DELAY later. Runs inside the screen's touch handler.
    void victoryPressed();
    // What a tap on the defeat screen does: a survival battle is popped, a level opens its replay
    // dialog (replay).
    void defeatPressed();

    TweenDisplayNode* getTimerDisplay() override { return timer_; }
    engine::Node* getSpawnNodeParent() override { return objectsNode_; }
    int getLinesCount() const override;

    engine::Node* getObjectsNode() const { return objectsNode_; }
    BattleField* getBattleField() const { return battleField_.get(); }
    Wall* getWall() const { return wall_.get(); }
    engine::Node* getHero() const { return hero_.get(); }
    HeroStatusBar* getStatusBar() const { return statusBar_; }
    SpeedButton* getSpeedButton() const { return speedButton_; }
    LevelManager* getLevelManager() const { return levelManager_.get(); }
    PauseDialog* getPauseDialog() const { return pauseDialog_.get(); }
    // The victory or defeat screen of the last end, null before it and after a restart.
    GameOverScene* getGameOverScreen() const { return gameOverScreen_.get(); }
    const std::vector<int>& getLineOrder() const { return lineOrder_; }
    const RewardList& getShownRewards() const { return shownRewards_; }
    bool isBattleRunning() const { return activeControl_ != nullptr; }
    ActiveUnitControl* getActiveControl() const { return activeControl_.get(); }
    // Rightmost first.
    const std::vector<SpellButton*>& getSpellControls() const { return spellButtons_; }
    void deselectSpellButtons();

    // Spell buttons and the hero's casting.
    void onButtonPressed(SpellButton* button) override;
    void didStartSpellCasting() override;
    void didFinishSpellCasting() override {}
    // The hero's weapon.
    void onChangedAmmoCount(int count, float fraction) override;
    bool isPaused() const { return paused_; }
    bool hasEnded() const { return ended_; }
    int getRestartCount() const { return restartCount_; }
    // This battle's score and kills: a new tracker at every start; after the end it holds the
    // battle's final figures (what the survival defeat screen shows).
    StatisticTracker* getStatistics() const { return statistics_.get(); }

    // The line order for a seed: 0 .. count - 1 shuffled by the game's linear-congruential generator.
    static std::vector<int> makeLineOrder(int count, long seed);
    // Victory rewards: a first win makes every money reward certain; a repeated win halves the
    // certain money and leaves the rest as it is.
    static RewardList adjustVictoryRewards(const RewardList& rewards, bool alreadyCompleted);
    // Defeat rewards scaled by the share of the level fought.
    static RewardList adjustDefeatRewards(const RewardList& rewards, float fraction);
    // The unit of a spawn entry: "<Type>/<Skin>", or "<Type>" for a unit that has only its default look.
    static std::string getUnitName(const std::string& type, const std::string& skin);
    // "Units/Monsters/Zombie.plist" -> "Monsters/Zombie".
    static std::string getUnitNameFromPath(const std::string& prefabPath);
    // The saved hero without the components the game cannot build yet.
    static engine::VariantMap getPlayableHero(const engine::VariantMap& hero);
    // min(1, 2 x wave index / waves); 0 for a level without waves.
    static float getDefeatFraction(int waveIndex, int wavesCount);

    void onHealthChanged(HealthComponent* health, float oldHealth, float newHealth) override;
    void onEnter() override;
    void onExit() override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    void onBackPressed();
    void onDevKey(int key);
    void applySpeed();
    void setPausedLook(bool paused);
    void stopLevelManager();
    void killEnemies(float animationScale);
    void leaveBattle();
    // The pop and the rating prompt run from the frame scheduler, not from this scene: a closing
    // story may have replaced it by then.
    void leaveBattleThenOfferRating();
    // Every unit of the hero's team, then of the monsters', stops fighting.
    void stopUnits();
    // Null (the layout is reported) leaves the battle at once: the player is never stuck on it.
    void showGameOverScreen(GameOverScene* screen);
    void fillSpellButtons();
    void dropActiveControl();
    void stopHearingHero();
    void drinkPotion();
    engine::Vec2 onGround(const engine::Vec2& point) const;

    engine::Node* objectsNode_ = nullptr;  // children of the layout
    engine::Node* gameContentNode_ = nullptr;
    HeroStatusBar* statusBar_ = nullptr;
    TweenDisplayNode* timer_ = nullptr;
    engine::Node* pauseButton_ = nullptr;
    SpeedButton* speedButton_ = nullptr;
    std::vector<SpellButton*> spellButtons_;  // children of the layout

    engine::RefPtr<Level> level_;
    engine::RefPtr<BattleField> battleField_;
    engine::RefPtr<Wall> wall_;
    engine::RefPtr<engine::Node> hero_;
    engine::RefPtr<HealthComponent> heroHealth_;
    engine::RefPtr<WeaponComponent> heroWeapon_;
    engine::RefPtr<ActiveUnitControl> activeControl_;
    engine::RefPtr<LevelManager> levelManager_;
    engine::RefPtr<PauseDialog> pauseDialog_;
    engine::RefPtr<StatisticTracker> statistics_;
    engine::RefPtr<InventoryItem> potion_;
    engine::RefPtr<GameOverScene> gameOverScreen_;  // removes itself when tapped
    std::string heroName_ = DEFAULT_HERO;
    std::vector<int> lineOrder_;
    RewardList shownRewards_;
    std::map<std::string, engine::RefPtr<engine::Texture2D>> capturedTextures_;
    std::vector<engine::RefPtr<engine::Texture2D>> heroTextures_;
    int restartCount_ = 0;
    bool firstEntry_ = true;
    bool paused_ = false;
    bool ended_ = false;
    bool leaving_ = false;

    inline static bool s_hasLineOrderSeed = false;
    inline static long s_lineOrderSeed = 0;
    inline static bool s_devKeys = false;
};

}  // namespace ww
