#pragma once

#include <string>
#include <vector>

#include "combat/Effect.h"
#include "combat/WarHead.h"
#include "entity/BaseComponent.h"
#include "entity/NodeLinkComponent.h"
#include "entity/Prefab.h"
#include "units/Target.h"

namespace ww {

// Whatever a weapon or a spell sends at the enemy: the one projectile component of a node built
// from a prefab. Subclasses decide how the node reaches its target; on a touch the warhead's
// effects are cloned onto the unit. Every class sits under the name "Projectile".
//
// Call order: the launcher gives the node its team, attributes and effects, adds the node to the
// object layer and then calls launch() once. The sender is held through its NodeLink, so a sender
// that dies before the hit is simply gone (getSender() gives nullptr) and effects land without an
// owner. Delayed steps (flight end, fades) run as actions on the projectile's node and end with it.
//
// Data keys: "LaunchSound", "HitSound", "ExtraSound" (""), "ExtraSoundChance" (1), "Effects"
// (effect list, added to the warhead), "HitObject" (prefab spawned where it hits).
class Projectile : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "Projectile";
    static constexpr const char* MUZZLE_BONE = "bullet";

    ~Projectile() override;

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    virtual void launch(Target* target, engine::Node* sender);

    // The launching unit (or projectile), or nullptr once it is gone.
    engine::Node* getSender() const { return sender_ ? sender_->getOwner() : nullptr; }
    Target* getTarget() const { return target_.get(); }
    WarHead* getWarHead() const { return warHead_.get(); }
    void addEffects(const std::vector<engine::RefPtr<Effect>>& effects) { warHead_->addEffects(effects); }
    Prefab* getHitObject() const { return hitObject_.get(); }
    void setHitObject(Prefab* prefab) { hitObject_ = prefab; }

    void applyWarHead(engine::Node* node, float multiplier);
    // Instantiates `prefab` at a world point inside `layer` (this node's parent when null). A
    // projectile made so gets this one's team and warhead effects and is launched at that point
    // with this one's sender; anything else is only placed. Returns the new node, or nullptr
    // without a prefab or a layer.
    engine::Node* releaseObject(Prefab* prefab, const engine::Vec2& worldPoint,
                                engine::Node* layer = nullptr);
    void removeWarHeadFrom(engine::Node* node);

    // World position of the sender's "bullet" bone; a sender without a skeleton gives its own
    // world position.
    static engine::Vec2 getSenderMuzzlePosition(engine::Node* sender);
    // The node's position in world space.
    engine::Vec2 getWorldPosition() const;
    // Moves the node to a world point (converted into its parent's space).
    void setWorldPosition(const engine::Vec2& world);
    // The node's team number, or 0 without a team.
    int getTeamNumber() const;

protected:
    Projectile();
    bool init() override;
    // Gives a projectile node made by this one the team of this one, when it has a team.
    void passTeamTo(engine::Node* node) const;

private:
    engine::RefPtr<WarHead> warHead_;
    engine::RefPtr<NodeLinkComponent> sender_;
    engine::RefPtr<Target> target_;
    engine::RefPtr<Prefab> hitObject_;
    std::string launchSound_;
    std::string hitSound_;
    std::string extraSound_;
    float extraSoundChance_ = 1;
};

}  // namespace ww
