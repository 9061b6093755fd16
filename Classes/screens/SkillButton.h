#pragma once

#include <functional>
#include <string>

#include "base/Ref.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace ww {

class Skill;

// One skill of a skill tree (layout class "SkillButton"): the skill's icon ("Icon") on a
// "Background" inside a "Border", a level badge ("Badge" holding the text label "Level": hidden
// at level 0, "max" at the highest level) and a selection frame ("Selection"). White when the
// next level can be had, gray otherwise. A button tagged WALL_TAG is one of the wall's skills.
//
// A tap runs the callback with the button. moveLooksInto() lifts background, border and icon
// into the tree (orders 0, 1, 2) and puts the button above them (order 3), so the dependency
// lines (order -1) lie beneath all of it; the button still drives them.
class SkillButton : public engine::Node,
                    public engine::LayoutMemberAssigner,
                    public engine::LayoutNodeLoadedListener {
public:
    using Callback = std::function<void(SkillButton*)>;

    static constexpr const char* LAYOUT_CLASS_NAME = "SkillButton";
    static constexpr const char* ICON_MEMBER = "Icon";
    static constexpr const char* BACKGROUND_MEMBER = "Background";
    static constexpr const char* BORDER_MEMBER = "Border";
    static constexpr const char* BADGE_MEMBER = "Badge";
    static constexpr const char* LEVEL_MEMBER = "Level";
    static constexpr const char* SELECTION_MEMBER = "Selection";
    static constexpr const char* MAX_TEXT_KEY = "max";
    static constexpr int WALL_TAG = 100;
    static constexpr float SELECTION_SCALE = 1.18f;
    static constexpr float SELECTION_SECONDS = 0.45f;
    inline static const engine::Color3B SELECTED_COLOR{255, 230, 60};
    inline static const engine::Color3B UNAVAILABLE_COLOR{110, 110, 110};

    static SkillButton* create();

    void setSkill(Skill* skill);
    Skill* getSkill() const { return skill_.get(); }
    bool isWallSkill() const { return getTag() == WALL_TAG; }
    void setAvailable(bool available);
    bool isAvailable() const { return available_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    void moveLooksInto(engine::Node* tree);

    engine::Sprite* getIcon() const { return icon_; }
    engine::Node* getBadge() const { return badge_; }
    engine::Label* getLevelLabel() const { return level_; }
    engine::Node* getSelectionFrame() const { return selection_; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    void updateLooks();

    engine::RefPtr<Skill> skill_;
    Callback callback_;
    bool available_ = true;
    bool selected_ = false;
    engine::Sprite* icon_ = nullptr;  // children of the layout (later of the tree)
    engine::Node* background_ = nullptr;
    engine::Node* border_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Label* level_ = nullptr;
    engine::Node* selection_ = nullptr;
};

}  // namespace ww
