/*
 * Launches a spell's projectiles as the result of an effect. The spell is loaded once from the
 * effect's data and shared by clones; apply passes the owner and the effect's target to cast,
 * which turns the spell's targeting type into a list of targets and launches at each through the
 * static launcher of CastingComponent. A file-wide counter of running casts, raised and lowered by
 * a guard object, bounds chains in which an impact casts again. The description lookup is separate
 * and only reads the spell.
 */
#include "combat/CastSpellEffect.h"

#include <vector>

#include "app/Collections.h"
#include "app/GameEvents.h"
#include "app/TagManager.h"
#include "base/Log.h"
#include "battle/Wall.h"
#include "battle/WallPart.h"
#include "combat/CastingComponent.h"
#include "combat/Spell.h"
#include "scene/Node.h"
#include "units/TargetNode.h"
#include "units/TargetPosition.h"

namespace ww {

namespace {

// Shared by all effects of this class, since a runaway chain may pass through several different
// instances.
int castNesting = 0;
bool nestingReported = false;

// Counts one cast in flight; the report of a runaway chain is allowed again once all have ended.
class NestingGuard {
public:
    NestingGuard() { ++castNesting; }
    ~NestingGuard() {
        if (--castNesting == 0) nestingReported = false;
    }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

}  // namespace

CastSpellEffect::CastSpellEffect(const std::string& name, Spell* spell) : Effect(name), spell_(spell) {}

CastSpellEffect::~CastSpellEffect() = default;

CastSpellEffect* CastSpellEffect::create(Spell* spell) {
    return engine::makeAutoreleased<CastSpellEffect>(EFFECT_NAME, spell);
}

Effect* CastSpellEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    return create(loadSpell(dictionary, EFFECT_NAME));
}

// Both failures return nullptr, which create stores as it is; cast then returns early.
Spell* CastSpellEffect::loadSpell(const engine::VariantMap& dictionary, const char* className) {
    if (!WW_CHECK(dictionary.count("SpellName"), "%s effect without SpellName", className)) return nullptr;
    const std::string name = dictionaryGetString(dictionary, "SpellName");
    Spell* spell = Spell::create(Spell::FOLDER + name + ".plist", dictionaryGetInt(dictionary, "Level", 0));
    if (!WW_CHECK(spell && spell->getProjectile(), "%s: spell %s has no Projectile", className, name.c_str()))
        return nullptr;
    return spell;
}

engine::Variant CastSpellEffect::describeSpell(const Spell* spell, const std::string& key) {
    if (!spell) return {};
    if (key == "LevelSpell") return spell->getLevel();
    if (key == "NameSpell") return spell->getName();
    if (key == "Cooldown") return spell->getCooldown();
    // A key such as "Burn/Time" splits at the first slash into effect name "Burn" and inner key
    // "Time"; a key without a slash that matched nothing above gives null.
    const std::size_t split = key.find('/');
    if (split == std::string::npos) return {};
    const std::string effectName = key.substr(0, split);
    const std::string innerKey = key.substr(split + 1);
    // An impact of that name settles the answer, even a null one; the overrides are searched only
    // when no such impact exists.
    if (Effect* impact = const_cast<Spell*>(spell)->getEffectNamed(effectName))
        return impact->getDescriptionValueForKey(innerKey);
    const engine::VariantMap& overrides = spell->getProjectileOverrides();
    auto found = overrides.find(effectName);
    if (found == overrides.end() || !found->second.isMap()) return {};
    const engine::VariantMap& values = found->second.asValueMap();
    auto value = values.find(innerKey);
    return value != values.end() ? value->second : engine::Variant();
}

engine::Variant CastSpellEffect::getDescriptionValueForKey(const std::string& key) const {
    engine::Variant value = describeSpell(spell_.get(), key);
    return value.isNull() ? Effect::getDescriptionValueForKey(key) : value;
}

Effect* CastSpellEffect::clone() const {
    auto* copy = engine::makeAutoreleased<CastSpellEffect>(getName(), spell_.get());
    copyBaseTo(*copy);
    return copy;
}

void CastSpellEffect::apply() {
    if (engine::Node* owner = getOwner()) cast(owner, getTarget());
}

void CastSpellEffect::cast(engine::Node* caster, engine::Node* targetNode) {
    if (!spell_ || !caster || !targetNode) return;
    // Checked before the guard is made, so a refused cast isn't counted. With a limit of 8, eight
    // casts may be running at once and the ninth, nested inside them, returns here.
    if (castNesting >= MAX_NESTING) {
        if (!nestingReported) {
            nestingReported = true;
            WW_ASSERT_FAIL("spell %s casts itself past %d nested casts", spell_->getName().c_str(),
                           MAX_NESTING);
        }
        return;
    }
    NestingGuard nesting;
    // A launch can set off impacts that release this effect or its spell, so both are held until
    // the loop ends.
    engine::RefPtr<CastSpellEffect> keepAlive(this);
    engine::RefPtr<Spell> spell = spell_;

    std::vector<engine::RefPtr<Target>> targets;
    switch (spell->getTargetingType()) {
        case Spell::TYPE_SELF:
            // Without an owner, a self-targeted spell falls back to the target node's position.
            if (engine::Node* owner = getOwner())
                targets.emplace_back(TargetNode::create(owner));
            else
                targets.emplace_back(TargetPosition::create(targetNode->getPosition()));
            break;
        case Spell::TYPE_WALL:
            // One target for each wall part; with no wall the list stays empty and nothing is
            // launched.
            if (auto* wall = TagManager::getInstance().getObject<Wall>(GameTags::WALL))
                for (const auto& part : wall->getWallParts())
                    targets.emplace_back(TargetNode::create(part.get()));
            break;
        case Spell::TYPE_NODE:
            targets.emplace_back(TargetNode::create(targetNode));
            break;
        default:
            // Other targeting types aim at the coordinates the node has now; the target is given
            // no link to the node itself.
            targets.emplace_back(TargetPosition::create(targetNode->getPosition()));
            break;
    }
    // A copy, so each projectile of this cast gets the same effects even if a launch alters the
    // spell's own list.
    const std::vector<engine::RefPtr<Effect>> impacts = spell->getImpacts();
    for (const auto& target : targets)
        CastingComponent::launchSpellProjectile(spell.get(), target.get(), caster, impacts);
}

}  // namespace ww
