#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "progression/Reward.h"
#include "screens/Dialog.h"

namespace engine {
class Label;
class Node;
class Scene;
}  // namespace engine

namespace ww {

// The daily treasures (layout class "TreasuresDialog", layout "Dialogs/TreasuresDialog"): a row
// of closed chests ("Chest" members, each a layout sub-file with its own timelines); the player
// opens one, which pays a reward drawn from a fixed weighted table, and the others half-open
// with their own draws, paying nothing. One offer a day, the first a day after the first launch.
//
// Time. "Now" is the profile's trusted time (the wall time read at launch plus the monotonic
// time since), so moving the date while the game runs neither brings the offer forward nor holds
// it back. A stored last-shown time in the future (the clock went back between runs) counts as
// now and is stored so.
//
// Showing. requestShow() is the campaign screen's call (0.6 s after it enters); it loads the
// chest sheet and shows the dialog over the scene that asked, once that load is done. One
// request at a time and none while the dialog is shown; a load that ends after the asking scene
// left shows nothing and stamps nothing. The last-shown time is stored when the dialog shows and
// again when a chest opens, so leaving and coming back the same day offers nothing.
//
// Before a chest is opened Back/Escape does not hide the dialog; afterwards any touch (a chest
// too) and Back/Escape do. Touches on chests after the first opening open nothing.
class TreasuresDialog : public Dialog {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "TreasuresDialog";
    static constexpr const char* LAYOUT = "Dialogs/TreasuresDialog";
    static constexpr const char* LAST_TIME_TREASURES_SHOWN = "LastTimeTreasuresShown";
    static constexpr const char* FIRST_LAUNCH_TIME = "FirstLaunchTime";
    static constexpr double TIME_BETWEEN_TREASURES_REWARDS = 86400.0;
    static constexpr int COIN_STEP = 50;
    static constexpr int LEVEL_DIVISOR = 15;
    static constexpr int TOTAL_WEIGHT = 279;
    static constexpr const char* TEXTURE_FILE = "LayoutImages/Treasures Chest.png";
    static constexpr const char* FRAMES_FILE = "LayoutImages/Treasures Chest.plist";
    static constexpr const char* APPEAR_SOUND = "chest_dialog.mp3";
    static constexpr const char* OPEN_SOUND = "open_chest.mp3";
    static constexpr const char* CHEST_MEMBER = "Chest";
    static constexpr const char* DESCRIPTION_MEMBER = "RewardDescription";
    static constexpr const char* DAILY_REWARD_MEMBER = "DailyReward";
    static constexpr const char* CHOOSE_CHEST_MEMBER = "ChooseChest";
    static constexpr const char* OPEN_PREFIX = "Open_";
    static constexpr const char* HALF_OPEN_PREFIX = "Half_Open_";
    static constexpr const char* POTIONS_TIMELINE = "Potions";
    static constexpr float DESCRIPTION_SCALE = 0.6f;
    static constexpr float DESCRIPTION_SCALE_SECONDS = 0.4f;
    static constexpr float DESCRIPTION_FADE_SECONDS = 0.3f;

    // Seconds until the next offer (negative when one is due).
    static double getTimeBeforeNextShow();
    static bool shouldShow() { return getTimeBeforeNextShow() < 0; }
    static void updateLastTimeShown();
    // Trusted wall-clock seconds (whole).
    static double getNow();

    static void requestShow();
    // A request is loading the chest sheet / a dialog is shown.
    static bool isRequestPending();
    static bool isDialogShown();
    static TreasuresDialog* create() { return engine::makeAutoreleased<TreasuresDialog>(); }
    // Registers the class and reads the layout; nullptr (reported) when it gives no dialog.
    static TreasuresDialog* createFromLayout();

    // step × (trunc(base × (1 + completed levels / 15)) div step), the product in float; the
    // profile's completion markers (chapters and locks too) unless a count is given.
    static int recalcRewardSize(int base, int step);
    static int recalcRewardSize(int base, int step, int completedLevels);
    // The weighted table, built on the first draw of the process and kept.
    static const std::vector<engine::RefPtr<Reward>>& getRewardTable();
    // The table entry a roll in [0, TOTAL_WEIGHT) draws.
    static std::size_t getRewardIndexForRoll(int roll);
    static Reward* getRandomReward();
    // The table is built again on the next draw.
    static void resetRewardTableForTests();
    static void resetRequestsForTests();

    bool init() override;
    ~TreasuresDialog() override;

    const std::vector<engine::Node*>& getChests() const { return chests_; }
    bool isOpened() const { return opened_; }
    engine::Label* getRewardDescription() const { return rewardDescription_; }
    // The reward each chest showed (empty before the opening), in chest order.
    const std::vector<engine::RefPtr<Reward>>& getShownRewards() const { return shownRewards_; }

    // Chest `index` of the sorted row: paid and fully opened when `chosen`, else half-opened.
    void openChest(std::size_t index, bool chosen);
    // What a touch ending inside chest `index` does.
    void chooseChest(std::size_t index);

    // The text and timeline name of a reward ("+250 Coins!", "Open_Coins").
    static std::string getRewardText(const Reward& reward);
    static std::string getTimelineName(const Reward& reward, bool chosen);

    using Dialog::show;
    void show(bool animated) override;
    void onExit() override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    static void showOver(engine::Scene* scene);

    std::vector<engine::Node*> chests_;  // children of the layout
    std::vector<engine::RefPtr<Reward>> shownRewards_;
    engine::Label* rewardDescription_ = nullptr;
    bool opened_ = false;
};

}  // namespace ww
