/*
 * Keeps named packs of effect descriptions, each with an absolute expiry time, and turns them into
 * live effects on request. Expiry needs no timer here: outdated packs leave the list when
 * removeExpiredEffects runs, and getEffects runs it first.
 */
#include "progression/StaticEffectsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Collections.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "combat/EffectsLoader.h"

namespace ww {

namespace {

double nowInWholeSeconds() {
    return std::floor(engine::Clock::get().now());
}

}  // namespace

bool StaticEffectsManager::init(const engine::VariantMap& saved) {
    loadFromMap(saved);
    return true;
}

// Posts no event, so loading does not set off a save. Packs already past their time are loaded too
// and stay until the next sweep.
void StaticEffectsManager::loadFromMap(const engine::VariantMap& saved) {
    entries_.clear();
    for (const auto& [name, value] : saved) {
        if (!WW_CHECK(value.isMap(), "static effects pack %s is not a dictionary", name.c_str())) continue;
        const engine::VariantMap& pack = value.asValueMap();
        EffectEntryInfo entry;
        entry.expireTime = dictionaryGetValue(pack, "ExpireTime").asDouble();
        entry.name = name;
        entry.effects = dictionaryGetVector(pack, "Effects");
        entries_.push_back(std::move(entry));
    }
}

void StaticEffectsManager::toValueMap(engine::VariantMap& dictionary) const {
    for (const EffectEntryInfo& entry : entries_)
        dictionary[entry.name] =
            engine::VariantMap{{"ExpireTime", entry.expireTime}, {"Effects", entry.effects}};
}

void StaticEffectsManager::addEffects(const std::string& name, const engine::VariantList& effects,
                                      double duration) {
    auto same =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.name == name; });
    if (same != entries_.end()) {
        WW_ASSERT_FAIL("static effects pack %s added twice", name.c_str());
        entries_.erase(same);
    }
    // The largest double is later than any clock reading, so the sweep keeps such a pack.
    const double expireTime =
        duration > 0 ? nowInWholeSeconds() + duration : std::numeric_limits<double>::max();
    entries_.push_back({expireTime, name, effects});
    postUpdated();
}

void StaticEffectsManager::removeExpiredEffects() {
    const double now = nowInWholeSeconds();
    const std::size_t before = entries_.size();
    std::erase_if(entries_, [now](const auto& entry) { return entry.expireTime <= now; });
    // Posting only after a real removal keeps a plain getEffects call from causing a save.
    if (entries_.size() != before) postUpdated();
}

std::vector<engine::RefPtr<Effect>> StaticEffectsManager::getEffects() {
    removeExpiredEffects();
    std::vector<engine::RefPtr<Effect>> effects;
    for (const EffectEntryInfo& entry : entries_) {
        std::vector<engine::RefPtr<Effect>> pack =
            EffectsLoader::getInstance().createArrayOfEffects(entry.effects);
        effects.insert(effects.end(), pack.begin(), pack.end());
    }
    return effects;
}

void StaticEffectsManager::postUpdated() {
    // A listener may drop the last reference to the manager while the event is being delivered.
    engine::RefPtr<StaticEffectsManager> keep(this);
    postEvent(EFFECTS_UPDATED_EVENT, this);
}

}  // namespace ww
