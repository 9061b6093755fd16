// Shape files: the cache reads the file, then every shape goes onto a dynamic body that may
// rotate (so Box2D computes its mass and inertia), and the world steps once with the bodies
// overlapping.
#include <box2d/box2d.h>

#include "fuzz/FuzzTarget.h"
#include "physics/GB2ShapeCache.h"
#include "platform/Plist.h"

WW_FUZZ_TARGET(physics_shapes, "GameResources/GamePhysics.plist tests/fixtures/**/*Physics*.plist") {
    ww::GB2ShapeCache& cache = ww::GB2ShapeCache::getInstance();
    cache.reset();
    cache.addShapesWithDictionary(engine::parsePlistDictionary(fuzz::asText(data, size)), "fuzz.plist");

    b2World world(b2Vec2(0, 0));
    const engine::VariantMap file = engine::parsePlistDictionary(fuzz::asText(data, size));
    for (const auto& [name, body] :
         file.count("bodies") ? file.at("bodies").asValueMap() : engine::VariantMap{}) {
        (void)body;
        if (!cache.hasShape(name)) continue;
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        b2Body* created = world.CreateBody(&definition);
        cache.addFixturesToBody(created, name);
        created->SetFixedRotation(false);
        created->SetLinearVelocity(b2Vec2(1, 0));
        (void)cache.anchorPointForShape(name);
    }
    world.Step(1.0f / 60, 8, 3);
    cache.reset();
}
