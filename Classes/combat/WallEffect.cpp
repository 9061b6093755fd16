/*
 * Passes an inner effect on to the parts of the wall and its interface copy. Apply and decline
 * both collect the receiving components afresh, so no pointers to wall parts are kept between
 * them. Apply hands out clones; decline names the inner effect itself, and the clones are matched
 * to it by identity.
 */
#include "combat/WallEffect.h"

#include <vector>

#include "app/GameEvents.h"
#include "app/TagManager.h"
#include "base/Log.h"
#include "battle/Wall.h"
#include "battle/WallPart.h"
#include "combat/EffectsComponent.h"
#include "combat/EffectsLoader.h"

namespace ww {

namespace {

// The wall parts and the wall shown in the interface, each with its effects component.
std::vector<EffectsComponent*> wallEffectsComponents() {
    // Parts without an effects component are left out; with no wall and no interface wall the list
    // is empty and the callers' loops do nothing.
    std::vector<EffectsComponent*> found;
    TagManager& tags = TagManager::getInstance();
    if (auto* wall = tags.getObject<Wall>(GameTags::WALL))
        for (const auto& part : wall->getWallParts())
            if (auto* effects = findComponent<EffectsComponent>(part.get())) found.push_back(effects);
    if (auto* guiWall = tags.getObject<engine::Node>(GameTags::GUI_WALL))
        if (auto* effects = findComponent<EffectsComponent>(guiWall)) found.push_back(effects);
    return found;
}

}  // namespace

// Reads the inner effect's name at once, which is why create turns null away first. An inner
// "Burn" gives "WallEffect/Burn".
WallEffect::WallEffect(Effect* inner) : Effect(NAME_PREFIX + inner->getName()), inner_(inner) {}

WallEffect* WallEffect::create(Effect* inner) {
    if (!WW_CHECK(inner, "wall effect without an inner effect")) return nullptr;
    return engine::makeAutoreleased<WallEffect>(inner);
}

Effect* WallEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    auto found = dictionary.find("Effect");
    if (!WW_CHECK(found != dictionary.end() && found->second.isMap(), "Wall effect without Effect"))
        return nullptr;
    return create(EffectsLoader::getInstance().createEffect(found->second.asValueMap()));
}

engine::Variant WallEffect::getDescriptionValueForKey(const std::string& key) const {
    engine::Variant value = inner_->getDescriptionValueForKey(key);
    // Null stands for a key the inner effect does not know; a value it does know hides the
    // wrapper's own.
    return value.isNull() ? Effect::getDescriptionValueForKey(key) : value;
}

Effect* WallEffect::clone() const {
    auto* copy = create(inner_->clone());
    copyBaseTo(*copy);
    return copy;
}

void WallEffect::apply() {
    for (EffectsComponent* effects : wallEffectsComponents()) effects->addPermanentEffect(inner_->clone());
}

void WallEffect::decline() {
    for (EffectsComponent* effects : wallEffectsComponents()) effects->removePermanentEffect(inner_);
}

}  // namespace ww
