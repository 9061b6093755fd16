/*
 * Runs an endless small battle as a display. init() builds the backdrop, three empty layers and a
 * reusable blow; onEnter() publishes the layers under their tags, spawns a wave and starts the
 * timer. On each tick hitSomeone() gathers the living units, sets newcomers walking and sends a
 * copy of the blow to one picked at random. With nobody left alive it queues the next spawnWave(),
 * and waveComing_ keeps that to one at a time.
 */
#include "app/UnitsShowcaseScene.h"

#include <vector>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameEvents.h"
#include "app/Random.h"
#include "app/TagManager.h"
#include "base/Log.h"
#include "combat/DamageEffect.h"
#include "combat/EffectsComponent.h"
#include "combat/ModifierEffect.h"
#include "entity/NodeLinkComponent.h"
#include "entity/Prefab.h"
#include "entity/SummandModifier.h"
#include "media/Label.h"
#include "media/LayerColor.h"
#include "media/SpriteFrameCache.h"
#include "scene/Director.h"
#include "skeleton/SkeletonAnimation.h"
#include "units/AnimationComponent.h"
#include "units/HealthComponent.h"
#include "units/TeamComponent.h"

namespace ww {

using engine::Node;
using engine::Vec2;

namespace {

const char* const TITLE_FONT = "Fonts/TItlesFont.fnt";
const char* const TEXT_FONT = "Fonts/MinionBM_White.fnt";
const char* const FRAME_FILES[] = {"Images/Blood.plist", "Images/CriticalDamage.plist"};
constexpr float GROUND_TOP = 330;

void addLabel(Node* parent, const char* font, const std::string& text, const Vec2& at, float scale) {
    engine::Label* label = engine::Label::create(font, text, engine::TextHAlignment::Center);
    if (!label) return;
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(at);
    label->setScale(scale);
    parent->addChild(label);
}

}  // namespace

engine::Scene* UnitsShowcaseScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (UnitsShowcaseScene* showcase = create()) scene->addChild(showcase);
    return scene;
}

UnitsShowcaseScene* UnitsShowcaseScene::create() {
    return engine::makeAutoreleased<UnitsShowcaseScene>();
}

// Defined here because the header only declares DamageEffect, while releasing hit_ needs the full
// type.
UnitsShowcaseScene::~UnitsShowcaseScene() = default;

bool UnitsShowcaseScene::init() {
    const engine::Size size = engine::Director::getInstance().getVisibleSize();
    setContentSize(size);
    for (const char* file : FRAME_FILES)
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(file);

    // Each later layer covers part of the one before: the whole screen, the ground up to
    // GROUND_TOP, then a strip 6 points high.
    addChild(engine::LayerColor::create({38, 44, 70, 255}, size.width, size.height));
    addChild(engine::LayerColor::create({74, 62, 44, 255}, size.width, GROUND_TOP));
    addChild(engine::LayerColor::create({96, 82, 58, 255}, size.width, 6), 0);
    addLabel(this, TITLE_FONT, "Monsters", {size.width / 2, size.height - 70}, 1);
    addLabel(this, TEXT_FONT, "zombies, a ghoul, a troop of guards and a brood under fire",
             {size.width / 2, size.height - 130}, 0.7f);

    ground_ = Node::create();
    groundEffects_ = Node::create();
    objects_ = Node::create();
    addChild(ground_);
    addChild(groundEffects_);
    addChild(objects_);

    // The unseen attacker: its effects component carries a critical-strike chance.
    attacker_ = Node::create();
    // The attacker is never added to the scene, so attacker_ has to hold the reference that keeps
    // it alive.
    attacker_->addComponent(NodeLinkComponent::create());
    auto* effects = EffectsComponent::create();
    attacker_->addComponent(effects);
    effects->getOrCreateAttribute("CriticalChance")->addModifier(SummandModifier::create(0.2f));
    hit_ = DamageEffect::create(9, DamageType::Physical);
    // Ties the blow to the node that carries the critical chance; copies of it are what land on
    // units.
    hit_->setOwner(attacker_);
    return true;
}

void UnitsShowcaseScene::onEnter() {
    Node::onEnter();
    TagManager& tags = TagManager::getInstance();
    // The layers are registered before spawnWave(), so they can be found from the first unit on.
    tags.registerObject(GameTags::GROUND, ground_);
    tags.registerObject(GameTags::GROUND_EFFECTS, groundEffects_);
    tags.registerObject(GameTags::OBJECTS_NODE, objects_);
    // Has to come before spawnWave(), which gives its units new TeamComponents.
    TeamComponent::reset();
    spawnWave();
    schedule([this](float) { hitSomeone(); }, HIT_INTERVAL, "hit");
}

void UnitsShowcaseScene::onExit() {
    unschedule("hit");
    TagManager& tags = TagManager::getInstance();
    tags.removeTag(GameTags::GROUND, ground_);
    tags.removeTag(GameTags::GROUND_EFFECTS, groundEffects_);
    tags.removeTag(GameTags::OBJECTS_NODE, objects_);
    Node::onExit();
}

Node* UnitsShowcaseScene::spawnMonster(const char* name, const Vec2& at) {
    Prefab* prefab = Prefab::createWithContentsOfFile(std::string("Units/Monsters/") + name + ".plist");
    Node* unit = prefab ? prefab->instantiate() : nullptr;
    // A monster that fails to load is reported and left out; the rest of the wave still comes.
    if (!WW_CHECK(unit, "no monster %s", name)) return nullptr;
    unit->setPosition(at);
    // Lower on the screen means nearer, so drawn later: y 60 gives order 270, y 250 gives 80.
    unit->setLocalZOrder(static_cast<int>(GROUND_TOP - at.y));
    unit->addComponent(TeamComponent::create(TeamComponent::ENEMIES_TEAM, true));
    if (auto* animation = findComponent<AnimationComponent>(unit)) animation->runAnimation("Move", true, 0);
    objects_->addChild(unit);
    return unit;
}

void UnitsShowcaseScene::spawnWave() {
    // Lets the next empty field queue a wave again.
    waveComing_ = false;
    const struct {
        const char* name;
        Vec2 at;
    } wave[] = {{"Zombie", {420, 250}}, {"Zombie", {560, 150}}, {"Zombie", {700, 60}}, {"Ghoul", {480, 90}},
                {"Guard", {820, 260}},  {"Guard", {880, 180}},  {"Guard", {940, 100}}, {"Brood", {700, 230}}};
    for (const auto& entry : wave) spawnMonster(entry.name, entry.at);
}

void UnitsShowcaseScene::hitSomeone() {
    std::vector<Node*> living;
    for (Node* unit : objects_->getChildren()) {
        auto* health = findComponent<HealthComponent>(unit);
        if (!health || health->isDead()) continue;
        living.push_back(unit);
        // Newcomers (risen, spawned) walk on the spot like the others.
        auto* animation = findComponent<AnimationComponent>(unit);
        // An empty movement track marks a unit not yet set walking; starting the animation also
        // keeps the next tick from adding another crawl.
        if (animation && animation->getCurrentAnimation(AnimationComponent::MOVEMENT_TRACK).empty()) {
            animation->runAnimation("Move", true, AnimationComponent::MOVEMENT_TRACK);
            // Spawned ones crawl out from behind their brood.
            const Vec2 crawl(-120.f - ww::rand(120), static_cast<float>(ww::rand(-50, 50)));
            unit->runAction(engine::MoveBy::create(2, crawl));
            // Uses the height where the crawl ends, as the unit has not moved yet: from y 230 with
            // crawl.y 30 it is 330 - 230 - 30 = 70.
            unit->setLocalZOrder(static_cast<int>(GROUND_TOP - unit->getPositionY() - crawl.y));
        }
    }
    if (living.empty()) {
        // Ticks come every 0.6 seconds and the wave after 3, so without the flag several waves
        // would pile up.
        if (!waveComing_) {
            waveComing_ = true;
            runAction(engine::Sequence::create(engine::DelayTime::create(NEXT_WAVE_DELAY),
                                               engine::CallFunc::create([this] { spawnWave(); })));
        }
        return;
    }
    Node* target = living[static_cast<std::size_t>(ww::rand(static_cast<int>(living.size())))];
    auto* effects = findComponent<EffectsComponent>(target);
    if (!effects) return;
    // A copy, so the random multiplier stays with this blow and hit_ is left unchanged.
    Effect* blow = hit_->clone();
    blow->setMultiplier(ww::frand(0.8f, 1.6f));
    effects->addDurationEffect(blow);
}

}  // namespace ww
