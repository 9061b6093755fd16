/*
 * Fills a reward tile from a Reward and keeps its icon and chance text centred as a pair. The
 * layout loader hands over the two child nodes through onAssignLayoutMember, and setReward then
 * updates whichever of them is present. The row is laid out last, because its positions depend on
 * the new image, scale and text.
 */
#include "app/RewardNode.h"

#include <cmath>

#include "app/NodeExtension.h"
#include "base/Log.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "progression/Profile.h"
#include "progression/Reward.h"

namespace ww {

RewardNode* RewardNode::create() {
    return engine::makeAutoreleased<RewardNode>();
}

void RewardNode::setReward(const Reward* reward) {
    if (!reward) {
        if (icon_) icon_->setVisible(false);
        if (chance_) chance_->setString("");
        return;
    }
    if (icon_) {
        icon_->setVisible(true);
        if (reward->getKind() == Reward::ITEM && reward->getItem()) {
            NodeExtension::spriteSetImage(icon_, reward->getItem()->getIcon());
        } else if (reward->getKind() == Reward::MONEY && reward->getMoney()) {
            const std::string& currency = reward->getMoney()->getCurrencyName();
            // Keys use a frame name, other currencies a file named after them: "gold" would give
            // "LayoutImages/Common/gold.png".
            NodeExtension::spriteSetImage(icon_, currency == Profile::CURRENCY_KEYS
                                                     ? std::string(KEYS_FRAME)
                                                     : CURRENCY_ICON_FOLDER + currency + ".png");
        }
        // The content size ignores the node's own scale, so a scale left from an earlier reward
        // does not distort the result. A height of 80 in a tile of 60 gives 0.75; a height of 40
        // stays at 1.
        const float height = icon_->getContentSize().height;
        const float room = getContentSize().height;
        icon_->setScale(height > room && height > 0 ? room / height : 1.0f);
    }
    if (chance_) {
        const float chance = reward->getChance();
        // Converting NaN or infinity to an integer is undefined, so they show as 0. The fraction
        // is cut, not rounded: 12.9 shows "12%".
        const long whole = std::isfinite(chance) ? static_cast<long>(std::trunc(chance)) : 0;
        chance_->setString(std::to_string(whole) + "%");
    }
    layoutRow();
}

void RewardNode::layoutRow() {
    if (!icon_ || !chance_) return;
    // Bounding boxes include the icon's scale. In a tile 100 wide, an icon of 30 and a label of 27
    // total 60 with the gap, so the icon is placed at 20.
    const float total =
        icon_->getBoundingBox().size.width + chance_->getBoundingBox().size.width + ICON_LABEL_GAP;
    icon_->setPositionX((getContentSize().width - total) / 2);
    chance_->setPositionX(icon_->getBoundingBox().getMaxX() + ICON_LABEL_GAP);
}

bool RewardNode::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == ICON_MEMBER) {
        // A node of another class leaves the pointer null, and setReward and layoutRow then skip
        // the icon.
        icon_ = dynamic_cast<engine::Sprite*>(node);
        WW_CHECK(icon_, "\"ItemIcon\" of a reward tile must be a sprite");
    } else if (name == CHANCE_MEMBER) {
        chance_ = engine::Label::asLabel(node);
        WW_CHECK(chance_, "\"ChanceLabel\" of a reward tile must be a text label");
    } else {
        return false;
    }
    return true;
}

}  // namespace ww
