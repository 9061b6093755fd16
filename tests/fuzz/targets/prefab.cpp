// Prefabs through the component registry: the prefab dictionary (with its derivations and
// overrides), then an entity built from it, every component set up by its registered factory,
// shown in a running scene for two frames with the physics world stepping.
#include "entity/Prefab.h"
#include "app/GameRegistry.h"
#include "fuzz/FuzzTarget.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsSystem.h"
#include "platform/Plist.h"
#include "scene/Director.h"
#include "scene/Node.h"

WW_FUZZ_TARGET(prefab,
               "GameResources/Units/**/*.plist GameResources/Custom?Prefabs/*.plist "
               "tests/fixtures/fuzz/prefab/*.plist") {
    static const bool registered = [] {
        ww::GameRegistry::registerComponents();
        ww::GB2ShapeCache::getInstance().addShapesWithFile("GamePhysics.plist");
        return true;
    }();
    (void)registered;
    const engine::RefPtr<ww::Prefab> prefab(
        ww::Prefab::create(engine::parsePlistDictionary(fuzz::asText(data, size))));
    if (!prefab) return;
    engine::Node* entity = prefab->instantiate();
    if (!entity) return;
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(entity);
    director.runWithScene(scene);
    ww::PhysicsSystem& physics = ww::PhysicsSystem::getInstance();
    physics.startSimulation();  // bodies move as the data says
    director.mainLoop(1.0f / 60);
    director.mainLoop(0.5f);
    physics.stopSimulation();
    physics.destroyBodies();
    director.reset();
}
