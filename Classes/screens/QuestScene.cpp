/*
 * Plays a story quest as a full-screen node: a layout supplies the speakers and the speech area,
 * the quest supplies branches of event dictionaries. handleNextEvent takes one event from the
 * current branch, handleEvent carries it out and returns a delay, and that delay becomes the one
 * pending advance that calls handleNextEvent again. A tap makes the same step early, while a
 * decision leaves no advance pending. When a branch runs out, completed_ turns the next tap into
 * onFinish, which sets finished_ and so closes these paths. Text, choices and reward items stack
 * downwards, each placed from getUpperBoundPosition.
 */
#include "screens/QuestScene.h"

#include <algorithm>
#include <cmath>

#include "actions/Actions.h"
#include "app/Collections.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/NodeExtension.h"
#include "app/TypingAction.h"
#include "base/Log.h"
#include "battle/BattleField.h"
#include "entity/ScreenTrackerComponent.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "media/TextureCache.h"
#include "progression/Inventory.h"
#include "progression/InventoryItem.h"
#include "progression/InventoryLoader.h"
#include "progression/Profile.h"
#include "progression/Reward.h"
#include "scene/Director.h"
#include "screens/DecisionNode.h"
#include "screens/ItemButton.h"
#include "screens/QuestSubNode.h"

namespace ww {

QuestScene* QuestScene::create() {
    return engine::makeAutoreleased<QuestScene>();
}

// The classes are registered before the read, because the reader makes the layout's custom nodes
// from them. The quest is set only afterwards, on the finished screen, which also builds the
// background.
QuestScene* QuestScene::create(QuestInfo* quest) {
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    library.registerClass<QuestScene>(LAYOUT_CLASS_NAME);
    library.registerClass<MenuButton>(MenuButton::LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* screen = dynamic_cast<QuestScene*>(reader.read(LAYOUT));
    if (!WW_CHECK(screen, "\"%s\" gives no quest screen", LAYOUT)) return nullptr;
    screen->setQuestInfo(quest);
    return screen;
}

engine::Scene* QuestScene::createScene(QuestInfo* quest) {
    QuestScene* screen = create(quest);
    return screen ? screen->wrapToScene() : nullptr;
}

engine::Scene* QuestScene::wrapToScene() {
    return NodeExtension::wrapInScene(this);
}

QuestScene::QuestScene() = default;

// The listener's callback holds a bare pointer to this screen, so it must go even when the screen
// is destroyed without onFinish.
QuestScene::~QuestScene() {
    removeTouchListener();
}

bool QuestScene::init() {
    addComponent(ScreenTrackerComponent::create(SCREEN_NAME));
    return true;
}

// May be called again: the old background is removed first, and a null quest leaves the screen
// without one.
void QuestScene::setQuestInfo(QuestInfo* quest) {
    quest_ = quest;
    createBackground();
}

void QuestScene::createBackground() {
    if (background_) {
        background_->removeFromParent();
        background_ = nullptr;
    }
    if (!quest_ || quest_->getBackgroundName().empty()) return;
    const std::string& name = quest_->getBackgroundName();
    engine::Node* background = nullptr;
    if (quest_->getBattleFieldBackground()) {
        // Only the picture: the field's tags belong to a running battle.
        background = BattleField::loadField(name);
    } else {
        engine::LayoutReader reader;
        background = reader.read(name);
        WW_CHECK(background, "quest background \"%s\" cannot be read", name.c_str());
    }
    if (!background) return;
    background->setAnchorPoint({0, 0});
    background->setPosition({0, 0});
    const float screenWidth = engine::Director::getInstance().getVisibleSize().width;
    const float width = background->getContentSize().width;
    // Widens a narrow picture but never shrinks a wide one, and leaves the height alone: 800 wide
    // on a 1000 wide screen gives a scale of 1.25.
    if (width > 0 && width < screenWidth) background->setScaleX(screenWidth / width);
    addChild(background, BACKGROUND_Z_ORDER);
    background_ = background;
}

// Runs the setup steps back to back through handleEvent and drops the delays they return. Neither
// the branch nor the event index is touched, so startQuest still begins at the first event.
void QuestScene::setup() {
    if (!quest_) return;
    for (const engine::Variant& event : quest_->getSetup())
        if (WW_CHECK(event.isMap(), "a quest setup step is no dictionary")) handleEvent(event.asValueMap());
}

// setBranch comes before handleNextEvent because it resets the index. Calling this again before
// finishing replays the quest from its first event; installTouchListener then keeps the listener
// it has.
void QuestScene::startQuest() {
    if (finished_) return;
    completed_ = false;
    setBranch(EVENTS_BRANCH);
    handleNextEvent();
    installTouchListener();
}

// Only chooses the branch and rewinds it; no event runs until handleNextEvent is called.
void QuestScene::setBranch(const std::string& name) {
    WW_CHECK(quest_ && quest_->getDictionary().count(name), "the quest has no branch \"%s\"", name.c_str());
    eventIndex_ = 0;
    currentBranch_ = name;
}

void QuestScene::handleNextEvent() {
    if (finished_ || completed_) return;
    // A missing branch was reported by setBranch; it plays as an empty one.
    static const engine::VariantList NO_EVENTS;
    const engine::VariantList* events = &NO_EVENTS;
    if (quest_) {
        const auto found = quest_->getDictionary().find(currentBranch_);
        if (found != quest_->getDictionary().end() && found->second.isList())
            events = &found->second.asValueList();
    }
    // With three events the indexes 0, 1 and 2 run, and the fourth call finds 3 >= 3 and
    // completes. The last event's delay is therefore the wait before completion.
    if (eventIndex_ >= events->size()) {
        questCompleted();
        return;
    }
    const engine::Variant event = (*events)[eventIndex_];
    // Stepped before the event is handled, so that a setBranch made during the handling keeps its
    // index of 0.
    ++eventIndex_;
    // An event that is no dictionary is reported and counts as a delay of 0, so the quest moves on
    // to the next one. The message subtracts 1 because the index has already moved.
    const float delay = WW_CHECK(event.isMap(), "quest event %u of \"%s\" is no dictionary", eventIndex_ - 1,
                                 currentBranch_.c_str())
                            ? handleEvent(event.asValueMap())
                            : 0;
    // A negative delay leaves no timer. The finished_ test covers a handler that ended the quest,
    // after which no new advance may be scheduled.
    if (delay < 0 || finished_) return;
    // Keeps at most one advance pending; two would step through the branch twice as often.
    stopActionByTag(ADVANCE_ACTION_TAG);
    engine::Action* advance = engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([this] { handleNextEvent(); }));
    advance->setTag(ADVANCE_ACTION_TAG);
    runAction(advance);
}

// Called at the start of each handled event, so a line still being typed is completed before
// anything else changes.
void QuestScene::cutTyping() {
    if (!typingAction_) return;
    // The whole text shows on the next frame; a finished action is only let go.
    typingAction_->setDuration(TYPING_CUT_SECONDS);
    typingAction_ = nullptr;
}

float QuestScene::handleEvent(const engine::VariantMap& event) {
    cutTyping();
    const std::string type = dictionaryGetString(event, TYPE_KEY, "");
    float extra = 0;
    if (type == "SetLeftSpeaker" || type == "SetRightSpeaker") {
        const std::string sprite = dictionaryGetString(event, SPRITE_KEY, NO_SPEAKER);
        // NO_SPEAKER is passed on bare, without folder or extension, because showSpeaker compares
        // the path with it to hide the speaker. "Elder" becomes "LayoutImages/Quest/Elder.png"; a
        // missing sprite key counts as NO_SPEAKER.
        const std::string path =
            sprite == NO_SPEAKER ? std::string(NO_SPEAKER) : SPEAKER_FOLDER + sprite + ".png";
        const bool animated = dictionaryGetBool(event, ANIMATED_KEY, false);
        extra = type == "SetLeftSpeaker" ? setLeftSpeakerSprite(path, animated)
                                         : setRightSpeakerSprite(path, animated);
    } else if (type == "Text") {
        addText(Localization::getInstance()->getString(dictionaryGetString(event, TEXT_KEY, "")),
                dictionaryGetString(event, ALIGNMENT_KEY, ""));
    } else if (type == "Clear") {
        // With no children left, getUpperBoundPosition returns the full height again and the next
        // text starts at the top.
        if (speechNode_) speechNode_->removeAllChildren();
    } else if (type == "Decision") {
        addLayoutNode(DecisionNode::LAYOUT, event);
        // A tap must not step past the choice. Returning here also skips the event's own skip and
        // delay keys, so they cannot undo this.
        canSkip_ = false;
        return -1;
    } else if (type == "Reward") {
        addRewardItem(event);
    } else {
        WW_ASSERT_FAIL("unknown quest event type \"%s\"", type.c_str());
    }
    canSkip_ = dictionaryGetBool(event, CAN_SKIP_KEY, true);
    const float delay = dictionaryGetFloat(event, NEXT_DELAY_KEY, 0);
    // The negative case is settled before the extra is added: -0.1 + 0.4 would give 0.3 and start
    // a timer where a wait was asked for. An animated speaker with a delay of 1 gives 1.4 seconds,
    // so the delay counts from the end of the move.
    return delay < 0 ? -1 : delay + extra;
}

// The negative shift sends the left speaker out to the left; the right speaker uses the same
// distance the other way.
float QuestScene::setLeftSpeakerSprite(const std::string& path, bool animated) {
    return setSpeakerSprite(leftSpeaker_.get(), leftName_, leftHome_, -SPEAKER_SHIFT, path, animated);
}

float QuestScene::setRightSpeakerSprite(const std::string& path, bool animated) {
    return setSpeakerSprite(rightSpeaker_.get(), rightName_, rightHome_, SPEAKER_SHIFT, path, animated);
}

void QuestScene::showSpeakerName(const NamePlate& name, const std::string& path) {
    // The portrait's file name names the speaker: "LayoutImages/Quest/Elder.png" is "Elder".
    const std::string key = std::string(SPEAKER_NAMES_GROUP) + "/" + getFileName(path);
    const Localization* texts = Localization::getInstance();
    const bool named = texts->hasLocalization(key);
    // A portrait without a localized name also clears the label, so the previous speaker's name
    // does not linger in it.
    if (name.label) name.label->setString(named ? texts->getString(key) : "");
    if (name.plate) name.plate->setVisible(named);
}

// Hiding returns early and leaves the last texture and name in place; the next portrait shown
// replaces both.
void QuestScene::showSpeaker(engine::Sprite* speaker, const NamePlate& name, const std::string& path) {
    const bool hide = path == NO_SPEAKER;
    speaker->setVisible(!hide);
    if (hide) return;
    showSpeakerName(name, path);
    // Held across setTexture, which may drop the sprite's own reference, so that the pointer is
    // still valid for the comparison and the removal. Showing the same portrait again leaves the
    // texture in the cache.
    engine::RefPtr<engine::Texture2D> old(speaker->getTexture());
    speaker->setTexture(path);
    // Each portrait is shown in one quest only: it does not stay in the cache.
    if (old && old.get() != speaker->getTexture())
        engine::TextureCache::getInstance().removeTexture(old.get());
}

float QuestScene::setSpeakerSprite(engine::Sprite* speaker, const NamePlate& name,
                                   std::optional<engine::Vec2>& home, float shift, const std::string& path,
                                   bool animated) {
    if (!speaker) return 0;
    if (!animated) {
        showSpeaker(speaker, name, path);
        return 0;
    }
    // A change within a running move starts from where the speaker is, but comes back home.
    speaker->stopActionByTag(SPEAKER_MOVE_TAG);
    // Stored once, before the first move. Reading the position on a later change could catch the
    // speaker halfway: with home at x 200 the left one moves to -300 and back, and a change made
    // at x 0 must still end at 200.
    if (!home) home = speaker->getPosition();
    const engine::Vec2 target = *home;
    engine::RefPtr<engine::Sprite> keep(speaker);
    // The portrait is swapped at the far end of the move, between the two halves of 0.2 seconds
    // each; their sum is the 0.4 seconds returned below.
    engine::Action* move = engine::Sequence::create(
        engine::MoveTo::create(SPEAKER_MOVE_SECONDS, target + engine::Vec2(shift, 0)),
        engine::CallFunc::create([keep, name, path] { showSpeaker(keep.get(), name, path); }),
        engine::MoveTo::create(SPEAKER_MOVE_SECONDS, target));
    move->setTag(SPEAKER_MOVE_TAG);
    speaker->runAction(move);
    return ANIMATED_SPEAKER_SECONDS;
}

// For an area 500 wide and a label 300 wide, "Left" gives 20, "Right" 500 - 300 - 20 = 180 and
// "Center" 100.
float QuestScene::textX(const std::string& alignment, float areaWidth, float labelWidth) {
    if (alignment == "Left") return TEXT_MARGIN;
    if (alignment == "Right") return areaWidth - labelWidth - TEXT_MARGIN;
    if (alignment == "Center") return (areaWidth - labelWidth) * 0.5f;
    WW_ASSERT_FAIL("unknown quest text alignment \"%s\"", alignment.c_str());
    return 0;
}

// Adds a line below everything already in the speech area. Without a speech node or a label
// nothing is typed, and typingAction_ keeps its value.
void QuestScene::addText(const std::string& text, const std::string& alignment) {
    if (!speechNode_) return;
    const float areaWidth = speechNode_->getContentSize().width;
    float width = std::trunc(areaWidth * TEXT_WIDTH_SHARE);
    engine::Label* label = NodeExtension::createDefaultLabel(text, width);
    if (!label) return;
    label->setColor({0, 0, 0});
    label->setAnchorPoint({0, 1});
    // Left text keeps the full column, since its start does not depend on the width. The others
    // need the label's real width: in a column of 400, a text 250.7 wide is placed as 250.
    if (alignment != "Left") width = std::min(width, std::trunc(label->getContentSize().width));
    const float x = textX(alignment, areaWidth, width);
    // The bound is read before addChild, otherwise the new label would count as one of the
    // children above it. With a bound of 300 and a line height of 40 the top lies at 300 - 32 =
    // 268.
    label->setPosition({x, getUpperBoundPosition() - label->getLineHeight() * LINE_HEIGHT_SHARE});
    speechNode_->addChild(label, TEXT_Z_ORDER);
    typingAction_ = TypingAction::create(text, TYPING_SECONDS_PER_LETTER);
    label->runAction(typingAction_.get());
}

// Returns the lowest bottom edge among the children, which is the top for the next piece: bottoms
// at 420 and 300 give 300. All are compared, so their order does not matter. The result is not
// limited at 0.
float QuestScene::getUpperBoundPosition() const {
    if (!speechNode_) return 0;
    const std::vector<engine::Node*>& children = speechNode_->getChildren();
    if (children.empty()) return speechNode_->getContentSize().height;
    float lowest = children.front()->getBoundingBox().getMinY();
    for (const engine::Node* child : children) lowest = std::min(lowest, child->getBoundingBox().getMinY());
    return lowest;
}

void QuestScene::addLayoutNode(const std::string& layout, const engine::VariantMap& event) {
    if (!speechNode_) return;
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    library.registerClass<DecisionNode>(DecisionNode::LAYOUT_CLASS_NAME);
    library.registerClass<MenuButton>(MenuButton::LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    engine::Node* node = reader.read(layout);
    if (!WW_CHECK(node, "quest layout \"%s\" cannot be read", layout.c_str())) return;
    if (auto* subNode = dynamic_cast<QuestSubNode*>(node)) {
        // The scene is handed over before setupWithInfo, so the sub-node can already reach it
        // there. A node of another class is simply placed.
        subNode->setQuestScene(this);
        subNode->setupWithInfo(event);
    }
    node->setAnchorPoint({0.5f, 1});
    node->setPosition({speechNode_->getContentSize().width * 0.5f, getUpperBoundPosition()});
    speechNode_->addChild(node);
}

// A currency key makes it a money reward, which is paid without showing anything in the speech
// area; otherwise the item key names an inventory item, which is both added and shown.
void QuestScene::addRewardItem(const engine::VariantMap& event) {
    if (event.count(CURRENCY_KEY)) {
        engine::RefPtr<Reward> reward(Reward::create(event));
        if (WW_CHECK(reward, "quest money reward cannot be made")) reward->makeReward();
        return;
    }
    const std::string path = dictionaryGetString(event, ITEM_KEY, "");
    engine::RefPtr<InventoryItem> item(InventoryLoader::getInstance().createInventoryItem(path));
    // An item that cannot be made is no reward: nothing is added or shown.
    if (!WW_CHECK(item, "quest reward item \"%s\" cannot be made", path.c_str())) return;
    Profile::getInstance()->getInventory()->addItem(item.get());
    if (!speechNode_) return;
    engine::NodeClassLibrary::getShared().registerClass<ItemButton>(ItemButton::LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* shown = dynamic_cast<ItemButton*>(reader.read(ITEM_BUTTON_LAYOUT));
    // Paid all the same: without its button the item is only not shown.
    if (!WW_CHECK(shown, "\"%s\" gives no item button for a quest reward", ITEM_BUTTON_LAYOUT)) return;
    shown->setItem(item.get());
    shown->setCount(1);
    // Lets the fade below reach the button's children too, not just the button itself.
    shown->setCascadeOpacityEnabled(true);
    shown->setAnchorPoint({0.5f, 1});
    shown->setPosition({speechNode_->getContentSize().width * 0.5f, getUpperBoundPosition()});
    shown->setOpacity(0);
    speechNode_->addChild(shown);
    shown->runAction(engine::FadeTo::create(REWARD_FADE_SECONDS, 255));
}

void QuestScene::questCompleted() {
    if (completed_) return;
    // Set before the label is made, so a tap still finishes the quest when the label cannot be
    // created.
    completed_ = true;
    tapToComplete_ = engine::Label::create(TAP_TO_COMPLETE_FONT,
                                           Localization::getInstance()->getString(TAP_TO_COMPLETE_KEY));
    if (!tapToComplete_) return;
    const engine::Size screen = engine::Director::getInstance().getVisibleSize();
    tapToComplete_->setColor({255, 255, 255});
    tapToComplete_->setAnchorPoint({0.5f, 0.5f});
    tapToComplete_->setPosition({screen.width * 0.5f, screen.height * TAP_TO_COMPLETE_HEIGHT_SHARE});
    // Longer translations shrink to stay clear of the Skip button in the corner.
    const float width = tapToComplete_->getContentSize().width;
    const float widest = screen.width * TAP_TO_COMPLETE_MAX_WIDTH_SHARE;
    // On a screen 1000 wide the limit is 600, so a label 750 wide is scaled by 0.8.
    if (width > widest) tapToComplete_->setScale(widest / width);
    addChild(tapToComplete_, TEXT_Z_ORDER);
    tapToComplete_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(PULSE_SECONDS, 255),
                                 engine::FadeTo::create(PULSE_SECONDS, PULSE_LOW_OPACITY))));
}

void QuestScene::installTouchListener() {
    if (touchListener_) return;
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    // Claiming every touch is what brings its end to onTouchEnded, where the tap is acted on.
    touchListener_->onTouchBegan = [](engine::Touch*, engine::Event&) { return true; };
    touchListener_->onTouchEnded = [this](engine::Touch*, engine::Event&) { tapped(); };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
}

// Called from both onFinish and the destructor; clearing the pointer makes the second call do
// nothing.
void QuestScene::removeTouchListener() {
    if (!touchListener_) return;
    engine::EventDispatcher::getInstance().removeEventListener(touchListener_.get());
    touchListener_ = nullptr;
}

void QuestScene::tapped() {
    if (finished_) return;
    if (completed_) {
        onFinish();
        return;
    }
    if (!canSkip_) return;
    // Stopped here and not left to handleNextEvent, which replaces the advance only when the new
    // event returns a delay. If the tap leads to a decision, the old timer would otherwise fire
    // and step past it.
    stopActionByTag(ADVANCE_ACTION_TAG);
    handleNextEvent();
}

void QuestScene::onFinish() {
    if (finished_) return;
    // Set before the callback runs, so a second tap or a call from within the callback returns at
    // once.
    finished_ = true;
    // A pending advance would pay rewards after the quest ended.
    stopActionByTag(ADVANCE_ACTION_TAG);
    engine::RefPtr<QuestScene> keepAlive(this);
    removeTouchListener();
    // Moved into a local so that the callback runs free of the member, which is then cleared
    // explicitly because a moved-from std::function has no specified content.
    Function callback = std::move(finishCallback_);
    finishCallback_ = nullptr;
    if (callback) callback();
}

// Known names are matched first and return true even when the node has the wrong type; the member
// is then null and its users skip it. What remains is taken only if it is a menu button.
bool QuestScene::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == SPEECH_NODE_MEMBER) {
        speechNode_ = node;
        return true;
    }
    if (name == LEFT_SPEAKER_MEMBER || name == RIGHT_SPEAKER_MEMBER) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        WW_CHECK(sprite, "quest member \"%s\" is no sprite", name.c_str());
        (name == LEFT_SPEAKER_MEMBER ? leftSpeaker_ : rightSpeaker_) = sprite;
        return true;
    }
    if (name == SPEECH_BACKGROUND_MEMBER) {
        node->setLocalZOrder(-1);
        return true;
    }
    if (name == LEFT_NAME_PLATE_MEMBER || name == RIGHT_NAME_PLATE_MEMBER) {
        (name == LEFT_NAME_PLATE_MEMBER ? leftName_ : rightName_).plate = node;
        return true;
    }
    if (name == LEFT_NAME_MEMBER || name == RIGHT_NAME_MEMBER) {
        engine::Label* label = engine::Label::asLabel(node);
        WW_CHECK(label, "quest member \"%s\" is no text label", name.c_str());
        (name == LEFT_NAME_MEMBER ? leftName_ : rightName_).label = label;
        return true;
    }
    auto* button = dynamic_cast<MenuButton*>(node);
    if (!button) return false;
    // The member name doubles as the localization key of the button's title.
    button->setTitle(Localization::getInstance()->getString(name));
    button->setCallback([this] { onFinish(); });
    return true;
}

engine::LayoutSelectorResolver::Callback QuestScene::onResolveLayoutSelector(const std::string& name,
                                                                             engine::Node*) {
    if (name == PRE_SETUP_SELECTOR) return [this](engine::Node*) { setup(); };
    if (name == START_QUEST_SELECTOR) return [this](engine::Node*) { startQuest(); };
    return {};
}

// Checks only once the screen itself is loaded, not for the nodes inside it. A missing member is
// reported and the screen is kept.
void QuestScene::onLayoutNodeLoaded(engine::Node* node) {
    if (node != this) return;
    WW_CHECK(speechNode_, "the quest layout has no \"%s\"", SPEECH_NODE_MEMBER);
    WW_CHECK(leftSpeaker_, "the quest layout has no \"%s\"", LEFT_SPEAKER_MEMBER);
    WW_CHECK(rightSpeaker_, "the quest layout has no \"%s\"", RIGHT_SPEAKER_MEMBER);
}

}  // namespace ww
