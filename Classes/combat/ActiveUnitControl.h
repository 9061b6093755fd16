#pragma once

#include "base/Ref.h"
#include "base/Types.h"
#include "combat/CastingDelegate.h"
#include "combat/Spell.h"

namespace engine {
class EventListenerTouchOneByOne;
class Node;
class Sprite;
class Touch;
}  // namespace engine

namespace ww {

class CastingComponent;
class Target;
class WeaponComponent;

// The player's touch control of the hero during a battle: a finger left of the wall moves the
// hero along it, a finger on the field right of the wall shoots where it is, and a spell from the
// HUD is cast at once (Self, Wall) or aimed: a marker follows the finger over the aiming area
// (the game slowed to a fifth while aiming a unit spell) and the spell goes where it is lifted.
//
// The areas come from the boxes of the nodes tagged "Ground" and "Wall" at start(); the hero is
// driven through its movement, weapon and casting components.
//
// Life: created per battle; start() once the hero, wall and battlefield are in place; stop()
// before it goes (the destructor stops it too). The scene is told didStartSpellCasting() when a
// cast begins; it is not owned and must outlive the control or stop it first. The control is the
// hero's casting delegate from start() to stop().
class ActiveUnitControl : public engine::Ref, public CastingDelegate {
public:
    static constexpr float MIN_Y = -13;
    static constexpr float MOVE_TOUCH_OFFSET = 13;
    static constexpr float MIN_MOVE_SQUARED = 100;
    static constexpr float AIMING_TIME_SCALE = 0.2f;
    static constexpr const char* ANALYTICS_CATEGORY = "game";
    static constexpr const char* ANALYTICS_USE_SPELL = "use_spell";

    static ActiveUnitControl* create();
    ~ActiveUnitControl() override;

    virtual float getMinY() const { return minY_; }
    virtual void setMinY(float y) { minY_ = y; }
    virtual float getMaxY() const { return maxY_; }
    virtual void setMaxY(float y) { maxY_ = y; }
    void didFinishSpellCasting() override;

    void start(CastingDelegate* scene, engine::Node* hero);
    void stop();
    void castSpell(Spell* spell);
    void abortCasting();
    bool canCastSpell(Spell* spell) const;
    engine::Node* getUnit() const { return hero_.get(); }
    bool isAiming() const { return castingListener_ != nullptr; }
    Spell* getAimedSpell() const { return aimedSpell_.get(); }
    engine::Sprite* getAimSprite() const { return aimSprite_.get(); }

    const engine::Rect& getAttackArea() const { return attackArea_; }
    const engine::Rect& getAimingArea() const { return aimingArea_; }
    const engine::Rect& getWallBox() const { return wallBox_; }

    void setupMovementHandler();
    void setupAttackHandler();
    void setupCastingHandler(Spell* spell);
    void removeMovementHandler();
    // Also stops the hero's attack.
    void removeAttackHandler();
    void removeCastingHandler();

    // The touch steps, also reached by tests and the scripted run.
    bool movementBegan(const engine::Vec2& point);
    void movementMoved(const engine::Vec2& point);
    bool attackBegan(const engine::Vec2& point);
    void attackMoved(const engine::Vec2& point);
    void attackEnded();
    bool aimingBegan(const engine::Vec2& point);
    void aimingMoved(const engine::Vec2& point);
    void aimingEnded(const engine::Vec2& point);

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    ActiveUnitControl() = default;

    CastingComponent* casting() const;
    WeaponComponent* weapon() const;
    void moveHeroTo(float y);
    void attackAt(const engine::Vec2& point);
    engine::Vec2 clampToAimingArea(const engine::Vec2& point) const;
    engine::Node* unitAt(const engine::Vec2& point) const;
    void beginCast(Spell* spell, Target* target);
    void removeListener(engine::RefPtr<engine::EventListenerTouchOneByOne>& listener);
    engine::EventListenerTouchOneByOne* makeListener(engine::Node* orderNode);

    engine::RefPtr<engine::EventListenerTouchOneByOne> movementListener_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> attackListener_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> castingListener_;
    engine::RefPtr<engine::Node> hero_;
    CastingDelegate* scene_ = nullptr;
    engine::RefPtr<engine::Node> orderNode_;  // the battlefield node the touches are ordered with
    engine::Rect attackArea_;
    engine::Rect aimingArea_;
    engine::Rect wallBox_;
    float minY_ = MIN_Y;
    float maxY_ = 0;
    engine::RefPtr<Spell> aimedSpell_;
    engine::RefPtr<engine::Sprite> aimSprite_;
    bool started_ = false;
};

}  // namespace ww
