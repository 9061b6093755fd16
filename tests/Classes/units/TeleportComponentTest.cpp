/*
 * Checks that a teleport moves the unit and its physics body, plays its sound, shows blinks and
 * calls back once. Without a "Teleport" animation all this happens inside the call; with one, the
 * animation's event moves the unit and its end triggers the callback. Other tests interrupt the
 * animation, remove the component midway or start a new teleport from the callback. The fixture
 * swaps in a silent audio backend and the game's resource path, and puts the search paths back
 * afterwards.
 */
#include <gtest/gtest.h>

#include "app/GameRegistry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "Classes/units/MovementTestSupport.h"
#include "app/AudioHandler.h"
#include "app/GameRegistry.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "entity/ComponentsLoader.h"
#include "platform/FileUtils.h"
#include "units/TeleportComponent.h"

using namespace ww;
using engine::Vec2;

namespace {

// A unit whose 0.6 s "Teleport" fires its event half-way.
const char* const kTeleporterJson = R"({
  "skeleton": {"width": 40, "height": 100},
  "bones": [{"name": "root"}],
  "slots": [],
  "events": {"Teleport": {}},
  "animations": {
    "Stand": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}}},
    "Other": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}}},
    "Teleport": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.6, "angle": 0}]}},
                 "events": [{"time": 0.3, "name": "Teleport"}]}
  }
})";

class TeleportTest : public unitstest::PhysicsSceneTest {
protected:
    void SetUp() override {
        PhysicsSceneTest::SetUp();
        savedSearchPaths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
        auto backend = std::make_unique<engine::NullAudioBackend>();
        // The raw pointer is taken before ownership moves to the audio engine. It is valid until
        // TearDown clears the backend.
        audio = backend.get();
        engine::AudioEngine::set(std::move(backend));
        GameRegistry::registerComponents();  // blinks are prefabs
    }
    void TearDown() override {
        engine::AudioEngine::set(nullptr);
        engine::FileUtils::getInstance().setSearchPaths(savedSearchPaths);
        PhysicsSceneTest::TearDown();
    }
    // Replaces the fixture's current unit, so bodyPosition and blinks refer to the latest one. The
    // skeleton data decides whether the teleport is immediate or follows an animation.
    TeleportComponent* addTeleporter(engine::SkeletonData* data, const engine::VariantMap& setup = {}) {
        unit = addUnit(START, data);
        TeleportComponent* teleport = TeleportComponent::create();
        unit->addComponent(teleport);
        teleport->setupWithDictionary(setup);
        return teleport;
    }
    static engine::SkeletonData* animated() {
        return engine::SkeletonData::createFromJson(kTeleporterJson, nullptr, 1, "teleporter");
    }
    // Converts from the physics world at 200 pixels per metre: a body at (2, 1.75) is at (400,
    // 350).
    Vec2 bodyPosition() const {
        const b2Vec2 p = findComponent<PhysicsComponent>(unit)->getBody()->GetPosition();
        return {p.x * 200, p.y * 200};
    }
    std::size_t soundsPlayed() const {
        std::size_t count = 0;
        // Each recorded call that mentions the file adds 1, other calls add 0.
        for (const std::string& call : audio->getCalls())
            count += call.find("teleport.mp3") != std::string::npos;
        return count;
    }
    // Blinks in the unit's parent: the animation each plays and where it stands.
    std::map<std::string, Vec2> blinks() const {
        std::map<std::string, Vec2> found;
        for (engine::Node* child : scene->getChildren())
            if (auto* animation = findComponent<AnimationComponent>(child); animation && child != unit)
                found[animation->getCurrentAnimation(0)] = child->getPosition();
        return found;
    }

    static constexpr Vec2 START{100, 200};
    static constexpr Vec2 DESTINATION{400, 350};
    engine::SkeletonAnimation* unit = nullptr;
    engine::NullAudioBackend* audio = nullptr;
    std::vector<std::string> savedSearchPaths;
    int callbacks = 0;
};

TEST_F(TeleportTest, WithoutTheAnimationItMovesAndCallsBackAtOnce) {
    TeleportComponent* teleport = addTeleporter(unitstest::unitSkeletonData());
    // No step follows, so the checks below hold only if everything was done within this call.
    teleport->teleportToPosition(DESTINATION, [this] { ++callbacks; });
    EXPECT_EQ(unit->getPosition(), DESTINATION);
    EXPECT_NEAR(bodyPosition().distance(DESTINATION), 0, 0.01f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(teleport->isTeleporting());
    EXPECT_EQ(soundsPlayed(), 1u);
}

TEST_F(TeleportTest, TheEventMovesAndTheCompletionCallsBackOnce) {
    TeleportComponent* teleport = addTeleporter(animated());
    teleport->teleportToPosition(DESTINATION, [this] { ++callbacks; });
    // The checks fall on either side of the two moments: 0.2 s is before the event at 0.3 s, 0.4 s
    // lies between it and the end at 0.6 s, and 0.8 s is past the end.
    step(0.2f);
    EXPECT_EQ(unit->getPosition(), START);
    EXPECT_TRUE(teleport->isTeleporting());
    step(0.2f);
    EXPECT_EQ(unit->getPosition(), DESTINATION);
    EXPECT_EQ(callbacks, 0);
    step(0.4f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(teleport->isTeleporting());
    EXPECT_EQ(findComponent<AnimationComponent>(unit)->getAnimationListener("Teleport"), nullptr);
    // More time passes to show that the callback is not repeated.
    step(1);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TeleportTest, ACallbackMayTeleportAgain) {
    TeleportComponent* teleport = addTeleporter(animated());
    const Vec2 second{600, 120};
    teleport->teleportToPosition(DESTINATION, [&] {
        ++callbacks;
        // Adds 10 where the first callback adds 1, so the total tells them apart: 1 after the
        // first teleport, 11 after both.
        teleport->teleportToPosition(second, [this] { callbacks += 10; });
    });
    // One step runs past both the event and the end, so the second teleport begins inside this
    // update. The unit must still be at the first destination afterwards.
    step(0.7f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_NEAR(unit->getPosition().distance(DESTINATION), 0,
                0.01f);  // the first entry's end is not the second's
    EXPECT_TRUE(teleport->isTeleporting());
    step(0.7f);
    EXPECT_NEAR(unit->getPosition().distance(second), 0, 0.01f);
    EXPECT_EQ(callbacks, 11);
    EXPECT_EQ(soundsPlayed(), 2u);
}

TEST_F(TeleportTest, AnAnimationEndedEarlyStillMovesAndCallsBackOnce) {
    // The two cases lie on either side of the event at 0.3 s. Cleared at 0.1 s, the unit has not
    // moved yet, so both the move and the callback are still due; replaced at 0.4 s, just the
    // callback is.
    struct {
        const char* name;
        float before;  // seconds played before the track is taken over
        void (*takeOver)(AnimationComponent*);
    } const cases[] = {
        {"ClearedBeforeTheEvent", 0.1f,
         [](AnimationComponent* a) { a->stopAnimations(AnimationComponent::TELEPORT_TRACK); }},
        {"ReplacedAfterTheEvent", 0.4f,
         [](AnimationComponent* a) { a->runAnimation("Other", true, AnimationComponent::TELEPORT_TRACK); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        callbacks = 0;
        TeleportComponent* teleport = addTeleporter(animated());
        teleport->teleportToPosition(DESTINATION, [this] { ++callbacks; });
        step(c.before);
        c.takeOver(findComponent<AnimationComponent>(unit));
        step(1);
        EXPECT_NEAR(unit->getPosition().distance(DESTINATION), 0, 0.01f);
        EXPECT_EQ(callbacks, 1);
        EXPECT_FALSE(teleport->isTeleporting());
        // Takes this unit out before the next case adds its own at the same start.
        unit->removeFromParent();
    }
}

TEST_F(TeleportTest, RemovalAbortsAndLeavesTheAnimation) {
    TeleportComponent* teleport = addTeleporter(animated());
    teleport->teleportToPosition(DESTINATION, [this] { ++callbacks; });
    step(0.1f);
    // Removed at 0.1 s, before the event, so neither the move nor the callback has happened yet.
    unit->removeComponent(teleport);
    EXPECT_EQ(findComponent<AnimationComponent>(unit)->getAnimationListener("Teleport"), nullptr);
    // Drops references held by the pool before the animation runs on past its event and its end.
    engine::AutoreleasePool::getInstance().drain();
    step(1);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(unit->getPosition(), START);
}

TEST_F(TeleportTest, BlinksShowWhereItVanishesAndArrivesThenGo) {
    TeleportComponent* teleport =
        addTeleporter(unitstest::unitSkeletonData(), {{"Blink", "Units/Effects/Blink.plist"}});
    // A null callback is allowed.
    teleport->teleportToPosition(DESTINATION, nullptr);
    // Blinks stand one pixel below the two positions: (100, 199) where the unit vanishes and (400,
    // 349) where it arrives.
    EXPECT_EQ(blinks(), (std::map<std::string, Vec2>{{"disappear", {START.x, START.y - 1}},
                                                     {"appear", {DESTINATION.x, DESTINATION.y - 1}}}));
    step(0.5f);  // both animations last 0.4 s
    EXPECT_TRUE(blinks().empty());
}

TEST_F(TeleportTest, ABlinkThatCannotBeBuiltIsReportedAndTheUnitStillTeleports) {
    engine::ScopedLogCapture capture;
    TeleportComponent* teleport =
        addTeleporter(unitstest::unitSkeletonData(), {{"Blink", engine::VariantMap{{"Renderer", 5}}}});
    teleport->teleportToPosition(DESTINATION, [this] { ++callbacks; });
    EXPECT_GE(capture.assertionCount(), 1u);
    EXPECT_EQ(unit->getPosition(), DESTINATION);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(blinks().empty());
}

}  // namespace
