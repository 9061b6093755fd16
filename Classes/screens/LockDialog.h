#pragma once

#include <functional>
#include <string>

#include "base/Ref.h"
#include "screens/ConfirmationDialog.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace ww {

class Cost;
class MoneyNode;
class Reward;

// Offers to remove a level's lock for its cost (LAYOUT): the price, the level's first item reward
// with its chance, and "ButtonKey". With enough money the price and the lock's removal are saved
// in one group, the unlock callback runs and the dialog hides; without, the shop opens on its keys
// page and nothing is spent. One payment per showing: the button does nothing once the dialog hides.
class LockDialog : public ConfirmationDialog {
public:
    using UnlockCallback = std::function<void()>;
    static constexpr const char* LAYOUT = "Map/LockDialog";
    static constexpr const char* LAYOUT_CLASS_NAME = "LockDialog";
    static constexpr const char* ICON_MEMBER = "InventoryIcon";
    static constexpr const char* NAME_MEMBER = "InventoryName";
    static constexpr const char* CHANCE_MEMBER = "InventoryChance";
    static constexpr const char* COST_MEMBER = "CostBone";
    static constexpr const char* TITLE_ONE_MEMBER = "TitleOne";
    static constexpr const char* TITLE_TWO_MEMBER = "TitleTwo";
    static constexpr const char* LABEL_UNLOCK_MEMBER = "LabelUnlock";
    static constexpr const char* BUTTON_KEY_MEMBER = "ButtonKey";
    static constexpr const char* ANALYTICS_CATEGORY = "Map";
    static constexpr const char* ANALYTICS_ACTION = "RemoveLock";
    static constexpr float ICON_MARGIN = 24;

    static LockDialog* create();
    // Registers the class and reads the layout; nullptr (reported) when it gives no dialog.
    static LockDialog* createFromLayout();

    // The price, the reward shown (none hides the item) and the level whose lock goes.
    void setup(Cost* cost, Reward* reward, const std::string& levelName);
    void setUnlockCallback(UnlockCallback callback) { unlockCallback_ = std::move(callback); }
    const Cost* getCost() const { return cost_.get(); }

    void unlockByKeys();
    void unlock();

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

private:
    engine::RefPtr<Cost> cost_;
    std::string levelName_;
    UnlockCallback unlockCallback_;
    bool paid_ = false;
    engine::Sprite* icon_ = nullptr;  // children of the layout
    engine::Label* itemName_ = nullptr;
    engine::Label* chance_ = nullptr;
    MoneyNode* costNode_ = nullptr;
};

}  // namespace ww
