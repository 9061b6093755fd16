#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Variant.h"
#include "physics/CollisionListener.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsSystem.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace ww::testing {

// What a listener heard, in order.
struct Heard {
    bool enter;
    PhysicsComponent* self;
    PhysicsComponent* other;
    bool operator==(const Heard&) const = default;
};

class RecordingListener : public CollisionListener {
public:
    void onEnterCollision(PhysicsComponent* self, PhysicsComponent* other) override {
        heard.push_back({true, self, other});
        if (onEnter) onEnter(self, other);
    }
    void onLeaveCollision(PhysicsComponent* self, PhysicsComponent* other) override {
        heard.push_back({false, self, other});
    }
    std::vector<Heard> heard;
    std::function<void(PhysicsComponent*, PhysicsComponent*)> onEnter;
};

// A running scene, an empty world at 200 px/m and a few test shapes (in pixels):
// "Box" 40 x 40 centred on the body; "TwoBoxes" two 10 x 10 boxes whose broad-phase boxes
// start 10 and 40 px right of the body; "Halves" a lower (group 1) and upper (group 2) box.
class PhysicsWorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A dynamic body on a node in the scene, with a recording listener.
    PhysicsComponent* addBody(engine::Vec2 position, CollisionFilter filter, const std::string& shape = "Box",
                              b2BodyType type = b2_dynamicBody, int zOrder = 0);
    void step(int times = 1);
    RecordingListener& listenerOf(PhysicsComponent* component);

    PhysicsSystem& physics = PhysicsSystem::getInstance();
    engine::RefPtr<engine::Scene> scene;
    std::vector<std::unique_ptr<RecordingListener>> listeners;
};

engine::VariantMap testShapeFile();

}  // namespace ww::testing
