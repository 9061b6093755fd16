/*
 * Binds names to types in two shared registries, so that other code can ask for an object by
 * string: component factories go to ComponentsLoader, node classes to NodeClassLibrary. Both
 * methods are static and keep no state of their own; what they write lives in those registries. No
 * component or node is built here: a factory runs its create() when somebody calls it later. The
 * two methods do not depend on each other, but each has to run before the first lookup of a name
 * it supplies. The long include list is needed because the templates use the complete types.
 */
#include "app/GameRegistry.h"

#include <utility>

#include "app/AnimatedObject.h"
#include "app/BMLabel.h"
#include "app/ClippingMaskNode.h"
#include "app/DescriptionPad.h"
#include "app/MenuButton.h"
#include "app/MoneyNode.h"
#include "app/ProfileMoneyNode.h"
#include "app/RewardNode.h"
#include "app/ToggleSoundButton.h"
#include "app/TweenDisplayNode.h"
#include "combat/AnimationProjectile.h"
#include "combat/AuraProjectile.h"
#include "combat/BarrelProjectile.h"
#include "combat/BulletTrail.h"
#include "combat/CastingComponent.h"
#include "combat/CloningProjectile.h"
#include "combat/EffectsComponent.h"
#include "combat/ExplosionProjectile.h"
#include "combat/GrenadeProjectile.h"
#include "combat/GroundAreaProjectile.h"
#include "combat/InstantProjectile.h"
#include "combat/LifeDrainProjectile.h"
#include "combat/MineProjectile.h"
#include "combat/RayProjectile.h"
#include "combat/SelfExplosionProjectile.h"
#include "combat/SkyFallProjectile.h"
#include "combat/SpellButtonLoader.h"
#include "combat/StaticAreaProjectile.h"
#include "combat/StraightLineProjectile.h"
#include "combat/WallAttachmentProjectile.h"
#include "combat/WeaponComponent.h"
#include "entity/BaseComponent.h"
#include "entity/ComponentsLoader.h"
#include "entity/InfoComponent.h"
#include "entity/TagComponent.h"
#include "layout/NodeClassLibrary.h"
#include "physics/PhysicsComponent.h"
#include "progression/EnergyBar.h"
#include "progression/EquipmentComponent.h"
#include "progression/SkillsComponent.h"
#include "screens/HeroSelector.h"
#include "screens/SkillButton.h"
#include "units/AnimationComponent.h"
#include "units/BloodComponent.h"
#include "units/DeathComponent.h"
#include "units/EnemyUnit.h"
#include "units/HealthComponent.h"
#include "units/MovementComponent.h"
#include "units/PerspectiveHandlerComponent.h"
#include "units/ResurrectionComponent.h"
#include "units/StateHandlerComponent.h"
#include "units/TargetTrackerComponent.h"
#include "units/TeamComponent.h"
#include "units/TeleportComponent.h"
#include "units/TroopComponent.h"
#include "units/UnitSpawnerComponent.h"

namespace ww {

namespace {

// Makes a factory whose type is fixed at compile time: the lambda captures nothing, and each call
// returns what T::create() gives without arguments. A class that needs arguments gets its own
// lambda in the table instead, as MovementComponent does with create(0).
template <class T>
ComponentsLoader::Factory factoryOf() {
    // The cast gives every instance of this template the same return type whatever T is, and a
    // class unrelated to BaseComponent fails to compile here.
    return [] { return static_cast<BaseComponent*>(T::create()); };
}

}  // namespace

// Builds a local table, then hands it over row by row. The string on the left is what a lookup has
// to match. Many rows take it from a constant of the class, while the rows named after a
// projectile class and the two PerspectiveHandler rows spell it out, so renaming one of those
// classes leaves its registered name as it was. PerspectiveHandler and PerspectiveHandler_NU build
// the same class and differ in the flag given to create(), true for the first and false for the
// second.
void GameRegistry::registerComponents() {
    // In data order; the commented rows are still to come.
    const std::pair<const char*, ComponentsLoader::Factory> table[] = {
        {AnimationComponent::COMPONENT_NAME, factoryOf<AnimationComponent>()},
        {MovementComponent::COMPONENT_NAME,
         [] { return static_cast<BaseComponent*>(MovementComponent::create(0)); }},
        {PhysicsComponent::COMPONENT_NAME, factoryOf<PhysicsComponent>()},
        {HealthComponent::COMPONENT_NAME,
         [] {
             // A factory takes no arguments, so the maximum has to be a constant. Each
             // HealthComponent built by name is created with this same value, and anything
             // particular to one unit has to be applied after creation.
             return static_cast<BaseComponent*>(
                 HealthComponent::create(HealthComponent::REGISTRY_MAX_HEALTH));
         }},
        {DeathComponent::COMPONENT_NAME, factoryOf<DeathComponent>()},
        {TeamComponent::COMPONENT_NAME,
         [] {
             // Here too the arguments are the same for each component built by name; the real team
             // of a unit cannot be passed through the factory.
             return static_cast<BaseComponent*>(TeamComponent::create(TeamComponent::REGISTRY_TEAM, true));
         }},
        {WeaponComponent::COMPONENT_NAME, factoryOf<WeaponComponent>()},
        {EffectsComponent::COMPONENT_NAME, factoryOf<EffectsComponent>()},
        {BulletTrail::COMPONENT_NAME, factoryOf<BulletTrail>()},
        {"StraightLineProjectile", factoryOf<StraightLineProjectile>()},
        {"SkyFallProjectile", factoryOf<SkyFallProjectile>()},
        {"InstantProjectile", factoryOf<InstantProjectile>()},
        {"StaticAreaProjectile", factoryOf<StaticAreaProjectile>()},
        {"GroundAreaProjectile", factoryOf<GroundAreaProjectile>()},
        {"WallAttachmentProjectile", factoryOf<WallAttachmentProjectile>()},
        {"AnimationProjectile", factoryOf<AnimationProjectile>()},
        {"ExplosionProjectile", factoryOf<ExplosionProjectile>()},
        {"CloningProjectile", factoryOf<CloningProjectile>()},
        {"AuraProjectile", factoryOf<AuraProjectile>()},
        {"SelfExplosionProjectile", factoryOf<SelfExplosionProjectile>()},
        {"RayProjectile", factoryOf<RayProjectile>()},
        {"MineProjectile", factoryOf<MineProjectile>()},
        {"BarrelProjectile", factoryOf<BarrelProjectile>()},
        {"GrenadeProjectile", factoryOf<GrenadeProjectile>()},
        {"LifeDrainProjectile", factoryOf<LifeDrainProjectile>()},
        {CastingComponent::COMPONENT_NAME, factoryOf<CastingComponent>()},
        {BloodComponent::COMPONENT_NAME, factoryOf<BloodComponent>()},
        {EquipmentComponent::COMPONENT_NAME, factoryOf<EquipmentComponent>()},
        {TagComponent::COMPONENT_NAME, factoryOf<TagComponent>()},
        {SkillsComponent::COMPONENT_NAME, factoryOf<SkillsComponent>()},
        {InfoComponent::COMPONENT_NAME, factoryOf<InfoComponent>()},
        {"PerspectiveHandler",
         [] { return static_cast<BaseComponent*>(PerspectiveHandlerComponent::create(true)); }},
        {"PerspectiveHandler_NU",
         [] { return static_cast<BaseComponent*>(PerspectiveHandlerComponent::create(false)); }},
        {EnemyUnit::REGISTERED_NAME, factoryOf<EnemyUnit>()},
        {ResurrectionComponent::COMPONENT_NAME, factoryOf<ResurrectionComponent>()},
        {TroopComponent::COMPONENT_NAME, factoryOf<TroopComponent>()},
        {TargetTrackerComponent::COMPONENT_NAME, factoryOf<TargetTrackerComponent>()},
        {StateHandlerComponent::COMPONENT_NAME, factoryOf<StateHandlerComponent>()},
        {TeleportComponent::COMPONENT_NAME, factoryOf<TeleportComponent>()},
        {UnitSpawnerComponent::COMPONENT_NAME, factoryOf<UnitSpawnerComponent>()},
    };
    // A later registration replaces an earlier one of the same name, so if two rows shared a name
    // the lower one would win. Keep the names in the table distinct.
    ComponentsLoader& loader = ComponentsLoader::getInstance();
    for (const auto& [name, factory] : table) loader.registerComponentLoader(name, factory);
}

// Ties each class to the name a layout uses for it, so call it before reading a layout that
// mentions one of them. MainMenuScene has no row here: it registers itself in createFromLayout,
// just before its own layout is read.
void GameRegistry::registerLayoutClasses() {
    // In launch order; the commented rows are still to come.
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    library.registerClass<ClippingMaskNode>(ClippingMaskNode::LAYOUT_CLASS_NAME);
    library.registerClass<MoneyNode>(MoneyNode::LAYOUT_CLASS_NAME);
    library.registerClass<ProfileMoneyNode>(ProfileMoneyNode::LAYOUT_CLASS_NAME);
    // MainMenuScene hooks up its buttons by casting nodes to MenuButton, so a node that a layout
    // builds as an unrelated class gets no callback there.
    library.registerClass<MenuButton>(MenuButton::LAYOUT_CLASS_NAME);
    library.registerClass<DescriptionPad>(DescriptionPad::LAYOUT_CLASS_NAME);
    library.registerClass<AnimatedObject>(AnimatedObject::LAYOUT_CLASS_NAME);
    library.registerClass<HeroSelector>(HeroSelector::LAYOUT_CLASS_NAME);
    library.registerClass<TweenDisplayNode>(TweenDisplayNode::LAYOUT_CLASS_NAME);
    library.registerClass<ToggleSoundButton>(ToggleSoundButton::LAYOUT_CLASS_NAME);
    // "PageViewer" PageViewer
    SpellButtonLoader::registerIn(library);
    library.registerClass<EnergyBar>(EnergyBar::LAYOUT_CLASS_NAME);
    // "Banner" BannerNode
    library.registerClass<RewardNode>(RewardNode::LAYOUT_CLASS_NAME);
    library.registerClass<BMLabel>(BMLabel::LAYOUT_CLASS_NAME);
    library.registerClass<SkillButton>(SkillButton::LAYOUT_CLASS_NAME);
}

}  // namespace ww
