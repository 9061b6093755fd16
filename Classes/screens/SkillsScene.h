#pragma once

#include <string>
#include <vector>

#include "app/EventSubscription.h"
#include "base/Ref.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

namespace ww {

class DescriptionPad;
class HeroSelector;
class MenuButton;
class Skill;
class SkillButton;
class SkillsComponent;

// The skills screen (layout LAYOUT): the chosen hero's skill tree ("Skills Tree/<hero>", read with
// this screen as owner: its skill buttons are members named after their skills, the wall's tagged
// SkillButton::WALL_TAG), lines from each skill to the skills its next level needs, a pad with
// the selected skill and "Upgrade", and the quick-access pane where an active skill's spell is
// put in one of the hero's three "FastAccess" places.
//
// The hero and wall shown are detached nodes built from the profile; an upgrade is the skills'
// grouped move (SkillUpgrade: price, hero and wall in one save), the quick-access list is saved
// with the hero. While on screen it follows the currency: availability and the pad's action are
// re-evaluated on every change, and a skill at its highest level is never offered.
class SkillsScene : public engine::Node,
                    public engine::LayoutMemberAssigner,
                    public engine::LayoutNodeLoadedListener {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "SkillsScene";
    static constexpr const char* LAYOUT = "SkillsScene";
    static constexpr const char* TREE_FOLDER = "Skills Tree/";
    static constexpr const char* SCREEN_NAME = "Skills";
    static constexpr const char* SKILLS_NODE_MEMBER = "SkillsNode";
    static constexpr const char* PANE_MEMBER = "FastAccessPane";
    static constexpr const char* SELECTOR_MEMBER = "HeroSelector";
    static constexpr const char* PAD_MEMBER = "DescriptionPad";
    static constexpr const char* BACK_MEMBER = "BackButton";
    static constexpr const char* USE_MEMBER = "SetActiveButton";
    static constexpr const char* PLACE_MEMBER = "FastAccessButton";
    static constexpr const char* PLACE_ICON_MEMBER = "IconSpell";
    static constexpr const char* SELECT_POSITION_MEMBER = "SelectPosition";
    static constexpr const char* INVENTORY_MEMBER = "InventoryButton";
    static constexpr const char* FAST_ACCESS_KEY = "FastAccess";
    static constexpr const char* CONNECTOR_IMAGE = "LayoutImages/Spells Scene/connector.png";
    static constexpr const char* ARROW = " \xE2\x86\x92 ";  // " → "
    static constexpr int PLACES = 3;
    static constexpr int PANE_ORDER = 101;
    static constexpr int CATCHER_ORDER = 100;
    static constexpr float PANE_SHOW_SECONDS = 0.4f;
    static constexpr float PANE_HIDE_SECONDS = 0.25f;

    static engine::Scene* createSceneFromLayout();
    static SkillsScene* createFromLayout();
    static SkillsScene* create();
    bool init() override;

    void back();
    void openInventoryScene();
    void didSelectHero(const std::string& hero);
    void setupSkillButton(SkillButton* button, const std::string& name);
    void setupSkillAvailability(SkillButton* button);
    void updateSkillsAvailability();
    void buildDependenciesTree();
    void selectSkill(SkillButton* button);
    bool canUpgradeToSkill(const Skill* skill) const;
    // Buys the selected skill's next level; false when nothing was bought.
    bool upgrade();
    SkillsComponent* getSkillsComponent(const SkillButton* button) const;
    engine::Node* getTargetForSpellButton(const SkillButton* button) const;
    void showActiveSpellsPane();
    void hideActiveSpellsPane();
    void refreshActiveSpellsPane();
    void makeCurrentSkillActive(int place);
    void onCurrencyCountChanged();

    const std::string& getHero() const { return hero_; }
    engine::Node* getHeroNode() const { return heroNode_.get(); }
    engine::Node* getWallNode() const { return wallNode_.get(); }
    engine::Node* getTree() const { return tree_; }
    engine::Node* getLinesNode() const { return lines_; }
    SkillButton* getSkillButton(const std::string& name) const;
    const std::vector<SkillButton*>& getSkillButtons() const { return buttons_; }
    SkillButton* getSelectedButton() const { return selected_; }
    DescriptionPad* getDescriptionPad() const { return pad_; }
    engine::Node* getFastAccessPane() const { return pane_; }
    engine::Sprite* getPlaceIcon(int place) const;
    std::vector<std::string> getFastAccess() const;

    void onEnter() override;
    void onExit() override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    void addDependency(SkillButton* button, SkillButton* required, engine::Node* lines);
    void save();

    std::string hero_;
    engine::RefPtr<engine::Node> heroNode_;
    engine::RefPtr<engine::Node> wallNode_;
    engine::Node* skillsNode_ = nullptr;  // all in this node's subtree
    engine::Node* tree_ = nullptr;
    engine::Node* lines_ = nullptr;
    engine::Node* pane_ = nullptr;
    engine::Node* catcher_ = nullptr;
    HeroSelector* selector_ = nullptr;
    DescriptionPad* pad_ = nullptr;
    MenuButton* useButton_ = nullptr;
    std::vector<engine::Sprite*> placeIcons_;
    std::vector<engine::Node*> placeButtons_;
    std::vector<SkillButton*> buttons_;  // of the current tree
    SkillButton* selected_ = nullptr;
    bool readingTree_ = false;
    EventSubscription currencySubscription_;
};

}  // namespace ww
