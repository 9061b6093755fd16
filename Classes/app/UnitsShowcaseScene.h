#pragma once

#include "base/Ref.h"
#include "scene/Node.h"

namespace engine {
class Scene;
}

namespace ww {

class DamageEffect;

// A first screen for looking at the monsters (the hidden start option --units-scene, passed by
// the shell as "units_scene"): a strip of ground with zombies, a ghoul, a troop of guards and a
// brood, hit by an unseen attacker with critical strikes. Zombies flash, bleed, worsen, die one of
// two ways and fade; the ghoul rises as a zombie; the brood lays spiderlings. A new wave comes when
// the field is empty.
class UnitsShowcaseScene : public engine::Node {
public:
    static constexpr const char* SHELL_KEY = "units_scene";
    static constexpr float HIT_INTERVAL = 0.6f;
    static constexpr float NEXT_WAVE_DELAY = 3;

    static engine::Scene* createScene();
    static UnitsShowcaseScene* create();
    ~UnitsShowcaseScene() override;

    void onEnter() override;
    void onExit() override;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    UnitsShowcaseScene() = default;
    bool init() override;

    void spawnWave();
    engine::Node* spawnMonster(const char* name, const engine::Vec2& at);
    void hitSomeone();

    engine::Node* ground_ = nullptr;
    engine::Node* groundEffects_ = nullptr;
    engine::Node* objects_ = nullptr;
    engine::RefPtr<engine::Node> attacker_;
    engine::RefPtr<DamageEffect> hit_;
    bool waveComing_ = false;
};

}  // namespace ww
