/*
 * Files a layout's nodes into maps keyed by hero, then lets taps choose between the portraits.
 * onAssignLayoutMember fills the maps during loading; onLayoutNodeLoaded then restores the saved
 * choice, hooks the touches and fits the names. Both the restore and a tap end in selectHero,
 * which moves the highlight, saves the hero and runs the callback. The maps hold plain pointers,
 * so a mapped node must not be removed while the selector is in use.
 */
#include "screens/HeroSelector.h"

#include "actions/IntervalActions.h"
#include "app/AudioHandler.h"
#include "app/Collections.h"
#include "app/Localization.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "progression/EnergyBar.h"
#include "progression/Profile.h"

namespace ww {

HeroSelector* HeroSelector::create() {
    return engine::makeAutoreleased<HeroSelector>();
}

bool HeroSelector::init() {
    return Node::init();
}

// Falls back to the current hero when the setting is absent, of another type or an empty string.
std::string HeroSelector::getLastSelectedHero() const {
    const engine::Variant saved = Profile::getInstance()->getUserSetting(LAST_SELECTION_KEY, currentHero_);
    return saved.isString() && !saved.asString().empty() ? saved.asString() : currentHero_;
}

void HeroSelector::updateLastSelectedHero() const {
    Profile::getInstance()->setUserSetting(LAST_SELECTION_KEY, currentHero_);
}

bool HeroSelector::canSelectHero(const std::string& hero) const {
    return portraits_.count(hero) && Profile::getInstance()->isHeroUnlocked(hero);
}

// Also works for the hero that is already current: nothing is dimmed, but its portrait is lit and
// the callback runs. Loading needs this, since the portraits start grey while currentHero_ already
// names the default hero.
bool HeroSelector::selectHero(const std::string& hero) {
    if (!canSelectHero(hero)) return false;
    AudioHandler::getInstance()->playEffect(SELECT_SOUND);
    if (hero != currentHero_) {
        if (engine::Node* previous = getPortrait(currentHero_))
            previous->runAction(engine::TintTo::create(DESELECT_SECONDS, COLOR_DESELECTED));
        setCellImage(currentHero_, false);
    }
    engine::Node* portrait = getPortrait(hero);
    portrait->runAction(engine::TintTo::create(SELECT_SECONDS, engine::Color3B::WHITE));
    currentHero_ = hero;
    updateLastSelectedHero();
    setCellImage(hero, true);
    if (callback_) {
        Callback callback = callback_;  // the callback may replace itself
        callback(hero);
    }
    return true;
}

engine::Node* HeroSelector::getPortrait(const std::string& hero) const {
    auto it = portraits_.find(hero);
    return it == portraits_.end() ? nullptr : it->second;
}

engine::Sprite* HeroSelector::getCell(const std::string& hero) const {
    auto it = cells_.find(hero);
    return it == cells_.end() ? nullptr : it->second;
}

EnergyBar* HeroSelector::getEnergyBar(const std::string& hero) const {
    auto it = energyBars_.find(hero);
    return it == energyBars_.end() ? nullptr : it->second;
}

engine::Label* HeroSelector::getNameLabel(const std::string& hero) const {
    auto it = names_.find(hero);
    return it == names_.end() ? nullptr : it->second;
}

void HeroSelector::showName(engine::Label* label, const std::string& hero) {
    label->setString(Localization::getInstance()->getString(HERO_NAMES_GROUP, hero));
}

void HeroSelector::setCellImage(const std::string& hero, bool selected) {
    if (engine::Sprite* cell = getCell(hero)) cell->setTexture(selected ? SELECTED_CELL_IMAGE : CELL_IMAGE);
}

// "Hero/Witcher" splits into kind "Hero" and hero "Witcher". A known kind returns true even for a
// node of the wrong type, which is reported and gets no map entry, so its getter gives null.
bool HeroSelector::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    const engine::VariantList parts = componentsFromString(name, "/");
    if (parts.size() < 2) return false;
    const std::string kind = parts[0].asString();
    const std::string hero = parts[1].asString();
    if (kind == HERO_KIND) {
        node->setCascadeColorEnabled(true);
        node->setColor(COLOR_DESELECTED);
        portraits_[hero] = node;
        return true;
    }
    if (kind == ENERGY_KIND) {
        auto* bar = dynamic_cast<EnergyBar*>(node);
        if (WW_CHECK(bar, "hero selector member \"%s\" is no energy bar", name.c_str())) {
            bar->setTrackHero(hero);
            energyBars_[hero] = bar;
        }
        return true;
    }
    if (kind == NAME_KIND) {
        engine::Label* label = engine::Label::asLabel(node);
        if (WW_CHECK(label, "hero selector member \"%s\" is no text label", name.c_str())) {
            showName(label, hero);
            names_[hero] = label;
        }
        return true;
    }
    if (kind == BACKGROUND_KIND) {
        auto* cell = dynamic_cast<engine::Sprite*>(node);
        if (WW_CHECK(cell, "hero selector member \"%s\" is no sprite", name.c_str())) cells_[hero] = cell;
        return true;
    }
    return false;
}

// The cells are reset first, because selectHero then marks just the chosen one. If even the
// default hero cannot be selected, the portraits stay grey. A callback set after loading misses
// this first selection; getCurrentHero tells its result.
void HeroSelector::onLayoutNodeLoaded(engine::Node* node) {
    if (node != this) return;
    std::string hero = getLastSelectedHero();
    if (!canSelectHero(hero)) hero = DEFAULT_HERO;
    for (const auto& [name, cell] : cells_) setCellImage(name, false);
    selectHero(hero);
    setupTouches();
    fitNames();
}

// Compares the name's width at its layout scale with the share allowed. In a portrait 200 wide the
// limit is 172: a name 215 wide at scale 1 is set to 172 / 215 = 0.8, while at scale 0.5 it takes
// 107.5 and is left alone. A name without width is skipped before the division.
void HeroSelector::fitNames() {
    for (const auto& [hero, label] : names_) {
        const engine::Node* portrait = label->getParent();
        const float width = label->getContentSize().width;
        if (!portrait || width <= 0) continue;
        const float widest = portrait->getContentSize().width * NAME_WIDTH_SHARE;
        if (width * label->getScaleX() > widest) label->setScale(widest / width);
    }
}

void HeroSelector::setupTouches() {
    for (const auto& [hero, portrait] : portraits_) {
        const std::string name = hero;
        NodeExtension::setupSimpleTouchHandlerWithCallback(
            portrait, [this, name](NodeExtension::TouchState state, bool inside) {
                onPortraitTouch(name, static_cast<int>(state), inside);
            });
    }
}

// Until the touch ends, the portrait is white inside and grey outside. On release inside,
// selectHero decides; a refused hero turns grey again. The current hero is ignored, so it stays
// lit.
void HeroSelector::onPortraitTouch(const std::string& hero, int state, bool inside) {
    if (hero == currentHero_) return;
    engine::Node* portrait = getPortrait(hero);
    if (!portrait) return;
    if (static_cast<NodeExtension::TouchState>(state) != NodeExtension::TouchState::Ended) {
        portrait->setColor(inside ? engine::Color3B::WHITE : COLOR_DESELECTED);
        return;
    }
    if (inside && selectHero(hero)) return;
    portrait->setColor(COLOR_DESELECTED);
}

}  // namespace ww
