#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Variant.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace ww {

class RunesDialog;
class WallPart;

// The wall the hero defends (layout "Wall"): three parts stacked from the bottom, part i covering
// battlefield lines 2i and 2i + 1, each with its own health, static body, heal button and looks,
// and the repair dialog their heal buttons open.
//
// Parts and heal buttons are kept sorted by height, lowest first, whatever order the layout lists
// them in; part i uses button i. Call order: createWallFromLayout, then connectWithHero once the
// hero exists; hideHealDialog at the end of a battle.
class Wall : public engine::Node,
             public engine::LayoutMemberAssigner,
             public engine::LayoutSelectorResolver,
             public engine::LayoutNodeLoadedListener {
public:
    static constexpr const char* LAYOUT = "Wall";
    static constexpr const char* LAYOUT_CLASS_NAME = "Wall";
    static constexpr const char* TAG = "Wall";
    static constexpr const char* PART_MEMBER = "Holder";
    static constexpr const char* HEAL_BUTTON_MEMBER = "HealButton";
    static constexpr const char* HEAL_SELECTOR = "heal";
    static constexpr const char* PART_SHAPE = "WallPart";
    static constexpr const char* HIT_SPLATTER_PREFAB = "Custom Prefabs/Flashlight.plist";
    static constexpr int LOWER_HALF_GROUP = 1;
    static constexpr int UPPER_HALF_GROUP = 2;
    static constexpr int RUNES_BASE = 4;
    static constexpr float RUNES_SPREAD = 2.99f;

    // The wall with its parts made ready, or null when the layout's root is not a wall.
    static Wall* createWallFromLayout();
    static Wall* create();

    // Wires every part to the hero: the hero takes what a part cannot, the parts fight for the
    // hero's team on their own lines, and `wallDictionary` ({component: {attribute: value}})
    // overrides the parts' attributes. A hero without "Health" or "Team" is reported.
    void connectWithHero(engine::Node* hero, const engine::VariantMap& wallDictionary);
    // The part covering a line: index line / 2 (truncated), kept within the parts; null without parts.
    WallPart* getPartAtLine(int line) const;
    std::vector<engine::RefPtr<WallPart>> getWallParts() const { return parts_; }
    const std::vector<engine::RefPtr<engine::Node>>& getHealButtons() const { return healButtons_; }
    RunesDialog* getHealDialog() const { return healDialog_.get(); }

    // Opens the repair dialog for the part; ignored while the dialog is shown or still hiding.
    void healWallPart(WallPart* part);
    // A heal button's action: repairs the part of the same index.
    void healWallPartForButton(engine::Node* sender);
    // Hides a shown repair dialog without repairing.
    void hideHealDialog();
    // Told each time the repair dialog goes away without a repair (Back, a tap outside, the end
    // of the battle). Runs after the dialog has left the scene; it may open the dialog again.
    void setRepairCancelledCallback(std::function<void()> callback) {
        repairCancelled_ = std::move(callback);
    }
    // A finished battle takes no more repairs (its heal buttons stay where they are).
    void setRepairsEnabled(bool enabled) { repairsEnabled_ = enabled; }
    bool areRepairsEnabled() const { return repairsEnabled_; }

    static void sortWallParts(std::vector<engine::RefPtr<engine::Node>>& nodes);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    Callback onResolveLayoutSelector(const std::string& name, engine::Node* sender) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    void setupParts();

    std::vector<engine::RefPtr<engine::Node>> healButtons_;
    std::vector<engine::RefPtr<WallPart>> parts_;
    engine::RefPtr<RunesDialog> healDialog_;
    std::function<void()> repairCancelled_;
    bool repairsEnabled_ = true;
};

}  // namespace ww
