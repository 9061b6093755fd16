#pragma once

#include <functional>
#include <map>
#include <string>

#include "base/Types.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class Sprite;
}

namespace engine {
class Label;
}

namespace ww {

class EnergyBar;

// The row of hero portraits (layout class "HeroSelector") on the preparation dialog and on the
// inventory and skills screens. Members are "<kind>/<hero>": "Hero/<hero>" the portrait (any
// node, grey unless current), "Energy/<hero>" that hero's EnergyBar, "Background/<hero>" the
// portrait's cell sprite, "Name/<hero>" a text label that shows the hero's name in the current
// language ("HeroNames/<hero>"), shrunk to the portrait's width. Names of fewer than two parts
// are ignored.
//
// When its layout has loaded the selector takes the hero last chosen ("LastSelectedHero" in the
// user settings), or "Witcher" when that one is locked or has no portrait, and hooks a touch
// handler on each portrait. A successful selection stores the hero there and runs the callback.
//
// Ownership: portraits, gauges and cells are children of the layout; the touch listeners belong to
// the portraits. The callback may select again or change the screen.
class HeroSelector : public engine::Node,
                     public engine::LayoutMemberAssigner,
                     public engine::LayoutNodeLoadedListener {
public:
    using Callback = std::function<void(const std::string& hero)>;

    static constexpr const char* LAYOUT_CLASS_NAME = "HeroSelector";
    static constexpr const char* DEFAULT_HERO = "Witcher";
    static constexpr const char* LAST_SELECTION_KEY = "LastSelectedHero";
    static constexpr const char* HERO_KIND = "Hero";
    static constexpr const char* ENERGY_KIND = "Energy";
    static constexpr const char* BACKGROUND_KIND = "Background";
    static constexpr const char* NAME_KIND = "Name";
    static constexpr const char* HERO_NAMES_GROUP = "HeroNames";
    // The share of its parent's (the portrait's) width a name may take before it is shrunk.
    static constexpr float NAME_WIDTH_SHARE = 0.86f;
    static constexpr const char* CELL_IMAGE = "LayoutImages/Common/cell.png";
    static constexpr const char* SELECTED_CELL_IMAGE = "LayoutImages/Common/cell_selected.png";
    static constexpr const char* SELECT_SOUND = "hero_select.mp3";
    static constexpr float DESELECT_SECONDS = 0.14f;
    static constexpr float SELECT_SECONDS = 0.15f;
    inline static const engine::Color3B COLOR_DESELECTED{70, 70, 70};

    static HeroSelector* create();
    bool init() override;

    const std::string& getCurrentHero() const { return currentHero_; }
    std::string getLastSelectedHero() const;
    void updateLastSelectedHero() const;
    // A portrait for the hero and the hero unlocked in the profile.
    bool canSelectHero(const std::string& hero) const;
    // False (nothing changes) when the hero cannot be selected.
    bool selectHero(const std::string& hero);
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getCallback() const { return callback_; }

    engine::Node* getPortrait(const std::string& hero) const;
    engine::Sprite* getCell(const std::string& hero) const;
    EnergyBar* getEnergyBar(const std::string& hero) const;
    engine::Label* getNameLabel(const std::string& hero) const;

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    void setupTouches();
    void onPortraitTouch(const std::string& hero, int state, bool inside);
    void setCellImage(const std::string& hero, bool selected);
    static void showName(engine::Label* label, const std::string& hero);
    // Once the layout is whole: each name at its layout scale, or smaller when wider than its
    // portrait allows.
    void fitNames();

    std::string currentHero_ = DEFAULT_HERO;
    std::map<std::string, engine::Node*> portraits_;  // children of the layout
    std::map<std::string, engine::Sprite*> cells_;
    std::map<std::string, EnergyBar*> energyBars_;
    std::map<std::string, engine::Label*> names_;
    Callback callback_;
};

}  // namespace ww
