/*
 * Runs an AnimatedObject in a live scene and checks its cycle of waiting and then playing a sound.
 * The layout properties go in first, then the object joins the scene, and the layout-loaded
 * callback sets the cycle going. From there each round reads the current delay, lets the scene run
 * just past it, and compares the effect calls recorded before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "WidgetTestSupport.h"
#include "app/AnimatedObject.h"
#include "app/Random.h"
#include "audio/AudioEngine.h"

using namespace ww;

namespace {

class AnimatedObjectTest : public widgettest::WidgetSceneTest {};

TEST_F(AnimatedObjectTest, SeededDelaysStayInRangeAndEachRunPlaysOneSound) {
    // A fixed seed makes the delays and sound choices repeatable, so the closing check that all
    // three sounds came up can't fail by chance.
    seedRandom(11);
    AnimatedObject* object = AnimatedObject::create();
    EXPECT_TRUE(std::isinf(object->getCurrentDelay()));  // nothing until the layout has loaded
    for (const auto& [name, value] : std::map<std::string, engine::Variant>{{"MinDelay", 2.0f},
                                                                            {"MaxDelay", 5.0f},
                                                                            {"Audio1", "a.mp3"},
                                                                            {"Audio2", "b.mp3"},
                                                                            {"Audio3", "c.mp3"}})
        EXPECT_TRUE(object->onAssignLayoutCustomProperty(object, name, value));
    EXPECT_EQ(object->getAudioEffects().size(), 3u);
    scene->addChild(object);
    object->onLayoutNodeLoaded(object);

    engine::AudioEngine::set(nullptr);
    // The reference cast relies on the null set above having put a NullAudioBackend in place; with
    // another backend it would throw std::bad_cast.
    auto& audio = dynamic_cast<engine::NullAudioBackend&>(engine::AudioEngine::get());
    const auto effects = [&audio] {
        std::vector<std::string> played;
        for (const std::string& call : audio.getCalls())
            if (call.rfind("playEffect", 0) == 0) played.push_back(call);
        return played;
    };
    std::set<std::string> chosen;
    for (int i = 0; i < 20; ++i) {
        const float delay = object->getCurrentDelay();
        EXPECT_GE(delay, 2.0f);
        EXPECT_LT(delay, 5.0f);
        const std::size_t before = effects().size();
        // The extra 0.02 s carries the clock past the delay but stays far below the 2 s minimum,
        // so a second run can't fall into the same step.
        seconds(delay + 0.02f);
        const std::vector<std::string> played = effects();
        ASSERT_EQ(played.size(), before + 1);  // one of the three per run
        const std::string& last = played.back();
        EXPECT_TRUE(last.find("/a.mp3") != std::string::npos || last.find("/b.mp3") != std::string::npos ||
                    last.find("/c.mp3") != std::string::npos)
            << last;
        for (const char* name : {"/a.mp3", "/b.mp3", "/c.mp3"})
            if (last.find(name) != std::string::npos) chosen.insert(name);
    }
    EXPECT_EQ(chosen.size(), 3u);  // over 20 runs each sound comes up
}

}  // namespace
