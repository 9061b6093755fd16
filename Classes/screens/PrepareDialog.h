#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "screens/Dialog.h"

namespace ww {

class GameScene;
class HeroSelector;
class Level;
class MenuButton;
class PotionSelectionNode;
class RewardNode;

// The battle preparation dialog (layout "Dialogs/PrepareDialog"): the level's item and "Keys"
// rewards, the hero selector with each hero's energy, the potion row, and "ToMap", "Inventory",
// "Play". Play checks the hero's energy (survival costs none) and either starts a new battle
// through BattleLoader or, over a running battle, replays it in place.
//
// Modes: a replay when the running scene holds a battle scene, else a new battle; a survival
// preparation when the level is a survival level or the running scene holds the survival screen.
//
// One choice per showing: Play and "ToMap" act only while the dialog is shown and not hiding (an
// embedded dialog counts as shown while it is in a running scene), and only once until the dialog
// enters a scene again. The callbacks run from inside a button's callback: they must not free the
// dialog's scene at once (pop or replace scenes after returning, e.g. by a scheduled call).
//
// Ownership: selector, potion row, reward nodes and buttons are children of the layout; the level
// is shared. A new battle's road holds its own level, hero and potion, so the dialog may go
// before loading ends.
class PrepareDialog : public Dialog {
public:
    using Callback = std::function<void(PrepareDialog*)>;

    static constexpr const char* LAYOUT = "Dialogs/PrepareDialog";
    static constexpr const char* LAYOUT_CLASS_NAME = "PrepareDialog";
    static constexpr const char* TITLE_MEMBER = "Title";
    static constexpr const char* HERO_SELECTOR_MEMBER = "HeroSelector";
    static constexpr const char* POTION_SELECTOR_MEMBER = "PotionSelector";
    static constexpr const char* CHANCE_TITLE_MEMBER = "ChanceToFind";
    static constexpr const char* CHANCE_ITEM_MEMBER = "ChanceToFindItem";
    static constexpr const char* CLOSE_MEMBER = "ToMap";
    static constexpr const char* INVENTORY_MEMBER = "Inventory";
    static constexpr const char* PLAY_MEMBER = "Play";
    static constexpr const char* TITLE_TEXT_KEY = "ChooseHero";
    static constexpr const char* CHANCE_TEXT_KEY = "ChanceToFind";
    static constexpr const char* CLOSE_TEXT_KEY = "Map";
    static constexpr const char* INVENTORY_TEXT_KEY = "Inventory";
    static constexpr const char* PLAY_TEXT_KEY = "Play";
    static constexpr const char* REPLAY_TEXT_KEY = "Replay";
    static constexpr const char* CANCEL_TEXT_KEY = "Cancel";
    static constexpr const char* REFILL_TEXT_KEY = "Refill";
    static constexpr float MIN_ENERGY = 1;

    // Registers the layout classes the dialog's layout uses; every reader of the layout calls it.
    static void registerLayoutClasses();
    // Null (reported) when the layout gives no dialog.
    static PrepareDialog* createFromLayout(Level* level);

    static PrepareDialog* create();
    PrepareDialog();
    ~PrepareDialog() override;
    bool init() override;

    // Keeps the level and fills the reward nodes; null clears them all.
    void setLevel(Level* level);
    Level* getLevel() const { return level_.get(); }
    void setCloseTitle(const std::string& title);
    void setCloseCallback(Callback callback) { closeCallback_ = std::move(callback); }
    const Callback& getCloseCallback() const { return closeCallback_; }
    void setStartPlayCallback(Callback callback) { startPlayCallback_ = std::move(callback); }
    const Callback& getStartPlayCallback() const { return startPlayCallback_; }
    void setHideOnPlay(bool hide) { hideOnPlay_ = hide; }
    bool getHideOnPlay() const { return hideOnPlay_; }

    void toMap();
    void inventory();
    void play();
    // False (and the not-enough-energy dialog) when the hero cannot fight; survival always passes.
    bool checkEnergy(const std::string& hero);

    bool isReplayBattle() const;
    bool isNewBattle() const { return !isReplayBattle(); }
    bool isSurvivalPrepare() const;
    // Still open to a choice this showing.
    bool canChoose() const;

    HeroSelector* getHeroSelector() const { return heroSelector_; }
    PotionSelectionNode* getPotionSelector() const { return potionSelector_; }
    const std::vector<RewardNode*>& getRewardNodes() const { return rewardNodes_; }
    MenuButton* getPlayButton() const { return playButton_; }
    MenuButton* getCloseButton() const { return closeButton_; }

    void onEnter() override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

protected:
    bool takesEscape() const override { return canChoose(); }

private:
    void startNewBattle();
    void replayBattle();
    void setupChanceToFind();
    std::string chosenHero() const;
    void retitlePlay();

    engine::RefPtr<Level> level_;
    HeroSelector* heroSelector_ = nullptr;  // children of the layout
    PotionSelectionNode* potionSelector_ = nullptr;
    MenuButton* closeButton_ = nullptr;
    MenuButton* playButton_ = nullptr;
    std::vector<RewardNode*> rewardNodes_;
    Callback closeCallback_;
    Callback startPlayCallback_;
    bool hideOnPlay_ = true;
    bool choiceTaken_ = false;
};

}  // namespace ww
