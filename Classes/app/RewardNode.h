#pragma once

#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace ww {

class Reward;

// A reward tile: the reward's icon ("ItemIcon") and its chance as a whole percentage
// ("ChanceLabel"), centred together across the tile with ICON_LABEL_GAP between them. An icon
// taller than the tile is scaled down to its height.
class RewardNode : public engine::Node, public engine::LayoutMemberAssigner {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "RewardNode";
    static constexpr const char* ICON_MEMBER = "ItemIcon";
    static constexpr const char* CHANCE_MEMBER = "ChanceLabel";
    static constexpr const char* KEYS_FRAME = "MoneyPack/key";
    static constexpr const char* CURRENCY_ICON_FOLDER = "LayoutImages/Common/";
    static constexpr float ICON_LABEL_GAP = 3;

    static RewardNode* create();

    // nullptr: no icon and no text.
    void setReward(const Reward* reward);
    // Centres the icon and the label across the tile (setReward does it after each change).
    void layoutRow();

    engine::Sprite* getIcon() const { return icon_; }
    engine::Label* getChanceLabel() const { return chance_; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

private:
    engine::Sprite* icon_ = nullptr;  // in this node's subtree
    engine::Label* chance_ = nullptr;
};

}  // namespace ww
