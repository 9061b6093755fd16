#include "app/GameRegistry.h"

#include <utility>

#include "entity/BaseComponent.h"
#include "entity/ComponentsLoader.h"
#include "entity/InfoComponent.h"
#include "entity/TagComponent.h"
#include "physics/PhysicsComponent.h"

namespace ww {

namespace {

template <class T>
ComponentsLoader::Factory factoryOf() {
    return [] { return static_cast<BaseComponent*>(T::create()); };
}

}  // namespace

void GameRegistry::registerComponents() {
    // In data order; the commented rows are still to come.
    const std::pair<const char*, ComponentsLoader::Factory> table[] = {
        // "Animation"                AnimationComponent
        // "Movement"                 MovementComponent (speed 0)
        {PhysicsComponent::COMPONENT_NAME, factoryOf<PhysicsComponent>()},
        // "Health"                   HealthComponent (maximum health 100)
        // "Death"                    DeathComponent
        // "Team"                     TeamComponent
        // "Weapon"                   WeaponComponent
        // "Effects"                  EffectsComponent
        // "BulletTrail"              BulletTrail
        // "StraightLineProjectile"   StraightLineProjectile
        // "SkyFallProjectile"        SkyFallProjectile
        // "InstantProjectile"        InstantProjectile
        // "StaticAreaProjectile"     StaticAreaProjectile
        // "GroundAreaProjectile"     GroundAreaProjectile
        // "WallAttachmentProjectile" WallAttachmentProjectile
        // "AnimationProjectile"      AnimationProjectile
        // "ExplosionProjectile"      ExplosionProjectile
        // "CloningProjectile"        CloningProjectile
        // "AuraProjectile"           AuraProjectile
        // "SelfExplosionProjectile"  SelfExplosionProjectile
        // "RayProjectile"            RayProjectile
        // "MineProjectile"           MineProjectile
        // "BarrelProjectile"         BarrelProjectile
        // "GrenadeProjectile"        GrenadeProjectile
        // "LifeDrainProjectile"      LifeDrainProjectile
        // "Casting"                  CastingComponent
        // "Blood"                    BloodComponent
        // "Equipment"                EquipmentComponent
        {TagComponent::COMPONENT_NAME, factoryOf<TagComponent>()},
        // "Skills"                   SkillsComponent
        {InfoComponent::COMPONENT_NAME, factoryOf<InfoComponent>()},
        // "PerspectiveHandler"       PerspectiveHandlerComponent (flag true)
        // "PerspectiveHandler_NU"    PerspectiveHandlerComponent (flag false)
        // "EnemyUnit"                EnemyUnit
        // "Resurrection"             ResurrectionComponent
        // "Troop"                    TroopComponent
        // "TargetTracker"            TargetTrackerComponent
        // "StateHandler"             StateHandlerComponent
        // "Teleport"                 TeleportComponent
        // "UnitSpawner"              UnitSpawnerComponent
    };
    ComponentsLoader& loader = ComponentsLoader::getInstance();
    for (const auto& [name, factory] : table) loader.registerComponentLoader(name, factory);
}

void GameRegistry::registerLayoutClasses() {
    // In launch order; each class joins as it lands:
    //   "ClippingNode" ClippingMaskNode, "MoneyNode" MoneyNode, "ProfileMoneyNode" ProfileMoneyNode,
    //   "MenuButton" MenuButton, "DescriptionPad" DescriptionPad, "AnimatedObject" AnimatedObject,
    //   "HeroSelector" HeroSelector, "TweenDisplay" TweenDisplayNode, "SoundButton" ToggleSoundButton,
    //   "PageViewer" PageViewer, "EnergyBar" EnergyBar, "Banner" BannerNode, "RewardNode" RewardNode,
    //   "BMLabel" BMLabel, "SkillButton" SkillButton.
}

}  // namespace ww
