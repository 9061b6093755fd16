#pragma once

#include <cstdint>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "scene/Node.h"

namespace ww {

class GameScene;

// Plays a battle the way a person would: every decision becomes touches in the engine's input
// queue (delivered at the start of the next frame, so a recorded run replays them exactly). It
// looks only at what the screen shows: where the monsters stand and their health bars, the wall's
// cracks and heal buttons, the glowing runes of the repair dialog, which spell buttons are lit and
// the aiming marker.
//
// Choices, in order: swipe the glowing runes of a shown repair dialog, once it has grown in, one
// rune a step in one stroke as a finger does; tap the heal button of the weakest wall part when it
// is badly hurt (which opens that dialog); tap a lit spell button and release the aim where most
// monsters stand; otherwise hold a finger on the monster nearest to the wall (weighted by how much
// health it carries), following it, and lift it when nothing is left to shoot. Fingers on the
// field keep clear of the buttons drawn over it (spells, speed, the wall's heal buttons). A target
// too steep for the hero's aim is first met by walking the hero along the wall (a tap left of the
// wall). When the ammunition bar runs empty the finger lifts until the bar is full again.
//
// It never pauses and never touches the speed button. Its own choices draw from its own generator
// (seeded from --seed), never from the game's, so a replay without it draws the same numbers.
//
// Life: a child of the battle scene; it reads the scene through its parent each step.
class AutoplayPlayer : public engine::Node {
public:
    static constexpr float DECISION_SECONDS = 0.1f;
    static constexpr float HEAL_SHARE = 0.55f;
    static constexpr int SPELL_MIN_MONSTERS = 3;
    static constexpr float CLUSTER_RADIUS = 110;
    static constexpr float THREAT_WEIGHT = 30;
    static constexpr float EDGE_MARGIN = 40;
    static constexpr float EDGE_INSET = 12;
    // A finger in flight is lifted now and then, so weapons that reload on release get the chance.
    static constexpr float RELEASE_EVERY_SECONDS = 4;
    // Shots leave the hero in a narrow cone: a target steeper than this (tangent) from the hero is
    // out of reach until the hero walks along the wall to its height.
    static constexpr float STEEP_TANGENT = 0.25f;
    static constexpr float LEVEL_TOLERANCE = 25;
    static constexpr float MOVE_TAP_SECONDS = 0.6f;
    static constexpr float MOVE_TAP_WALL_GAP = 20;
    // An empty magazine refills faster with the finger lifted: lift it and wait until this share.
    static constexpr float REFILLED_SHARE = 0.5f;
    // Steps a rune stroke may take beyond one per glowing rune before the finger lifts anyway.
    static constexpr int SWIPE_STEPS_SPARE = 2;
    // A rune that moved less than this since the step before stands still.
    static constexpr float SETTLED_DISTANCE = 0.5f;
    // How far right of a button covering a whole monster the finger goes instead.
    static constexpr float BUTTON_GAP = 4;

    static AutoplayPlayer* create(unsigned long seed);

    struct Monster {
        engine::Vec2 position;  // world (design) space
        float health = 0;
        float maxHealth = 0;
        float height = 0;  // of the body drawn above the feet
    };
    // The monster a person would shoot first: the lowest (distance to the wall - weight x threat).
    static int pickTarget(const std::vector<Monster>& monsters, float wallX);
    // Where a finger goes to shoot the monster: on its body, clear of any button drawn over it.
    static engine::Vec2 touchPoint(const Monster& monster, const std::vector<engine::Rect>& buttons);
    // The point, moved right past every button it lies on (a tap there would press the button).
    static engine::Vec2 clearOf(engine::Vec2 point, const std::vector<engine::Rect>& buttons);
    // Whether a target at `aim` lies too steep from the hero at `hero` to be hit from there.
    static bool isOutOfAim(const engine::Vec2& hero, const engine::Vec2& aim);
    // The monster position with the most others within the radius (ties: the one nearer the wall).
    static engine::Vec2 densestPoint(const std::vector<Monster>& monsters, float radius);

    bool isHolding() const { return holding_; }
    void update(float dt) override;
    void onEnter() override;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    AutoplayPlayer() = default;
    bool init(unsigned long seed);

    GameScene* scene() const;
    std::vector<Monster> visibleMonsters(const GameScene& battle) const;
    std::vector<engine::Rect> buttonBoxes(const GameScene& battle) const;
    float wallX(const GameScene& battle) const;
    void decide(GameScene& battle);
    bool swipeRunes(GameScene& battle);
    bool healWall(GameScene& battle);
    bool castSpell(GameScene& battle, const std::vector<Monster>& monsters);
    void fire(GameScene& battle, const std::vector<Monster>& monsters, float wall);
    // Taps left of the wall at the target's height when the target is too steep to hit from where
    // the hero stands; true when it did.
    bool walkHeroLevelWith(GameScene& battle, const engine::Vec2& aim);
    void release();
    void tap(const engine::Vec2& point);
    float jitter();

    std::uint64_t generator_ = 1;
    float clock_ = 0;
    float nextDecision_ = 0;
    float heldSince_ = 0;
    float lastMoveTap_ = -1000;
    bool holding_ = false;
    bool aimPending_ = false;
    bool waitingForAmmo_ = false;
    bool swiping_ = false;  // the held finger is a rune stroke
    int swipeStepsLeft_ = 0;
    bool runeSeen_ = false;  // a glowing rune was seen at runeSeenAt_ the step before
    engine::Vec2 runeSeenAt_;
    engine::Vec2 fingerAt_;
};

}  // namespace ww
