#include "progression/WeaponItem.h"

#include "app/Collections.h"
#include "app/FileUtilsExtension.h"
#include "combat/DamageEffect.h"
#include "combat/EffectsLoader.h"
#include "progression/WeaponUser.h"
#include "scene/Component.h"
#include "scene/Node.h"

namespace ww {

namespace {

Prefab* instantProjectile() {
    Prefab* prefab = Prefab::create();
    prefab->addComponent(Prefab::RENDERER_KEY, engine::VariantMap{{"Type", engine::Variant("Node")}});
    prefab->addComponent("InstantProjectile", engine::VariantMap{});
    return prefab;
}

}  // namespace

WeaponItem* WeaponItem::create(const std::string& name) {
    std::string path = name;
    if (path.find("plist") == std::string::npos) path += ".plist";
    if (path.find(FOLDER) == std::string::npos) path = std::string(FOLDER) + "/" + path;
    WeaponItem* item =
        createWithDictionary(FileUtilsExtension::getInstance().getCachedValueMapFromFile(path));
    if (item) item->setFilePath(path);
    return item;
}

WeaponItem* WeaponItem::createWithDictionary(const engine::VariantMap& dictionary) {
    return engine::makeAutoreleased<WeaponItem>(dictionary);
}

bool WeaponItem::init(const engine::VariantMap& dictionary) {
    if (!InventoryItem::init(dictionary)) return false;
    animation_ = dictionaryGetString(dictionary, "Animation", "");
    attachmentName_ =
        dictionaryGetString(dictionary, "AttachmentName", dictionaryGetString(dictionary, "Name", ""));
    attackSpeed_ = dictionaryGetFloat(dictionary, "AttackSpeed", 1);
    reloadDuration_ = dictionaryGetFloat(dictionary, "ReloadTime", -1);
    range_ = dictionaryGetFloat(dictionary, "Range", 0);
    minRange_ = dictionaryGetFloat(dictionary, "MinRange", range_);
    maxAmmo_ = dictionaryGetInt(dictionary, "MaxAmmo", 0);
    ammo_ = static_cast<float>(dictionaryGetInt(dictionary, "Ammo", maxAmmo_));
    penetrate_ = dictionaryGetBool(dictionary, "Penetrate", false);
    deviation_ = dictionaryGetFloat(dictionary, "Deviation", 0);
    const engine::Variant projectile = getValueForKeyPath(dictionary, "Projectile");
    projectile_ = projectile.isNull() ? instantProjectile() : Prefab::create(projectile);
    const engine::Variant impacts = getValueForKeyPath(dictionary, "WeaponImpacts");
    if (impacts.isList()) impacts_ = EffectsLoader::getInstance().createArrayOfEffects(impacts.asValueList());
    const float damage = dictionaryGetFloat(dictionary, "Damage", -1);
    if (damage > 0) {
        const auto type = static_cast<DamageType>(dictionaryGetInt(dictionary, "DamageType", 0));
        impacts_.emplace_back(DamageEffect::create(damage, type));
    }
    return true;
}

void WeaponItem::didEquip(engine::Node* node) {
    if (!node) return;
    if (auto* weapon = dynamic_cast<WeaponUser*>(node->getComponent(WeaponUser::COMPONENT_NAME)))
        weapon->setupWithWeaponInfo(this);
}

}  // namespace ww
