/*
 * Keeps a unit's spells charged and takes each cast from request to launch. The current spell
 * doubles as the busy flag: castSpell sets it, and finishSpellCasting clears it. In between,
 * either the launch happens at once or the animation callbacks decide when doCast fires. Each
 * launch gathers the improvements stored under the spell's name and its impacts, with damage
 * recalculated where a damage improvement exists, then hands them to the static launcher, which
 * builds the projectile and puts it into the scene.
 */
#include "combat/CastingComponent.h"

#include <algorithm>

#include "app/Collections.h"
#include "app/Random.h"
#include "combat/DamageEffect.h"
#include "combat/Projectile.h"
#include "entity/ComponentsLoader.h"
#include "scene/Node.h"
#include "units/AnimationComponent.h"
#include "units/TeamComponent.h"

namespace ww {

CastingComponent* CastingComponent::create() {
    return engine::makeAutoreleased<CastingComponent>();
}

CastingComponent::~CastingComponent() = default;

bool CastingComponent::init() {
    setName(COMPONENT_NAME);
    Attribute* recharge = Attribute::create(1);
    // Keeps a strong slowdown from making the recharge run backwards; at 0 it stands still.
    recharge->setMinValue(0);
    registerAttribute("RechargeSpeed", recharge);
    // A chance in percent, rolled when a cast finishes.
    registerAttribute("InstantReloading", Attribute::create(0));
    return true;
}

void CastingComponent::setupWithDictionary(const engine::VariantMap& dictionary) {
    auto found = dictionary.find("Spells");
    if (found == dictionary.end() || !found->second.isList()) return;
    for (const engine::Variant& value : found->second.asValueList()) {
        const engine::VariantMap& entry = value.asValueMap();
        const int level = dictionaryGetInt(entry, "Level", 1);
        const std::string info = dictionaryGetString(entry, "Info", "");
        // With "Info" the spell comes from that file; without it the entry itself is the spell's
        // definition. The level comes from the entry either way.
        Spell* spell = info.empty() ? Spell::create(entry, level) : Spell::create(info, level);
        addSpell(spell);
    }
}

void CastingComponent::update(float dt) {
    // At speed 1.5, a frame of 0.02 s gives each spell 0.03 s of charge.
    const float seconds = dt * getAttribute("RechargeSpeed")->getValue();
    // A charge listener may grant or take spells while we walk.
    const auto snapshot = spells_;
    for (const auto& spell : snapshot) spell->charge(seconds);
}

void CastingComponent::addSpell(Spell* spell) {
    if (spell) spells_.emplace_back(spell);
}

// Removes one entry only, so a spell added twice remains once. A cast in progress goes on, as
// currentSpell_ holds its own reference.
void CastingComponent::removeSpell(Spell* spell) {
    auto found = std::find(spells_.begin(), spells_.end(), spell);
    if (found != spells_.end()) spells_.erase(found);
}

Spell* CastingComponent::getSpell(const std::string& name) const {
    for (const auto& spell : spells_)
        if (spell->getName() == name) return spell.get();
    return nullptr;
}

bool CastingComponent::ownsSpell(const Spell* spell) const {
    return std::find(spells_.begin(), spells_.end(), spell) != spells_.end();
}

void CastingComponent::castSpell(Spell* spell, Target* target) {
    std::vector<engine::RefPtr<Target>> targets;
    // A null target leaves the list empty: the cast still runs through start and finish and uses
    // up the spell, but launches nothing.
    if (target) targets.emplace_back(target);
    castSpell(spell, targets);
}

void CastingComponent::castSpell(Spell* spell, const std::vector<engine::RefPtr<Target>>& targets) {
    // Busy until finishSpellCasting clears currentSpell_; a request made meanwhile is dropped, not
    // queued.
    if (currentSpell_ || !spell) return;
    if (!ownsSpell(spell)) {
        WW_ASSERT_FAIL("%s", NOT_OWNED_MESSAGE);
        return;
    }
    if (!spell->isReady()) return;
    // Delegates and projectiles run unrelated code that may release this component, so it is held
    // until the call returns.
    engine::RefPtr<CastingComponent> self(this);
    currentSpell_ = spell;
    // Stored because an animated cast fires later, from the callback, when the caller's list may
    // be gone.
    targets_ = targets;
    notifyListeners([](CastingDelegate* delegate) { delegate->didStartSpellCasting(); });
    if (!currentSpell_) return;  // a delegate finished it already

    const std::string animationName = spell->getAnimationName();
    AnimationComponent* animation = getComponent<AnimationComponent>();
    if (!animationName.empty() && animation && animation->hasAnimation(animationName)) {
        animation->setTimeScale(1.0f, AnimationComponent::CASTING_TRACK);
        // Name and flag are set before the animation runs, so events raised inside runAnimation
        // already match this cast.
        listenedAnimation_ = animationName;
        fired_ = false;
        animation->addAnimationListener(this, animationName);
        animation->runAnimation(animationName, false, AnimationComponent::CASTING_TRACK);
    } else {
        doCast();
        finishSpellCasting();
    }
}

void CastingComponent::onAnimationStateChanged(engine::AnimationEventType event,
                                               const std::string& animationName,
                                               const engine::SkeletonEvent* /*eventData*/) {
    // Drops events of other animations and those arriving when no cast is running.
    if (!currentSpell_ || animationName != listenedAnimation_) return;
    engine::RefPtr<CastingComponent> self(this);
    switch (event) {
        case engine::AnimationEventType::Start:
            fired_ = false;
            break;
        case engine::AnimationEventType::Event:
            // Only the first keyed event fires, so an animation with several of them still
            // launches once.
            if (fired_) break;
            fired_ = true;
            doCast();
            break;
        case engine::AnimationEventType::Complete:
            // An animation without a firing event is reported and the spell fires now, so the cast
            // isn't lost.
            if (!WW_CHECK(fired_, "casting animation %s completed without its firing event",
                          animationName.c_str()))
                doCast();
            // Listening must stop before the finish: a delegate may start the next cast from
            // there, and stopping afterwards would cut off that new cast's animation.
            stopListeningToAnimation();
            finishSpellCasting();
            break;
        case engine::AnimationEventType::End:
            // Replaced before completing (another animation took the track): the cast ends here,
            // firing what it had not fired yet, so the unit is never left casting.
            if (!fired_) doCast();
            stopListeningToAnimation();
            finishSpellCasting();
            break;
    }
}

void CastingComponent::stopListeningToAnimation() {
    // An empty name means nothing is being listened to, so repeated calls do nothing.
    if (listenedAnimation_.empty()) return;
    if (AnimationComponent* animation = getComponent<AnimationComponent>())
        animation->removeAnimationListener(this, listenedAnimation_);
    listenedAnimation_.clear();
}

// The improvement attribute serves as a calculator: each damage impact overwrites its base value
// and reads the result back through the modifiers. The result goes into a clone, because the
// spell's own impact is reused by later casts and must not change. Other impacts are passed on
// shared.
std::vector<engine::RefPtr<Effect>> CastingComponent::impactsFor(Spell* spell) const {
    const auto& impacts = spell->getImpacts();
    auto found = damageImprovements_.find(spell->getName());
    if (found == damageImprovements_.end()) return impacts;
    std::vector<engine::RefPtr<Effect>> improved;
    for (const auto& impact : impacts) {
        auto* damage = dynamic_cast<DamageEffect*>(impact.get());
        if (!damage) {
            improved.push_back(impact);
            continue;
        }
        engine::RefPtr<DamageEffect> clone(static_cast<DamageEffect*>(damage->clone()));
        found->second->setBaseValue(damage->getDamageValue() * damage->getMultiplier());
        clone->setDamageValue(found->second->getValue());
        improved.emplace_back(clone.get());
    }
    return improved;
}

Projectile* CastingComponent::launchSpellProjectile(Spell* spell, Target* target) {
    if (!spell) return nullptr;
    std::vector<engine::RefPtr<Effect>> effects;
    auto improvements = improvements_.find(spell->getName());
    // Improvements go in ahead of the spell's impacts.
    if (improvements != improvements_.end()) effects = improvements->second;
    for (const auto& impact : impactsFor(spell)) effects.push_back(impact);
    return launchSpellProjectile(spell, target, getOwner(), effects);
}

Projectile* CastingComponent::launchSpellProjectile(Spell* spell, Target* target, engine::Node* caster,
                                                    const std::vector<engine::RefPtr<Effect>>& effects) {
    // The parent is required because the projectile is added beside the caster, not under it.
    if (!spell || !target || !caster || !caster->getParent() || !spell->getProjectile()) return nullptr;
    engine::Node* node = ComponentsLoader::getInstance().instantiatePrefab(spell->getProjectile());
    Projectile* projectile = findComponent<Projectile>(node);
    if (!WW_CHECK(projectile, "spell %s launches no projectile", spell->getName().c_str())) return nullptr;
    // The launch may end the flight at once and remove the projectile, or its impacts may remove
    // the caster; both are held until this returns.
    engine::RefPtr<Projectile> held(projectile);
    engine::RefPtr<engine::Node> heldCaster(caster);
    // Team, effects and overrides are all in place before the node enters the scene and launches,
    // so a hit during launch already uses them. A caster without a team gives the projectile none.
    if (TeamComponent* team = findComponent<TeamComponent>(caster))
        node->addComponent(TeamComponent::create(team->getTeamNumber(), false));
    projectile->addEffects(effects);
    ComponentsLoader::getInstance().overrideAttributes(node, spell->getProjectileOverrides(), false);
    caster->getParent()->addChild(node);
    projectile->launch(target, caster);
    return projectile;
}

void CastingComponent::doCast() {
    // Copies, because a launch can lead back here and finish the cast, which clears targets_ while
    // the loop is running.
    engine::RefPtr<Spell> spell = currentSpell_;
    const auto targets = targets_;
    // Validity is tested at firing time, as a target may have gone during the animation.
    for (const auto& target : targets)
        if (target && target->isValid()) launchSpellProjectile(spell.get(), target.get());
}

void CastingComponent::finishSpellCasting() {
    // A second call finds no current spell, so the use is counted and delegates are told once per
    // cast.
    if (!currentSpell_) return;
    engine::RefPtr<Spell> spell = currentSpell_;
    targets_.clear();
    spell->didUsed();
    // Must follow didUsed, so the refill applies to the spell after its use. With the attribute at
    // 25, a roll of 0.2 gives 20 and refills a whole cooldown; 0.3 gives 30 and doesn't.
    if (frand() * 100 < getAttribute("InstantReloading")->getValue()) spell->charge(spell->getCooldown());
    // Cleared before the delegates are told, otherwise a cast started from didFinishSpellCasting
    // would be refused as busy.
    currentSpell_ = nullptr;
    notifyListeners([](CastingDelegate* delegate) { delegate->didFinishSpellCasting(); });
}

void CastingComponent::addImprovementForSpell(Effect* effect, const std::string& name) {
    if (effect) improvements_[name].emplace_back(effect);
}

void CastingComponent::removeImprovementForSpell(Effect* effect, const std::string& name) {
    auto found = improvements_.find(name);
    if (found == improvements_.end()) return;
    auto& effects = found->second;
    auto position = std::find(effects.begin(), effects.end(), effect);
    // Takes out one occurrence, so an effect added twice needs two removals.
    if (position != effects.end()) effects.erase(position);
    if (effects.empty()) improvements_.erase(found);
}

void CastingComponent::addDamageImprovementForSpell(Modifier* modifier, const std::string& name) {
    auto& attribute = damageImprovements_[name];
    // One attribute per spell name gathers all its modifiers. The base of 1 is a placeholder that
    // impactsFor replaces before reading.
    if (!attribute) attribute = Attribute::create(1);
    attribute->addModifier(modifier, Attribute::PRE_ORDER);
}

void CastingComponent::removeDamageImprovementForSpell(Modifier* modifier, const std::string& name) {
    auto found = damageImprovements_.find(name);
    // The attribute stays in the map after its last modifier goes, so impactsFor keeps cloning for
    // that spell.
    if (found != damageImprovements_.end()) found->second->removeModifier(modifier);
}

// Gives nullptr until a damage improvement has been added for that name.
Attribute* CastingComponent::getDamageImprovement(const std::string& name) const {
    auto found = damageImprovements_.find(name);
    return found == damageImprovements_.end() ? nullptr : found->second.get();
}

void CastingComponent::onExit() {
    stopListeningToAnimation();
}

// Covers removal from a node that stays in the scene; after onExit it finds nothing left to stop.
void CastingComponent::onRemove() {
    stopListeningToAnimation();
}

}  // namespace ww
