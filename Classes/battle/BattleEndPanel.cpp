/*
 * Builds the end-of-battle card from labels, shapes and buttons, then waits for one choice. The
 * two factories feed a shared init, which takes the callbacks by position and adds the outcome's
 * own controls. A tap after a victory and a button press after a defeat both end in choose, which
 * lets one callback through in the panel's life. Positions are measured from the card's corners,
 * so the card stays centred whatever the visible size.
 */
#include "battle/BattleEndPanel.h"

#include <cmath>

#include "app/Localization.h"
#include "app/MenuButton.h"
#include "input/EventDispatcher.h"
#include "media/DrawNode.h"
#include "media/Label.h"
#include "media/LayerColor.h"
#include "media/Sprite.h"
#include "progression/InventoryItem.h"
#include "progression/Money.h"
#include "scene/Director.h"

namespace ww {

namespace {

constexpr float PANEL_WIDTH = 520;
constexpr float PANEL_HEIGHT = 400;

// Text is anchored at its middle, so position is the centre of the label. Gives null and adds
// nothing when the label can't be created.
engine::Label* addLabel(engine::Node* parent, const char* font, const std::string& text,
                        engine::Vec2 position, float scale, engine::Color3B color = {255, 255, 255}) {
    engine::Label* label = engine::Label::create(font, text, engine::TextHAlignment::Center);
    if (!label) return nullptr;
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(position);
    label->setScale(scale);
    label->setColor(color);
    parent->addChild(label);
    return label;
}

}  // namespace

// The continue callback travels as first; the empty second one is never read on the victory path.
BattleEndPanel* BattleEndPanel::createVictory(const RewardList& rewards, Callback onContinue) {
    return engine::makeAutoreleased<BattleEndPanel>(true, rewards, std::move(onContinue), Callback{});
}

// Order matters here: init gives first to the Replay button and second to the Map button.
BattleEndPanel* BattleEndPanel::createDefeat(const RewardList& rewards, Callback onReplay, Callback onMap) {
    return engine::makeAutoreleased<BattleEndPanel>(false, rewards, std::move(onReplay), std::move(onMap));
}

// Money is looked for before an item, and a reward with neither shows "?". The amount is rounded
// but the chance is cut off: 12.5 coins at 37.9 percent reads "13" and "(37%)".
std::string BattleEndPanel::describe(const Reward& reward) {
    std::string text;
    if (Money* money = reward.getMoney()) {
        text = std::to_string(static_cast<long>(std::lround(money->getAmount()))) + " " +
               money->getCurrencyName();
    } else if (InventoryItem* item = reward.getItem()) {
        text = item->getName();
    } else {
        text = "?";
    }
    return text + "  (" + std::to_string(static_cast<int>(reward.getChance())) + "%)";
}

// The meaning of first depends on victory: continue after a win, replay after a loss.
bool BattleEndPanel::init(bool victory, const RewardList& rewards, Callback first, Callback second) {
    victory_ = victory;
    const engine::Size size = engine::Director::getInstance().getVisibleSize();
    setContentSize(size);
    setLocalZOrder(Z_ORDER);
    addChild(engine::LayerColor::create({0, 0, 0, 150}, size.width, size.height));

    // The panel: an outlined card with a lighter band for the title.
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    // low is the bottom left corner and high the top right, with y growing upwards. Later offsets
    // subtract from high.y or add to low.y.
    const engine::Vec2 low = centre - engine::Vec2(PANEL_WIDTH / 2, PANEL_HEIGHT / 2);
    const engine::Vec2 high = centre + engine::Vec2(PANEL_WIDTH / 2, PANEL_HEIGHT / 2);
    engine::DrawNode* card = engine::DrawNode::create();
    const engine::Color4F edge(0.85f, 0.7f, 0.35f, 1);
    const engine::Color4F fill =
        victory ? engine::Color4F(0.16f, 0.24f, 0.18f, 0.95f) : engine::Color4F(0.28f, 0.12f, 0.12f, 0.95f);
    card->drawPolygon({low, {high.x, low.y}, high, {low.x, high.y}}, fill, 4, edge);
    card->drawSolidRect({low.x + 8, high.y - 78}, {high.x - 8, high.y - 8}, engine::Color4F(1, 1, 1, 0.08f));
    addChild(card);

    Localization* texts = Localization::getInstance();
    addLabel(this, TITLE_FONT, texts->getString(victory ? VICTORY_TEXT_KEY : DEFEAT_TEXT_KEY),
             {centre.x, high.y - 44}, 1.0f,
             victory ? engine::Color3B{255, 214, 90} : engine::Color3B{255, 120, 100});
    addLabel(this, TEXT_FONT, texts->getString(REWARDS_TEXT_KEY), {centre.x, high.y - 110}, 0.9f,
             {220, 200, 150});
    // Lines are centred 150, 184, 218 and so on below the card's top edge. A fifth line sits at
    // 286, above the defeat buttons, whose upper edge is 318 below the top (400 - 50 - 32).
    float y = high.y - 150;
    for (const auto& reward : rewards) {
        // Null entries take up no row, so a list holding nothing else counts as empty below.
        if (!reward) continue;
        rewardLines_.push_back(describe(*reward));
        addLabel(this, TEXT_FONT, rewardLines_.back(), {centre.x, y}, 0.8f);
        y -= 34;
    }
    // y has not moved in this case, so the notice stands where the first reward would. It is not
    // stored, and getRewardLines stays empty.
    if (rewardLines_.empty())
        addLabel(this, TEXT_FONT, texts->getString(NO_REWARDS_TEXT_KEY), {centre.x, y}, 0.8f);

    if (victory) {
        continue_ = std::move(first);
        addLabel(this, TEXT_FONT, texts->getString(CONTINUE_TEXT_KEY), {centre.x, low.y + 40}, 0.8f,
                 {200, 200, 200});
    } else {
        replay_ =
            makeButton(texts->getString(REPLAY_TEXT_KEY), {centre.x - 120, low.y + 50}, std::move(first));
        map_ = makeButton(texts->getString(MAP_TEXT_KEY), {centre.x + 120, low.y + 50}, std::move(second));
    }

    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Claims a touch wherever it lands, without a hit test. After a defeat that is all the
    // listener does, since the end of the touch acts only on a victory.
    touches->onTouchBegan = [](engine::Touch*, engine::Event&) { return true; };
    touches->onTouchEnded = [this](engine::Touch*, engine::Event&) {
        if (victory_) choose(continue_);
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

// The flag is set before the call, so a second tap, or a callback that comes back here, does
// nothing. The callback may remove the panel: keepAlive holds this object until the method
// returns, and the local copy keeps the function itself alive if its button is destroyed
// meanwhile. An empty callback still uses up the choice.
void BattleEndPanel::choose(const Callback& callback) {
    if (chosen_) return;
    chosen_ = true;
    engine::RefPtr<BattleEndPanel> keepAlive(this);
    Callback call = callback;
    if (call) call();
}

// Assembles in code the parts a MenuButton takes as layout members, handing each over under its
// member name. The content node is as large as the button and centred in it at (100, 32), half of
// 200 by 64.
MenuButton* BattleEndPanel::makeButton(const std::string& title, const engine::Vec2& position,
                                       Callback callback) {
    MenuButton* button = MenuButton::create();
    button->setContentSize({200, 64});
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(position);
    engine::Node* content = engine::Node::create();
    content->setContentSize({200, 64});
    content->setAnchorPoint({0.5f, 0.5f});
    content->setPosition({100, 32});
    button->addChild(content);
    button->onAssignLayoutMember(MenuButton::CONTENT_MEMBER, content);
    // The background is optional: without the sprite frame the button keeps just its title.
    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(BUTTON_FRAME)) {
        background->setPosition({100, 32});
        content->addChild(background);
        button->onAssignLayoutMember(MenuButton::BACKGROUND_MEMBER, background);
    }
    if (engine::Label* label = addLabel(content, TITLE_FONT, title, {100, 33}, 0.8f))
        button->onAssignLayoutMember(MenuButton::TITLE_MEMBER, label);
    button->setTitle(title);
    // Going through choose makes both buttons share one flag, so pressing Replay also shuts off
    // Map.
    button->setCallback([this, callback = std::move(callback)] { choose(callback); });
    addChild(button, 1);
    return button;
}

}  // namespace ww
