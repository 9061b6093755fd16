#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/Ref.h"
#include "base/Types.h"
#include "base/Variant.h"
#include "layout/LayoutInterfaces.h"
#include "progression/QuestInfo.h"
#include "scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Scene;
class Sprite;
}  // namespace engine

namespace ww {

class TypingAction;

// A story quest played full screen (layout "Quests/QuestScene"): two speakers, one on each side,
// a speech area that fills from the top down with typed lines, rewards and the two-answer choice.
// The quest's events run one after another, by timer ("NextDelay"), by a tap (when the event
// "CanSkip") or by a decision, which switches the branch; at the end of a branch "TapToComplete"
// pulses and the next tap finishes. Any menu button of the layout (the "Skip" button) finishes at
// once. A speaker may carry a name plate ("LeftNamePlate" / "RightNamePlate", a child of the
// speaker, so it moves and hides with it) with a text label ("LeftSpeakerName" /
// "RightSpeakerName"): it shows the text "Speakers/" + the portrait's name in the current language,
// and is hidden for a portrait without one.
//
// Calling order: create (the quest) and setFinishCallback, then show it; the layout's timeline
// calls "PreSetup" (setup()) and then "StartQuest" (startQuest()).
//
// Finishing (onFinish) happens once: the pending advance stops, taps are no longer heard, and
// the finish callback is taken out of the screen and run. It may replace the scene the screen is
// on; the screen stays alive until it returns. Nothing of the quest runs after finishing.
class QuestScene : public engine::Node,
                   public engine::LayoutMemberAssigner,
                   public engine::LayoutSelectorResolver,
                   public engine::LayoutNodeLoadedListener {
public:
    using Function = std::function<void()>;

    static constexpr const char* LAYOUT = "Quests/QuestScene";
    static constexpr const char* LAYOUT_CLASS_NAME = "QuestScene";
    static constexpr const char* SCREEN_NAME = "Quests";
    static constexpr const char* SPEECH_NODE_MEMBER = "SpeechNode";
    static constexpr const char* LEFT_SPEAKER_MEMBER = "LeftSpeaker";
    static constexpr const char* RIGHT_SPEAKER_MEMBER = "RightSpeaker";
    static constexpr const char* SPEECH_BACKGROUND_MEMBER = "SpeechBackground";
    static constexpr const char* LEFT_NAME_PLATE_MEMBER = "LeftNamePlate";
    static constexpr const char* RIGHT_NAME_PLATE_MEMBER = "RightNamePlate";
    static constexpr const char* LEFT_NAME_MEMBER = "LeftSpeakerName";
    static constexpr const char* RIGHT_NAME_MEMBER = "RightSpeakerName";
    static constexpr const char* SPEAKER_NAMES_GROUP = "Speakers";
    static constexpr const char* PRE_SETUP_SELECTOR = "PreSetup";
    static constexpr const char* START_QUEST_SELECTOR = "StartQuest";
    static constexpr const char* EVENTS_BRANCH = "Events";
    static constexpr const char* SPEAKER_FOLDER = "LayoutImages/Quest/";
    static constexpr const char* NO_SPEAKER = "None";
    static constexpr const char* TAP_TO_COMPLETE_KEY = "TapToComplete";
    static constexpr const char* TAP_TO_COMPLETE_FONT = "Fonts/TItlesFont.fnt";
    static constexpr const char* ITEM_BUTTON_LAYOUT = "ItemButton";
    // Event keys.
    static constexpr const char* TYPE_KEY = "Type";
    static constexpr const char* CAN_SKIP_KEY = "CanSkip";
    static constexpr const char* NEXT_DELAY_KEY = "NextDelay";
    static constexpr const char* SPRITE_KEY = "Sprite";
    static constexpr const char* ANIMATED_KEY = "Animated";
    static constexpr const char* TEXT_KEY = "Text";
    static constexpr const char* ALIGNMENT_KEY = "Alignment";
    static constexpr const char* CURRENCY_KEY = "Currency";
    static constexpr const char* AMOUNT_KEY = "Amount";
    static constexpr const char* ITEM_KEY = "Item";

    static constexpr int ADVANCE_ACTION_TAG = 4321;
    static constexpr int SPEAKER_MOVE_TAG = 4322;
    static constexpr int TEXT_Z_ORDER = 100;
    // Below the speech panel, which the layout's member order puts at -1 (arriving first, it
    // would be covered by a background at the same order).
    static constexpr int BACKGROUND_Z_ORDER = -2;
    static constexpr float SPEAKER_MOVE_SECONDS = 0.2f;
    static constexpr float SPEAKER_SHIFT = 500;
    static constexpr float ANIMATED_SPEAKER_SECONDS = 2 * SPEAKER_MOVE_SECONDS;
    static constexpr float TEXT_WIDTH_SHARE = 0.8f;
    static constexpr float TEXT_MARGIN = 20;
    static constexpr float LINE_HEIGHT_SHARE = 0.8f;
    static constexpr float TYPING_SECONDS_PER_LETTER = 0.012f;
    static constexpr float TYPING_CUT_SECONDS = 0.01f;
    static constexpr float TAP_TO_COMPLETE_HEIGHT_SHARE = 0.92f;
    static constexpr float TAP_TO_COMPLETE_MAX_WIDTH_SHARE = 0.6f;  // of the screen width
    static constexpr float PULSE_SECONDS = 1;
    static constexpr int PULSE_LOW_OPACITY = 100;
    static constexpr float REWARD_FADE_SECONDS = 0.5f;

    // Null (reported) when the layout gives no quest screen.
    static QuestScene* create(QuestInfo* quest);
    static engine::Scene* createScene(QuestInfo* quest);
    // The bare screen, as the layout reader makes it (no quest yet).
    static QuestScene* create();
    engine::Scene* wrapToScene();

    QuestScene();
    ~QuestScene() override;
    bool init() override;

    void setQuestInfo(QuestInfo* quest);
    QuestInfo* getQuestInfo() const { return quest_.get(); }
    void setFinishCallback(Function callback) { finishCallback_ = std::move(callback); }
    const Function& getFinishCallback() const { return finishCallback_; }

    void setup();
    void startQuest();
    void handleNextEvent();
    // The seconds until the next event runs by itself; negative: wait for a tap or a decision.
    float handleEvent(const engine::VariantMap& event);
    // A branch the quest lacks is reported and plays as empty (the quest completes).
    void setBranch(const std::string& name);
    void questCompleted();
    void onFinish();

    // The extra seconds the change takes (the animated move).
    float setLeftSpeakerSprite(const std::string& path, bool animated);
    float setRightSpeakerSprite(const std::string& path, bool animated);
    void addText(const std::string& text, const std::string& alignment);
    void addLayoutNode(const std::string& layout, const engine::VariantMap& event);
    void addRewardItem(const engine::VariantMap& event);
    float getUpperBoundPosition() const;
    // Where a line of width `labelWidth` starts in a speech area `areaWidth` wide; an unknown
    // alignment is reported and starts at 0.
    static float textX(const std::string& alignment, float areaWidth, float labelWidth);

    bool isCompleted() const { return completed_; }
    bool isFinished() const { return finished_; }
    bool canSkip() const { return canSkip_; }
    const std::string& getCurrentBranch() const { return currentBranch_; }
    unsigned getEventIndex() const { return eventIndex_; }
    TypingAction* getTypingAction() const { return typingAction_.get(); }
    engine::Node* getSpeechNode() const { return speechNode_.get(); }
    engine::Sprite* getLeftSpeaker() const { return leftSpeaker_.get(); }
    engine::Sprite* getRightSpeaker() const { return rightSpeaker_.get(); }
    engine::Node* getLeftNamePlate() const { return leftName_.plate.get(); }
    engine::Node* getRightNamePlate() const { return rightName_.plate.get(); }
    engine::Label* getLeftSpeakerName() const { return leftName_.label.get(); }
    engine::Label* getRightSpeakerName() const { return rightName_.label.get(); }
    engine::Node* getBackground() const { return background_.get(); }
    engine::Label* getTapToCompleteLabel() const { return tapToComplete_; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    Callback onResolveLayoutSelector(const std::string& name, engine::Node* sender) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    // A speaker's name plate and its label; either may be missing from the layout.
    struct NamePlate {
        engine::RefPtr<engine::Node> plate;
        engine::RefPtr<engine::Label> label;
    };

    void createBackground();
    float setSpeakerSprite(engine::Sprite* speaker, const NamePlate& name, std::optional<engine::Vec2>& home,
                           float shift, const std::string& path, bool animated);
    static void showSpeaker(engine::Sprite* speaker, const NamePlate& name, const std::string& path);
    static void showSpeakerName(const NamePlate& name, const std::string& path);
    void cutTyping();
    void installTouchListener();
    void removeTouchListener();
    void tapped();

    engine::RefPtr<QuestInfo> quest_;
    engine::RefPtr<engine::Sprite> leftSpeaker_;
    engine::RefPtr<engine::Sprite> rightSpeaker_;
    NamePlate leftName_;
    NamePlate rightName_;
    engine::RefPtr<engine::Node> speechNode_;
    engine::RefPtr<engine::Node> background_;
    // Where each speaker stands when shown, taken before its first move.
    std::optional<engine::Vec2> leftHome_;
    std::optional<engine::Vec2> rightHome_;
    bool completed_ = false;
    bool finished_ = false;
    bool canSkip_ = true;
    std::string currentBranch_;
    unsigned eventIndex_ = 0;
    // Held: the action may be done, or its label cleared, by the time the next event cuts it.
    engine::RefPtr<TypingAction> typingAction_;
    engine::Label* tapToComplete_ = nullptr;  // a child
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    Function finishCallback_;
};

}  // namespace ww
