/*
 * Turns a data dictionary into a spell and keeps track of its recharge. init stores the dictionary
 * and reads the fixed fields, while what depends on the level is looked up through
 * getCurrentLevelInfo, and the effects are built from it once. charge adds time until the cooldown
 * is reached and didUsed starts over; both report to the listeners through notifyProgress.
 */
#include "combat/Spell.h"

#include <algorithm>

#include "app/Collections.h"
#include "app/FileUtilsExtension.h"
#include "base/Log.h"
#include "combat/EffectsLoader.h"

namespace ww {

namespace {

// The position in the table is the enum value, so the names must keep the order of TargetingType:
// "Self" is found at 2, which is TYPE_SELF. An unknown name asserts and falls back to a position.
int targetingTypeFromName(const std::string& name) {
    static const char* const names[] = {"Position", "Node", "Self", "Wall", "Hero"};
    for (int i = 0; i < 5; ++i)
        if (name == names[i]) return i;
    WW_ASSERT_FAIL("unknown spell targeting type %s", name.c_str());
    return Spell::TYPE_POSITION;
}

const engine::VariantMap& emptyMap() {
    return engine::Variant::EmptyMap;
}

// Optional keys: absent is no error.
const engine::VariantList& optionalList(const engine::VariantMap& dictionary, const char* key) {
    // A value of another type counts as absent too. The result refers into the dictionary, so it
    // must not be kept longer than that.
    auto found = dictionary.find(key);
    return found != dictionary.end() && found->second.isList() ? found->second.asValueList()
                                                               : engine::Variant::EmptyList;
}

const engine::VariantMap& optionalMap(const engine::VariantMap& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found != dictionary.end() && found->second.isMap() ? found->second.asValueMap()
                                                              : engine::Variant::EmptyMap;
}

}  // namespace

Spell* Spell::create(const std::string& file, int level) {
    std::string path = file;
    if (path.find('/') == std::string::npos) path = FOLDER + path;
    // The two tests are independent: "Boss/Ice" keeps its folder and still gets the ending.
    if (path.find("plist") == std::string::npos) path += ".plist";
    return create(FileUtilsExtension::getInstance().getCachedValueMapFromFile(path), level);
}

Spell* Spell::create(const engine::VariantMap& dictionary, int level) {
    return engine::makeAutoreleased<Spell>(dictionary, level);
}

bool Spell::init(const engine::VariantMap& dictionary, int level) {
    // Data and level come first because getLevels and getCurrentLevelInfo read them further down.
    data_ = dictionary;
    level_ = level;
    const int levels = static_cast<int>(getLevels().size());
    // With 4 entries, levels 1 to 3 pass and 0 is reported as well. The result is not used, so
    // init goes on.
    WW_CHECK(level >= 1 && level < levels, "spell %s has no level %d (%d levels)",
             dictionaryGetString(dictionary, "Name", "").c_str(), level, levels);
    name_ = dictionaryGetString(dictionary, "Name", "");
    const engine::VariantMap& targeting = optionalMap(dictionary, "Targeting");
    // Any team other than "Ally" counts as the enemy.
    targetingTeam_ = dictionaryGetString(targeting, "Team", "Enemy") == "Ally" ? TEAM_ALLY : TEAM_ENEMY;
    targetingType_ = targetingTypeFromName(dictionaryGetString(targeting, "Type", "Position"));
    const engine::Variant& projectile = dictionaryGetValue(dictionary, "Projectile");
    if (!projectile.isNull()) projectile_ = Prefab::create(projectile);
    const engine::VariantMap& levelInfo = getCurrentLevelInfo();
    cooldown_ = levelInfo.count("Cooldown") ? dictionaryGetFloat(levelInfo, "Cooldown", 1)
                                            : dictionaryGetFloat(dictionary, "Cooldown", 1);
    charge_ = 0;
    return true;
}

Spell* Spell::copyWithLevel(int level) const {
    // Checked here because create would accept the level and fall back to another entry. The copy
    // starts with no charge and no listeners.
    if (level < 0 || level >= getMaxLevel()) return nullptr;
    return create(data_, level);
}

const engine::VariantList& Spell::getLevels() const {
    return optionalList(data_, "Levels");
}

const engine::VariantMap& Spell::getCurrentLevelInfo() const {
    const engine::VariantList& levels = getLevels();
    if (levels.empty()) return emptyMap();
    // A level past the list reads the last entry (reported when the spell was made).
    const std::size_t index =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(level_, 0)), 0, levels.size() - 1);
    return levels[index].asValueMap();
}

const std::vector<engine::RefPtr<Effect>>& Spell::getImpacts() {
    // A flag instead of a test for emptiness, so a level without effects is not built again on
    // each call.
    if (!impactsBuilt_) {
        impactsBuilt_ = true;
        impacts_ =
            EffectsLoader::getInstance().createArrayOfEffects(optionalList(getCurrentLevelInfo(), "Effects"));
    }
    return impacts_;
}

// The first match wins. The pointer is owned by the spell's list, not by the caller.
Effect* Spell::getEffectNamed(const std::string& name) {
    for (const auto& effect : getImpacts())
        if (effect->getName() == name) return effect.get();
    return nullptr;
}

const engine::VariantMap& Spell::getProjectileOverrides() const {
    return optionalMap(getCurrentLevelInfo(), "Overrides");
}

std::string Spell::getIcon() const {
    return dictionaryGetString(data_, "Icon");
}
std::string Spell::getAnimationName() const {
    return dictionaryGetString(data_, "Animation", "");
}
std::string Spell::getAimFrameName() const {
    return dictionaryGetString(data_, "AimFrame", DEFAULT_AIM_FRAME);
}

std::vector<std::string> Spell::getRequiredGameplayResources() const {
    std::vector<std::string> resources;
    for (const engine::Variant& value : optionalList(data_, "Resources"))
        resources.push_back(value.asString());
    return resources;
}

void Spell::charge(float seconds) {
    // A full spell ignores further time and tells the listeners nothing. The last step may
    // overshoot: with a cooldown of 10, 9.5 plus 1 stores 10.5 and reports 1.
    if (cooldown_ <= charge_) return;
    charge_ += seconds;
    const float progress = cooldown_ > 0 ? charge_ / cooldown_ : 1.0f;
    notifyProgress(std::min(progress, 1.0f));
}

void Spell::didUsed() {
    // Time charged beyond the cooldown is lost, not carried over to the next use.
    charge_ = 0;
    notifyProgress(0);
}

void Spell::addChargeListener(SpellChargeListener* listener) {
    // Null and duplicates are ignored, so one removal is enough for each listener.
    if (listener &&
        std::find(chargeListeners_.begin(), chargeListeners_.end(), listener) == chargeListeners_.end())
        chargeListeners_.push_back(listener);
}

void Spell::removeChargeListener(SpellChargeListener* listener) {
    auto found = std::find(chargeListeners_.begin(), chargeListeners_.end(), listener);
    if (found != chargeListeners_.end()) chargeListeners_.erase(found);
}

void Spell::notifyProgress(float progress) {
    // A callback may release the last outside reference to this spell, so it holds itself until
    // the loop ends.
    engine::RefPtr<Spell> self(this);
    // The loop runs over a copy because callbacks may change the list. A listener added meanwhile
    // waits for the next report, and one removed meanwhile is skipped: its pointer is compared but
    // not used, as the listener may already be gone.
    const auto snapshot = chargeListeners_;
    for (SpellChargeListener* listener : snapshot)
        if (std::find(chargeListeners_.begin(), chargeListeners_.end(), listener) != chargeListeners_.end())
            listener->didChangeRechargeProgress(this, progress);
}

}  // namespace ww
