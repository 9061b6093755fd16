#pragma once

#include <functional>
#include <string>
#include <vector>

#include "progression/Reward.h"
#include "scene/Node.h"

namespace ww {

class MenuButton;

// The panel laid over a finished battle until the game-over screen exists: drawn in code, it
// names the outcome and lists the rewards as adjusted for it. After a victory any tap continues;
// after a defeat it offers "Replay" and "Map". It swallows every touch while it is shown.
//
// Each choice runs once: the panel stops listening before it calls the callback, which may
// remove the panel.
class BattleEndPanel : public engine::Node {
public:
    using Callback = std::function<void()>;

    static constexpr const char* TITLE_FONT = "Fonts/TItlesFont.fnt";
    static constexpr const char* TEXT_FONT = "Fonts/MinionBM_White.fnt";
    static constexpr const char* BUTTON_FRAME = "LayoutImages/Game Scene/dialog_button.png";
    static constexpr int Z_ORDER = 1000;
    static constexpr const char* VICTORY_TEXT_KEY = "VictoryTitle";
    static constexpr const char* DEFEAT_TEXT_KEY = "DefeatTitle";
    static constexpr const char* REWARDS_TEXT_KEY = "Rewards";
    static constexpr const char* NO_REWARDS_TEXT_KEY = "NoRewards";
    static constexpr const char* CONTINUE_TEXT_KEY = "TapToContinue";
    static constexpr const char* REPLAY_TEXT_KEY = "Replay";
    static constexpr const char* MAP_TEXT_KEY = "Map";

    static BattleEndPanel* createVictory(const RewardList& rewards, Callback onContinue);
    static BattleEndPanel* createDefeat(const RewardList& rewards, Callback onReplay, Callback onMap);
    bool init(bool victory, const RewardList& rewards, Callback first, Callback second);

    bool isVictory() const { return victory_; }
    const std::vector<std::string>& getRewardLines() const { return rewardLines_; }
    MenuButton* getReplayButton() const { return replay_; }
    MenuButton* getMapButton() const { return map_; }
    // The text of one reward line: "<amount> <currency>" or the item's name, with its chance.
    static std::string describe(const Reward& reward);
    // Runs the continue (victory) choice, as a tap does.
    void choose(const Callback& callback);

private:
    MenuButton* makeButton(const std::string& title, const engine::Vec2& position, Callback callback);

    bool victory_ = false;
    bool chosen_ = false;
    Callback continue_;
    std::vector<std::string> rewardLines_;
    MenuButton* replay_ = nullptr;  // children
    MenuButton* map_ = nullptr;
};

}  // namespace ww
