/*
 * Fills a dialog that sells the removal of a level's lock and carries out the payment.
 * createFromLayout registers the node classes and builds the dialog, whose children arrive through
 * onAssignLayoutMember; setup then writes the cost and reward into those children, so it has to
 * run after the layout is read. The key button leads to unlockByKeys, which pays, and on success
 * to unlock, which notifies the owner, sends the analytics event and hides the dialog.
 */
#include "screens/LockDialog.h"

#include <algorithm>
#include <cmath>

#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/MoneyNode.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "bridges/AnalyticsService.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "progression/Cost.h"
#include "progression/InventoryItem.h"
#include "progression/Profile.h"
#include "progression/Reward.h"
#include "screens/CampaignScene.h"

namespace ww {

namespace {

std::string text(const std::string& key) {
    return Localization::getInstance()->getString(key);
}

}  // namespace

LockDialog* LockDialog::create() {
    return engine::makeAutoreleased<LockDialog>();
}

LockDialog* LockDialog::createFromLayout() {
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    library.registerClass<LockDialog>(LAYOUT_CLASS_NAME);
    library.registerClass<MenuButton>(MenuButton::LAYOUT_CLASS_NAME);
    library.registerClass<MoneyNode>(MoneyNode::LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* dialog = dynamic_cast<LockDialog*>(reader.read(LAYOUT));
    WW_CHECK(dialog, "\"%s\" gives no lock dialog", LAYOUT);
    return dialog;
}

void LockDialog::setup(Cost* cost, Reward* reward, const std::string& levelName) {
    cost_ = cost;
    levelName_ = levelName;
    if (costNode_ && cost) costNode_->setMoney(cost->getMoney(), false);
    InventoryItem* item = reward ? reward->getItem() : nullptr;
    if (icon_) {
        // A frame around the icon is shown and hidden with it. The content node is exempt, because
        // hiding it would hide everything else under it.
        if (icon_->getParent() && icon_->getParent() != getContentNode())
            icon_->getParent()->setVisible(item != nullptr);
        icon_->setVisible(item != nullptr);
    }
    if (itemName_) itemName_->setVisible(item != nullptr);
    if (chance_) chance_->setVisible(item != nullptr);
    if (!item) return;
    if (icon_) {
        // The image is set before the size is read, so that the scale below is worked out for this
        // item's icon.
        NodeExtension::spriteSetImage(icon_, item->getIcon());
        const engine::Node* frame = icon_->getParent();
        const engine::Size size = icon_->getContentSize();
        if (frame && size.width > 0 && size.height > 0) {
            const float room =
                std::min(frame->getContentSize().width, frame->getContentSize().height) - ICON_MARGIN;
            // Shrinks the icon to fit the frame's shorter side less the margin, but never enlarges
            // it. In a 100 x 80 frame the room is 80 - 24 = 56: a 112 x 70 icon gets 56 / 112 =
            // 0.5, while a 40 x 40 one stays at 1. A frame smaller than the margin gives 0, not a
            // negative scale.
            icon_->setScale(std::min(1.0f, std::max(0.0f, room) / std::max(size.width, size.height)));
        }
    }
    if (itemName_) itemName_->setString(text(item->getName() + "/Name"));
    // The cast drops the fraction, so a chance of 12.7 shows as 12%.
    if (chance_)
        chance_->setString(text("ChanceToFind") + " " +
                           std::to_string(static_cast<int>(reward->getChance())) + "%");
}

void LockDialog::unlockByKeys() {
    // paid_ keeps a further press from spending again, and without a cost from setup there is
    // nothing to pay.
    if (!isShown() || paid_ || !cost_) return;
    if (!cost_->hasEnoughMoney()) {
        CampaignScene::pushShop();  // the keys are sold on the shop's "Misc" page
        return;
    }
    Profile* profile = Profile::getInstance();
    // The lock is removed only if spend() succeeds, and both changes share one group so that a
    // save does not hold the payment without the removal.
    profile->saveTogether([&] {
        paid_ = cost_->spend();
        if (paid_) profile->removeLock(levelName_);
    });
    if (paid_) unlock();
}

void LockDialog::unlock() {
    // After a payment the lock has already been removed; this call covers unlock() being used
    // directly.
    Profile::getInstance()->removeLock(levelName_);
    // Keeps the dialog alive if the callback releases it, since levelName_ and hide() are still
    // needed afterwards.
    engine::RefPtr<LockDialog> self(this);
    if (unlockCallback_) unlockCallback_();
    AnalyticsService::getInstance().sendEvent(ANALYTICS_CATEGORY, ANALYTICS_ACTION, levelName_, 1);
    hide(true);
}

bool LockDialog::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == ICON_MEMBER) {
        icon_ = dynamic_cast<engine::Sprite*>(node);
        return true;
    }
    if (name == NAME_MEMBER || name == CHANCE_MEMBER) {
        (name == NAME_MEMBER ? itemName_ : chance_) = dynamic_cast<engine::Label*>(node);
        return true;
    }
    if (name == COST_MEMBER) {
        costNode_ = dynamic_cast<MoneyNode*>(node);
        return true;
    }
    const std::pair<const char*, const char*> titles[] = {{TITLE_ONE_MEMBER, "GoldMine"},
                                                          {TITLE_TWO_MEMBER, "YouNeedBoneKey"},
                                                          {LABEL_UNLOCK_MEMBER, "Unlock"}};
    // A title's name is claimed even when its node is no label; the node is then left as it is.
    for (const auto& [member, key] : titles) {
        if (name != member) continue;
        if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(text(key));
        return true;
    }
    if (name == BUTTON_KEY_MEMBER) {
        if (auto* button = dynamic_cast<MenuButton*>(node)) button->setCallback([this] { unlockByKeys(); });
        return true;
    }
    return ConfirmationDialog::onAssignLayoutMember(name, node);
}

}  // namespace ww
