/*
 * Shows one hero's skill tree and lets the player buy levels and put spells on fast access places.
 * Picking a hero rebuilds the hero and wall entities from the profile, then reads that hero's tree
 * with this screen as layout owner, so each button reaches onAssignLayoutMember() and takes its
 * level from those entities. A tap goes through selectSkill(), which fills the pad; the pad's
 * action runs upgrade(), and both a purchase and a currency change come back through selectSkill()
 * to refresh what is shown. Changes to the places are made on the hero entity, then written by
 * save().
 */
#include "screens/SkillsScene.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/Collections.h"
#include "app/DescriptionPad.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/MoneyNode.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "combat/CastingComponent.h"
#include "combat/Spell.h"
#include "combat/SpellButtonLoader.h"
#include "entity/ComponentsLoader.h"
#include "entity/InfoComponent.h"
#include "entity/Prefab.h"
#include "entity/ScreenTrackerComponent.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "progression/Cost.h"
#include "progression/EnergyBar.h"
#include "progression/Profile.h"
#include "progression/Requirement.h"
#include "progression/Skill.h"
#include "progression/SkillRequirement.h"
#include "progression/SkillUpgrade.h"
#include "progression/SkillsComponent.h"
#include "scene/Director.h"
#include "screens/HeroSelector.h"
#include "screens/InventoryScene.h"
#include "screens/SkillButton.h"

namespace ww {

namespace {

std::string text(const std::string& key) {
    return Localization::getInstance()->getString(key);
}

// Turns a saved hero or wall into an entity that serves as data: the renderer is emptied and just
// the skill, info and casting components stay, as far as their loaders are registered. Gives
// nullptr when the dictionary makes no prefab, so callers must cope with a missing entity.
engine::Node* buildFromProfile(const engine::VariantMap& dictionary) {
    engine::RefPtr<Prefab> prefab(Prefab::create(dictionary));
    if (!prefab) return nullptr;
    std::vector<std::string> known;
    for (const char* name : {"Skills", "Info", "Casting"})
        if (ComponentsLoader::getInstance().hasComponentLoader(name)) known.push_back(name);
    prefab->removeAllComponentsExcept(known);
    prefab->setEmptyRenderer();
    return prefab->instantiate();
}

// "Fire/Bolt" gives "Bolt"; a name without a slash comes back whole.
std::string shortName(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Rounds to the nearest whole second, halves away from zero: 2.5 gives "3".
std::string seconds(float value) {
    return std::to_string(static_cast<long>(std::lround(value)));
}

// A skill level's requirement on another skill: that skill's name.
const SkillRequirement* asSkillRequirement(const Requirement* requirement) {
    return dynamic_cast<const SkillRequirement*>(requirement);
}

}  // namespace

SkillsScene* SkillsScene::create() {
    return engine::makeAutoreleased<SkillsScene>();
}

bool SkillsScene::init() {
    addComponent(ScreenTrackerComponent::create(SCREEN_NAME));
    return true;
}

// The classes are registered before the read, because the reader creates nodes by these class
// names.
SkillsScene* SkillsScene::createFromLayout() {
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    library.registerClass<SkillsScene>(LAYOUT_CLASS_NAME);
    library.registerClass<SkillButton>(SkillButton::LAYOUT_CLASS_NAME);
    library.registerClass<HeroSelector>(HeroSelector::LAYOUT_CLASS_NAME);
    library.registerClass<EnergyBar>(EnergyBar::LAYOUT_CLASS_NAME);
    library.registerClass<MenuButton>(MenuButton::LAYOUT_CLASS_NAME);
    library.registerClass<DescriptionPad>(DescriptionPad::LAYOUT_CLASS_NAME);
    library.registerClass<MoneyNode>(MoneyNode::LAYOUT_CLASS_NAME);
    SpellButtonLoader::registerIn(library);
    NodeExtension::loadSpriteSheetsOnce({"Images/Skills.plist", "Images/Combat.plist"});
    engine::LayoutReader reader;
    auto* screen = dynamic_cast<SkillsScene*>(reader.read(LAYOUT));
    WW_CHECK(screen, "\"%s\" gives no skills screen", LAYOUT);
    return screen;
}

engine::Scene* SkillsScene::createSceneFromLayout() {
    return NodeExtension::wrapInScene(createFromLayout());
}

void SkillsScene::onEnter() {
    Node::onEnter();
    currencySubscription_ =
        listenEvent(GameEvents::CURRENCY_COUNT_CHANGED, [this](Profile*) { onCurrencyCountChanged(); });
}

void SkillsScene::onExit() {
    // Swapping in an empty subscription ends the one taken in onEnter(), so the callback, which
    // holds a bare this, is tied to the time on stage.
    currencySubscription_ = EventSubscription();
    Node::onExit();
}

void SkillsScene::back() {
    engine::Director& director = engine::Director::getInstance();
    // Pops only while this screen's own scene is running; a second tap after the scene has changed
    // would otherwise pop someone else's scene.
    if (getScene() && getScene() == director.getRunningScene()) director.popScene();
}

void SkillsScene::openInventoryScene() {
    // The inventory takes this scene's place on the stack instead of covering it, and if its
    // layout gives no scene the player stays here.
    if (engine::Scene* inventory = InventoryScene::createSceneFromLayout())
        engine::Director::getInstance().replaceScene(inventory);
}

// Switches the whole screen to another hero. The order matters: pointers into the old tree are
// cleared along with it, and both entities are built before the new tree is read, because
// setupSkillButton() looks up levels in them while the reader is still running.
void SkillsScene::didSelectHero(const std::string& hero) {
    if (tree_) tree_->removeFromParent();
    tree_ = nullptr;
    lines_ = nullptr;
    buttons_.clear();
    selected_ = nullptr;
    hero_ = hero;
    Profile* profile = Profile::getInstance();
    heroNode_ = buildFromProfile(profile->getHero(hero));
    wallNode_ = buildFromProfile(profile->getWall(hero));
    // Without a holder for the tree the entities are still replaced, but no buttons are read.
    if (!skillsNode_) return;
    // The tree's skill buttons are members of this screen.
    readingTree_ = true;
    engine::LayoutReader reader;
    engine::Node* tree = reader.read(TREE_FOLDER + hero, engine::LayoutOwner(this));
    readingTree_ = false;
    if (!WW_CHECK(tree, "no skill tree for %s", hero.c_str())) return;
    tree_ = tree;
    // Has to wait until the read is over, since a button's parts and its place in the tree are
    // settled only then.
    for (SkillButton* button : buttons_) button->moveLooksInto(tree_);
    buildDependenciesTree();
    tree_->setAnchorPoint({0.5f, 0.5f});
    const engine::Size room = skillsNode_->getContentSize();
    tree_->setPosition({0.505f * room.width, 0.495f * room.height});
    skillsNode_->addChild(tree_);
    // Clears the pad and hides the use button, which may still describe a skill of the previous
    // hero.
    selectSkill(nullptr);
}

SkillsComponent* SkillsScene::getSkillsComponent(const SkillButton* button) const {
    engine::Node* owner = getTargetForSpellButton(button);
    return owner ? findComponent<SkillsComponent>(owner) : nullptr;
}

// Wall skills are held by the wall entity and the others by the hero entity; the result is null
// when that entity could not be built.
engine::Node* SkillsScene::getTargetForSpellButton(const SkillButton* button) const {
    if (!button) return nullptr;
    return button->isWallSkill() ? wallNode_.get() : heroNode_.get();
}

void SkillsScene::setupSkillButton(SkillButton* button, const std::string& name) {
    engine::RefPtr<Skill> skill;
    if (SkillsComponent* skills = getSkillsComponent(button)) skill = skills->getSkill(name);
    // A skill the entity does not hold yet is shown at level 0, so it can still be selected and
    // bought.
    if (!skill) skill = Skill::create(name, 0);
    if (!skill) return;
    button->setSkill(skill.get());
    button->setCallback([this](SkillButton* tapped) { selectSkill(tapped); });
    setupSkillAvailability(button);
}

// Decides whether the button is white or gray. A skill at its highest level counts as available,
// since nothing is left to buy; otherwise a temporary copy one level higher is tested and the
// button's own skill stays untouched.
void SkillsScene::setupSkillAvailability(SkillButton* button) {
    Skill* skill = button ? button->getSkill() : nullptr;
    if (!skill) return;
    if (skill->isMaxLevel()) {
        button->setAvailable(true);
        return;
    }
    engine::RefPtr<Skill> next(skill->copyWithLevel(skill->getLevel() + 1));
    button->setAvailable(next && !next->isUnavailable() && canUpgradeToSkill(next.get()));
}

void SkillsScene::updateSkillsAvailability() {
    for (SkillButton* button : buttons_) setupSkillAvailability(button);
}

// Expects the skill at the level to be bought, not the current one. A requirement is met if either
// the hero or the wall satisfies it, so one may be met by the hero and the next by the wall. A
// skill without a cost passes the money test.
bool SkillsScene::canUpgradeToSkill(const Skill* skill) const {
    if (!skill) return false;
    for (const auto& requirement : skill->getRequirements())
        if (!requirement->isSatisfiedForTarget(heroNode_.get()) &&
            !requirement->isSatisfiedForTarget(wallNode_.get()))
            return false;
    const Cost* cost = skill->getCost();
    return !cost || cost->hasEnoughMoney();
}

void SkillsScene::buildDependenciesTree() {
    if (!tree_) return;
    lines_ = engine::Node::create();
    lines_->setContentSize(tree_->getContentSize());
    // Order -1 puts the lines beneath the tree's other children, so line ends may run under a
    // button unseen.
    tree_->addChild(lines_, -1);
    // Keyed by short name, because a requirement may name its skill with a folder path; the lookup
    // below shortens that name the same way.
    std::map<std::string, SkillButton*> byName;
    for (SkillButton* button : buttons_)
        if (button->getSkill()) byName[button->getSkill()->getShortName()] = button;
    for (SkillButton* button : buttons_) {
        Skill* skill = button->getSkill();
        // Lines show what the next level needs, so a skill at its highest level has none.
        if (!skill || skill->isMaxLevel()) continue;
        engine::RefPtr<Skill> next(skill->copyWithLevel(skill->getLevel() + 1));
        for (const auto& requirement : next->getRequirements()) {
            const SkillRequirement* needs = asSkillRequirement(requirement.get());
            if (!needs) continue;
            auto found = byName.find(shortName(needs->getSkill()));
            if (!WW_CHECK(found != byName.end(), "skill %s needs %s, which has no button in the tree",
                          skill->getName().c_str(), needs->getSkill().c_str()))
                continue;
            addDependency(button, found->second, lines_);
        }
    }
}

// Draws a line from the edge of one button to the facing edge of the button it requires. Boxes
// with a horizontal gap are joined by their sides, others by top and bottom.
void SkillsScene::addDependency(SkillButton* button, SkillButton* required, engine::Node* lines) {
    const engine::Rect a = button->getBoundingBox();
    const engine::Rect b = required->getBoundingBox();
    engine::Vec2 start, end;
    // The comparison is strict: boxes that just touch in x count as overlapping and are joined
    // vertically.
    const bool apartHorizontally = a.getMaxX() < b.getMinX() || b.getMaxX() < a.getMinX();
    if (apartHorizontally) {
        const bool bRight = b.getMinX() > a.getMaxX();
        start.x = bRight ? a.getMaxX() : a.getMinX();
        end.x = bRight ? b.getMinX() : b.getMaxX();
        // When the buttons lie at different heights, both ends move a quarter of a height towards
        // each other. With a at x 0..100, y 200..300 and b at x 200..300, y 0..100, the line runs
        // from (100, 225) to (200, 75).
        if (a.getMinY() > b.getMidY()) {
            end.y = b.getMidY() + b.size.height / 4;
            start.y = a.getMidY() - a.size.height / 4;
        } else if (a.getMaxY() < b.getMidY()) {
            end.y = b.getMidY() - b.size.height / 4;
            start.y = a.getMidY() + a.size.height / 4;
        } else {
            start.y = a.getMidY();
            end.y = b.getMidY();
        }
    } else {
        const bool bAbove = b.getMinY() > a.getMaxY();
        start.y = bAbove ? a.getMaxY() : a.getMinY();
        end.y = bAbove ? b.getMinY() : b.getMaxY();
        // The same rule with the axes exchanged: the ends shift sideways by a quarter of the
        // width, or stay centred when b's middle lies within a's width.
        if (a.getMinX() > b.getMidX()) {
            end.x = b.getMidX() + b.size.width / 4;
            start.x = a.getMidX() - a.size.width / 4;
        } else if (a.getMaxX() < b.getMidX()) {
            end.x = b.getMidX() - b.size.width / 4;
            start.x = a.getMidX() + a.size.width / 4;
        } else {
            start.x = a.getMidX();
            end.x = b.getMidX();
        }
    }
    engine::Sprite* line = engine::Sprite::create(CONNECTOR_IMAGE);
    if (!line) return;
    // Anchored at the middle of its left edge, the sprite turns and stretches from the point it is
    // placed at.
    line->setAnchorPoint({0, 0.5f});
    const engine::Vec2 along = end - start;
    const float distance = std::sqrt(along.x * along.x + along.y * along.y);
    // atan2 gives counter-clockwise radians; 57.29578 is 180/pi, and the minus sign is there
    // because node rotation runs clockwise.
    line->setRotation(-std::atan2(along.y, along.x) * 57.29578f);
    const float length = line->getContentSize().width;
    // The image is stretched but never shrunk: a gap of 150 with an image 100 long gives scale
    // 1.5. For a gap of 60 the image keeps its size and starts 40 before the start point, where
    // the button covers the surplus. A zero distance skips the division.
    if (distance > length && length > 0) {
        line->setScaleX(distance / length);
        line->setPosition(start);
    } else if (distance > 0) {
        // The far end touches the end point.
        line->setPosition(end - along * (length / distance));
    } else {
        line->setPosition(start);
    }
    lines->addChild(line);
}

// Serves as both selection and refresh: calling it again with the selected button recomputes the
// pad and replays the frame's bounce. Null, or a button without a skill, empties the pad.
void SkillsScene::selectSkill(SkillButton* button) {
    if (selected_) selected_->setSelected(false);
    selected_ = button;
    if (useButton_) useButton_->setVisible(false);
    if (!pad_) return;
    if (!button || !button->getSkill()) {
        pad_->clear();
        return;
    }
    button->setSelected(true);
    Skill* skill = button->getSkill();
    const std::string& name = skill->getName();
    const Localization* texts = Localization::getInstance();
    const std::string title = texts->getString(name, "name");
    const std::string templ = texts->getString(name, "description");
    // A copy, because the loop below appends the next level's values to it.
    std::vector<std::string> arguments = skill->getDescriptionArgs();
    if (useButton_) {
        useButton_->setVisible(skill->isActive());
        // An active skill shows the use button from the start, but it can be pressed only once
        // level 1 has been bought.
        useButton_->setEnabled(skill->isActive() && skill->getLevel() >= 1);
    }
    std::string cooldown;
    if (skill->isMaxLevel()) {
        if (Spell* spell = skill->getGrantedSpell())
            cooldown = formatString(text("Cooldown"), {seconds(spell->getCooldown())});
        pad_->setCost(nullptr);
        pad_->setActionEnabled(false);
    } else {
        engine::RefPtr<Skill> next(skill->copyWithLevel(skill->getLevel() + 1));
        const std::vector<std::string>& nextArguments = next->getDescriptionArgs();
        // Only values that change get an arrow: "10" against "15" becomes "10", ARROW, "15", while
        // equal values stay single. The loop stops at the shorter list.
        for (std::size_t i = 0; i < arguments.size() && i < nextArguments.size(); ++i)
            if (arguments[i] != nextArguments[i]) arguments[i] += ARROW + nextArguments[i];
        Spell* now = skill->getGrantedSpell();
        Spell* later = next->getGrantedSpell();
        // The spell may be granted by just one of the two levels, and that one's cooldown is then
        // shown alone. With both, 10 s now and 8 s later read as "10", ARROW, "8".
        if (now || later) {
            std::string value = seconds((now ? now : later)->getCooldown());
            if (now && later && later->getCooldown() != now->getCooldown())
                value += ARROW + seconds(later->getCooldown());
            cooldown = formatString(text("Cooldown"), {value});
        }
        pad_->setCost(next->getCost());
        // The pad needs a cost to offer its action, although canUpgradeToSkill() lets a skill
        // without one pass.
        pad_->setActionEnabled(next->getCost() && canUpgradeToSkill(next.get()));
    }
    std::string body = formatString(templ, arguments);
    if (!cooldown.empty()) body += "\n" + cooldown;
    pad_->setBody(title, body);
}

// Buys the next level of the selected skill on the entities and returns whether it was bought;
// with nothing selected or at the highest level it does nothing.
bool SkillsScene::upgrade() {
    SkillButton* button = selected_;
    if (!button || !button->getSkill() || button->getSkill()->isMaxLevel()) return false;
    // Keeps the button alive through the purchase and the refreshes after it, which may run other
    // listeners.
    engine::RefPtr<SkillButton> keep(button);
    const std::string name = button->getSkill()->getName();
    SkillUpgrade move(*Profile::getInstance(), hero_, heroNode_.get(), wallNode_.get());
    const bool bought = move.upgrade(name);
    if (bought) {
        // The component may hold a different Skill object after the upgrade, so the button is
        // given the held one before the pad is refilled from it.
        if (SkillsComponent* skills = getSkillsComponent(button))
            if (Skill* held = skills->getSkill(name)) button->setSkill(held);
        selectSkill(button);
    }
    // One purchase can change other buttons too, by meeting their requirements or using up the
    // money for them.
    updateSkillsAvailability();
    Skill* now = button->getSkill();
    // Level 1 straight after a purchase means the skill has just been learned, so the player is
    // asked at once where to put its spell.
    if (bought && now && now->getLevel() == 1 && now->isActive()) showActiveSpellsPane();
    return bought;
}

void SkillsScene::save() {
    Profile* profile = Profile::getInstance();
    // Hero and wall are updated within one saveTogether() call, so that they are stored as a pair;
    // an entity that was not built is left out.
    profile->saveTogether([&] {
        if (heroNode_) profile->updateHero(hero_, heroNode_.get());
        if (wallNode_) profile->updateWall(hero_, wallNode_.get());
    });
}

void SkillsScene::onCurrencyCountChanged() {
    // Reselecting re-evaluates the pad's action for the next level (none at the highest level).
    if (selected_) selectSkill(selected_);
    updateSkillsAvailability();
}

// Gives at least PLACES entries, with "" for a free place or a stored value that is not a string,
// so callers can index 0 to PLACES - 1 without checking. A longer stored list keeps its extra
// entries.
std::vector<std::string> SkillsScene::getFastAccess() const {
    std::vector<std::string> places;
    auto* info = heroNode_ ? findComponent<InfoComponent>(heroNode_.get()) : nullptr;
    if (info && info->containsValue(FAST_ACCESS_KEY) && info->getValue(FAST_ACCESS_KEY).isList())
        for (const engine::Variant& entry : info->getValue(FAST_ACCESS_KEY).asValueList())
            places.push_back(entry.isString() ? entry.asString() : "");
    places.resize(std::max<std::size_t>(places.size(), PLACES));
    return places;
}

// Icons are matched by tag, so their order in the layout does not matter.
engine::Sprite* SkillsScene::getPlaceIcon(int place) const {
    for (engine::Sprite* icon : placeIcons_)
        if (icon->getTag() == place) return icon;
    return nullptr;
}

void SkillsScene::refreshActiveSpellsPane() {
    const std::vector<std::string> places = getFastAccess();
    auto* casting = heroNode_ ? findComponent<CastingComponent>(heroNode_.get()) : nullptr;
    for (int i = 0; i < PLACES; ++i) {
        engine::Sprite* icon = getPlaceIcon(i);
        if (!icon) continue;
        // A place naming a spell the hero's casting component does not know is treated like a free
        // one, and its icon is hidden.
        Spell* spell = casting && !places[i].empty() ? casting->getSpell(places[i]) : nullptr;
        icon->setVisible(spell != nullptr);
        if (spell) NodeExtension::spriteSetImage(icon, spell->getIcon());
    }
}

// Puts the selected skill's spell on a place and saves. A spell already there ends the call early
// without a save.
void SkillsScene::makeCurrentSkillActive(int place) {
    if (!selected_ || !selected_->getSkill() || place < 0 || place >= PLACES) return;
    Skill* skill = selected_->getSkill();
    Spell* spell = skill->getGrantedSpell();
    if (!spell) {
        engine::Log::error("Error: spell not found for skill: " + skill->getName());
        return;
    }
    std::vector<std::string> places = getFastAccess();
    const auto current = std::find(places.begin(), places.end(), spell->getName());
    if (current != places.end() && current - places.begin() == place) return;
    // Swaps, so a spell never fills two places by this move: with {"A", "B", ""}, putting "B" on
    // place 0 gives {"B", "A", ""}. A spell that had no place simply replaces the one there.
    if (current != places.end()) *current = places[place];
    places[place] = spell->getName();
    auto* info = heroNode_ ? findComponent<InfoComponent>(heroNode_.get()) : nullptr;
    if (!info) return;
    engine::VariantList stored;
    for (const std::string& name : places) stored.emplace_back(name);
    info->addValue(engine::Variant(stored), FAST_ACCESS_KEY);
    save();
    refreshActiveSpellsPane();
}

void SkillsScene::showActiveSpellsPane() {
    if (!pane_) return;
    refreshActiveSpellsPane();
    pane_->setLocalZOrder(PANE_ORDER);
    // A hide still running would end by making the pane invisible, so it is stopped before the
    // pane is shown.
    pane_->stopAllActions();
    pane_->setVisible(true);
    pane_->setScale(0);
    pane_->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(PANE_SHOW_SECONDS, 1)));
    // An existing catcher is kept, so repeated calls never stack two of them.
    if (catcher_) return;
    // A clear full-screen catcher under the pane: the first touch that ends on it closes the pane.
    catcher_ = engine::Node::create();
    catcher_->setContentSize(getContentSize());
    addChild(catcher_, CATCHER_ORDER);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Claiming and swallowing the touch keeps it from the buttons beneath the catcher;
    // onTouchBegan must return true for onTouchEnded to arrive.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event&) { return true; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event&) { hideActiveSpellsPane(); };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, catcher_);
}

void SkillsScene::hideActiveSpellsPane() {
    if (catcher_) {
        engine::Node* catcher = catcher_;
        // Cleared before the removal, because the Escape handler and showActiveSpellsPane() take a
        // non-null catcher_ to mean that the pane is open.
        catcher_ = nullptr;
        catcher->removeFromParent();
    }
    if (!pane_ || !pane_->isVisible()) return;
    pane_->stopAllActions();
    engine::Node* pane = pane_;
    // The pane stays visible until it has shrunk to nothing. The callback may hold the bare
    // pointer because the pane itself runs the action.
    pane_->runAction(
        engine::Sequence::create(engine::EaseIn::create(engine::ScaleTo::create(PANE_HIDE_SECONDS, 0), 2),
                                 engine::CallFunc::create([pane] { pane->setVisible(false); })));
}

// Accepts the full or the short name; if several buttons match, the first one read wins.
SkillButton* SkillsScene::getSkillButton(const std::string& name) const {
    for (SkillButton* button : buttons_)
        if (button->getSkill() &&
            (button->getSkill()->getName() == name || button->getSkill()->getShortName() == name))
            return button;
    return nullptr;
}

// Receives members of both the screen's layout and each hero's tree. Any SkillButton is taken
// first, whatever its name, because that name is the skill's name. A known member of the wrong
// type is reported but still returns true, as the name was recognised.
bool SkillsScene::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (auto* skillButton = dynamic_cast<SkillButton*>(node)) {
        buttons_.push_back(skillButton);
        // Runs while the tree is being read, which is why didSelectHero() must have built the
        // entities by then.
        setupSkillButton(skillButton, name);
    } else if (name == SKILLS_NODE_MEMBER) {
        skillsNode_ = node;
    } else if (name == PANE_MEMBER) {
        pane_ = node;
        node->setVisible(false);
    } else if (name == SELECTOR_MEMBER) {
        selector_ = dynamic_cast<HeroSelector*>(node);
        if (!WW_CHECK(selector_, "\"%s\" of the skills screen must be a hero selector", SELECTOR_MEMBER))
            return true;
        selector_->setCallback([this](const std::string& hero) { didSelectHero(hero); });
    } else if (name == PAD_MEMBER) {
        pad_ = dynamic_cast<DescriptionPad*>(node);
        if (!WW_CHECK(pad_, "\"%s\" of the skills screen must be a description pad", PAD_MEMBER)) return true;
        pad_->setActionTitle(text("Upgrade"));
        pad_->setActionCallback([this] { upgrade(); });
    } else if (name == PLACE_MEMBER) {
        placeButtons_.push_back(node);
        // The tag is read once here and captured, so a place button must carry its place number, 0
        // to PLACES - 1, in the layout.
        const int place = node->getTag();
        NodeExtension::setupButtonTouchHandlerWithCallback(node,
                                                           [this, place] { makeCurrentSkillActive(place); });
    } else if (name == PLACE_ICON_MEMBER) {
        auto* icon = dynamic_cast<engine::Sprite*>(node);
        if (!WW_CHECK(icon, "\"%s\" of the skills screen must be a sprite", PLACE_ICON_MEMBER)) return true;
        placeIcons_.push_back(icon);
    } else if (name == SELECT_POSITION_MEMBER) {
        if (engine::Label* label = engine::Label::asLabel(node)) label->setString(text("SelectPosition"));
    } else if (name == BACK_MEMBER || name == USE_MEMBER || name == INVENTORY_MEMBER) {
        auto* button = dynamic_cast<MenuButton*>(node);
        if (!WW_CHECK(button, "\"%s\" of the skills screen must be a menu button", name.c_str())) return true;
        if (name == BACK_MEMBER) {
            button->setTitle(text("Back"));
            button->setCallback([this] { back(); });
        } else if (name == USE_MEMBER) {
            useButton_ = button;
            button->setTitle(text("Use"));
            button->setCallback([this] { showActiveSpellsPane(); });
        } else {
            button->setTitle(text("Inventory"));
            button->setCallback([this] { openInventoryScene(); });
        }
    } else {
        return false;
    }
    return true;
}

void SkillsScene::onLayoutNodeLoaded(engine::Node* node) {
    if (readingTree_) return;  // the tree's root: its buttons are set up already
    if (node != this) return;
    WW_CHECK(skillsNode_, "the skills screen needs \"%s\"", SKILLS_NODE_MEMBER);
    WW_CHECK(pane_, "the skills screen needs \"%s\"", PANE_MEMBER);
    WW_CHECK(pad_, "the skills screen needs \"%s\"", PAD_MEMBER);
    // Escape first closes an open pane and leaves the screen only on the next press.
    NodeExtension::setupEscapePressHandler(this, false, [this] {
        if (catcher_)
            hideActiveSpellsPane();
        else
            back();
    });
    // The first hero waits until the screen is fully loaded, because his tree goes into
    // skillsNode_ and selecting writes to the pad. Without a selector the default hero is shown.
    didSelectHero(selector_ ? selector_->getCurrentHero() : HeroSelector::DEFAULT_HERO);
}

}  // namespace ww
