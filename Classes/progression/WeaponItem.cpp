/*
 * Turns a property dictionary into a weapon and hands that weapon to whoever equips it. Creation
 * goes through the inventory loader, and init then fills the fields, settles on a projectile and
 * gathers the impacts. The "Damage" number is not kept as a field: it becomes one more impact, and
 * the text lookup adds it back up from there. Equipping passes the item itself to the wearer's
 * component.
 */
#include "progression/WeaponItem.h"

#include <cmath>

#include "app/Collections.h"
#include "combat/DamageEffect.h"
#include "combat/DamageType.h"
#include "combat/EffectsLoader.h"
#include "entity/Prefab.h"
#include "progression/InventoryLoader.h"
#include "progression/WeaponUser.h"
#include "scene/Component.h"
#include "scene/Node.h"

namespace ww {

namespace {

// An absent list is an empty one (these keys are optional).
const engine::VariantList& optionalList(const engine::VariantMap& dictionary, const char* key) {
    // The result is a reference into the dictionary when the key exists, so it must not be kept
    // longer than the dictionary.
    auto found = dictionary.find(key);
    return found != dictionary.end() ? found->second.asValueList() : engine::Variant::EmptyList;
}

Prefab* instantProjectile() {
    Prefab* prefab = Prefab::create();
    prefab->addComponent(Prefab::RENDERER_KEY, {{"Type", "Node"}});
    prefab->addComponent("InstantProjectile", {});
    return prefab;
}

}  // namespace

WeaponItem::~WeaponItem() = default;

// The folder is added only when "Weapons" occurs nowhere in the completed path. The cast makes the
// result null when the loader gives an item that is not a weapon.
WeaponItem* WeaponItem::create(const std::string& name) {
    std::string path = InventoryLoader::completePath(name);
    if (path.find(FOLDER) == std::string::npos) path = std::string(FOLDER) + "/" + path;
    return dynamic_cast<WeaponItem*>(InventoryLoader::getInstance().createInventoryItem(path));
}

bool WeaponItem::init(const engine::VariantMap& dictionary) {
    if (!EquippableItem::init(dictionary)) return false;
    // Set after the base init so that a slot kind read there cannot win.
    setSlotKind(WEAPON_SLOT);
    animation_ = dictionaryGetString(dictionary, "Animation", "");
    attachmentName_ =
        dictionaryGetString(dictionary, "AttachmentName", dictionaryGetString(dictionary, "Name", ""));
    attackSpeed_ = dictionaryGetFloat(dictionary, "AttackSpeed", 1);
    reloadDuration_ = dictionaryGetFloat(dictionary, "ReloadTime", -1);
    range_ = dictionaryGetFloat(dictionary, "Range", 0);
    // The fallback is the field just read, so Range must come first: Range 300 without MinRange
    // gives 300 for both. Ammo depends on MaxAmmo in the same way.
    minRange_ = dictionaryGetFloat(dictionary, "MinRange", range_);
    maxAmmo_ = dictionaryGetInt(dictionary, "MaxAmmo", 0);
    ammo_ = static_cast<float>(dictionaryGetInt(dictionary, "Ammo", maxAmmo_));
    penetrate_ = dictionaryGetBool(dictionary, "Penetrate", false);
    deviation_ = dictionaryGetFloat(dictionary, "Deviation", 0);

    if (auto projectile = dictionary.find("Projectile"); projectile != dictionary.end())
        projectile_ = Prefab::create(projectile->second);
    // Covers both a missing key and an entry that no prefab could be made from.
    if (!projectile_) projectile_ = instantProjectile();

    impacts_ = EffectsLoader::getInstance().createArrayOfEffects(optionalList(dictionary, "WeaponImpacts"));
    const float damage = dictionaryGetFloat(dictionary, "Damage", -1);
    // An absent, zero or negative Damage adds no impact.
    if (damage > 0) {
        const auto type = static_cast<DamageType>(dictionaryGetInt(dictionary, "DamageType", 0));
        impacts_.emplace_back(DamageEffect::create(damage, type));
    }
    return true;
}

engine::Variant WeaponItem::getValueForKeyPath(const std::string& path) const {
    if (path == "Damage") {
        int sum = 0;
        for (const auto& impact : impacts_)
            if (const auto* damage = dynamic_cast<const DamageEffect*>(impact.get()))
                sum += static_cast<int>(damage->getDamageValue());
        return sum;
    }
    if (path == "AttackSpeed") return attackSpeed_;
    if (path == "ReloadTime") return reloadDuration_;
    // Every path starting with "Impact" ends here: a malformed one or an unknown effect gives an
    // empty value and is not passed to the base. The first impact with the name wins.
    if (path.rfind("Impact", 0) == 0) {
        std::string word, effectName, key;
        if (!splitKeyPath(path, word, effectName, key)) return {};
        for (const auto& impact : impacts_)
            if (impact->getName() == effectName) return impact->getDescriptionValueForKey(key);
        return {};
    }
    return EquippableItem::getValueForKeyPath(path);
}

void WeaponItem::didEquip(engine::Node* node) {
    if (!node) return;
    // A node without the component, or with one that is no WeaponUser, is left alone.
    if (auto* weapon = dynamic_cast<WeaponUser*>(node->getComponent(WeaponUser::COMPONENT_NAME)))
        weapon->setupWithWeaponInfo(this);
}

void WeaponItem::didUnequip(engine::Node* /*node*/) {}

}  // namespace ww
