#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Sprite;
}  // namespace engine

namespace ww {

class InventoryItem;
class Money;
class MoneyNode;
class Reward;
class StatisticTracker;

// The victory or defeat screen laid over the finished battle. It pays the battle's rewards while
// it shows them: a counting display per currency won (the sum of that currency's rewards) and a
// row of icons for the items won. It swallows every touch; from 2 s after its creation the first
// tap removes it and runs the press callback, later taps do nothing. The tap hint
// ("TapToContinue") fades in when the screen becomes touchable. With show-advertise set (the
// defeat screen) an advert is cached on entry and shown, and the next one cached, at 2 s.
//
// Layout members: "ItemsNode", "Title" (a sprite), "ScoreNode", "ScoreLabel", the labels
// "TitleText" and "ScoreTitle" (their layout text is a text key, shown in the current language),
// "TapToContinue" (a label); any other name is a money display of that currency.
//
// Calling order (the battle scene): createAsVictory / createAsDefeat, setShowAdvertise, position,
// setRewards and setPressCallback, setStatistic where there is a score, then add it to the scene.
// The press callback may pop the scene the screen was on: the screen, its scene and its touch
// listener are kept until the callback returns.
class GameOverScene : public engine::Node,
                      public engine::LayoutMemberAssigner,
                      public engine::LayoutNodeLoadedListener {
public:
    using Function = std::function<void()>;

    static constexpr const char* LAYOUT_CLASS_NAME = "GameOverScene";
    static constexpr const char* VICTORY_LAYOUT = "VictoryScene";
    static constexpr const char* DEFEAT_LAYOUT = "DefeatScene";
    static constexpr const char* ITEMS_MEMBER = "ItemsNode";
    static constexpr const char* TITLE_MEMBER = "Title";
    static constexpr const char* SCORE_NODE_MEMBER = "ScoreNode";
    static constexpr const char* SCORE_LABEL_MEMBER = "ScoreLabel";
    static constexpr const char* TITLE_TEXT_MEMBER = "TitleText";
    static constexpr const char* SCORE_TITLE_MEMBER = "ScoreTitle";
    static constexpr const char* HINT_MEMBER = "TapToContinue";
    static constexpr const char* HINT_TEXT_KEY = "TapToContinue";
    static constexpr float HINT_FADE_SECONDS = 0.4f;
    static constexpr float TOUCH_DELAY_SECONDS = 2.0f;
    static constexpr float MONEY_REWARD_FACTOR = 1.5f;
    static constexpr float MIN_SHOWN_AMOUNT = 0.9f;
    static constexpr float ICON_BOX = 135;
    static constexpr float SCORE_FADE_SECONDS = 0.5f;

    static GameOverScene* create();
    // Null (reported by the reader) when the layout gives no game-over screen.
    static GameOverScene* createAsVictory();
    static GameOverScene* createAsDefeat();

    GameOverScene();
    ~GameOverScene() override;
    bool init() override;

    void setShowAdvertise(bool show) { showAdvertise_ = show; }
    bool getShowAdvertise() const { return showAdvertise_; }
    void setPressCallback(Function callback) { pressCallback_ = std::move(callback); }
    const Function& getPressCallback() const { return pressCallback_; }
    bool isTouchEnabled() const { return touchEnabled_; }

    // The reward a money reward is paid as: ceil(amount x 1.5) of the same currency, with the
    // chance it came with. Other rewards are used as they are (the same object).
    static engine::RefPtr<Reward> paidRewardOf(Reward* reward);

    // The scale that fits an icon of that size into ICON_BOX x ICON_BOX, never enlarging it.
    static float iconScaleFor(const engine::Size& size);
    // Rolls, pays and shows each reward, then lays the row out.
    void setRewards(const std::vector<engine::RefPtr<Reward>>& rewards);
    // Shows the battle's score (never below 0, as it was submitted): the score row fades in.
    void setStatistic(const StatisticTracker* statistics);
    void addRewardItem(InventoryItem* item);
    void addRewardMoney(const Money& money);
    void addRewardMoney(const std::string& currency, float amount);
    void layoutNodes();
    void enableTouch();

    MoneyNode* getMoneyNode(const std::string& currency) const;
    engine::Node* getItemsNode() const { return itemsNode_.get(); }
    engine::Node* getScoreNode() const { return scoreNode_.get(); }
    engine::Label* getScoreLabel() const { return scoreLabel_; }
    engine::Label* getHint() const { return hint_; }

    void onEnter() override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    static GameOverScene* readLayout(const char* layout);
    void setupTouchHandler();
    void tapped();

    bool showAdvertise_ = false;
    Function pressCallback_;
    bool touchEnabled_ = false;
    std::map<std::string, engine::RefPtr<MoneyNode>> moneyNodes_;
    std::map<std::string, float> shownAmounts_;  // the sum shown per currency
    engine::RefPtr<engine::Node> itemsNode_;
    engine::RefPtr<engine::Sprite> title_;
    engine::RefPtr<engine::Node> scoreNode_;
    engine::Label* scoreLabel_ = nullptr;                          // inside the layout
    engine::Label* hint_ = nullptr;                                // inside the layout
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;  // held by the dispatcher
};

}  // namespace ww
