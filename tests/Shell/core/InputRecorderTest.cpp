/*
 * Turns input items into script lines, parses those lines again and compares the events, once in
 * memory and once through a saved file. The round trip ties the recorder's output to the parser's
 * syntax, so a change to one side alone shows up here. The last test follows command line flags
 * from parseOptions() through ScreenSizeBridge to the values that the game asks for by name.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/InputRecorder.h"
#include "core/InputScript.h"
#include "core/Options.h"
#include "core/ScreenSizeBridge.h"

namespace {

using engine::InputQueue;
using Kind = InputQueue::Kind;

// Touches carry the key code NONE, and the round trip uses that to tell them from keys.
InputQueue::Item touch(Kind kind, float x, float y) {
    return {kind, engine::Vec2(x, y), engine::KeyCode::NONE};
}

InputQueue::Item key(Kind kind, engine::KeyCode code) {
    return {kind, engine::Vec2(), code};
}

// Every recorded line reads back as the same event on the same frame, the points bit for bit:
// a replay must feed the game exactly what it had.
TEST(InputRecorderTest, RecordedInputReadsBackAsTheSameScriptEvents) {
    using shell::ScriptEvent;
    // An item to record and the kind of script event it must come back as.
    struct Case {
        InputQueue::Item item;
        ScriptEvent::Kind kind;
    };
    // The points include a tiny value, one just under a whole number, a negative one and some with
    // many digits. A recorder that rounded its output would fail the exact comparison below.
    const Case cases[] = {
        {touch(Kind::TouchBegan, 1025.21961f, 325.763275f), ScriptEvent::Kind::Down},
        {touch(Kind::TouchMoved, 0.1f, 767.99994f), ScriptEvent::Kind::Move},
        {touch(Kind::TouchEnded, 1.0e-6f, 3.0f), ScriptEvent::Kind::Up},
        {touch(Kind::TouchCancelled, -12.5f, 400), ScriptEvent::Kind::Cancel},
        {key(Kind::KeyPressed, engine::KeyCode::BACK), ScriptEvent::Kind::KeyDown},
        {key(Kind::KeyReleased, shell::keyCodeForName("K")), ScriptEvent::Kind::KeyUp},
        {key(Kind::KeyPressed, shell::keyCodeForName("F7")), ScriptEvent::Kind::KeyDown},
    };
    shell::InputRecorder recorder;
    // Frames count up from 10 by one for each case, so event i must come back on frame 10 + i.
    long frame = 10;
    for (const Case& c : cases) recorder.record(frame++, c.item);
    ASSERT_EQ(recorder.getLines().size(), std::size(cases));

    std::string text;
    for (const std::string& line : recorder.getLines()) text += line + "\n";
    const shell::ParsedScript parsed = shell::parseInputScript(text);
    EXPECT_TRUE(parsed.errors.empty());
    ASSERT_EQ(parsed.events.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Shows the recorded line when a check on it fails.
        SCOPED_TRACE(recorder.getLines()[i]);
        const shell::ScriptEvent& event = parsed.events[i];
        EXPECT_EQ(event.trigger, shell::ScriptEvent::Trigger::Frame);
        EXPECT_EQ(event.frame, 10 + static_cast<long>(i));
        EXPECT_EQ(event.kind, cases[i].kind);
        // Touches are compared by point and keys by code, since each kind of item fills in only
        // one of the two.
        if (cases[i].item.keyCode == engine::KeyCode::NONE) {
            EXPECT_EQ(event.x, cases[i].item.location.x);
            EXPECT_EQ(event.y, cases[i].item.location.y);
        } else {
            EXPECT_EQ(event.key, cases[i].item.keyCode);
        }
    }
}

TEST(InputRecorderTest, SavedRecordEndsWithAQuitAndLeavesOutUnnamedKeys) {
    shell::InputRecorder recorder;
    // NONE is no key a script could name, so this press leaves no line. The touch and the final
    // quit are the two events expected below.
    recorder.record(3, key(Kind::KeyPressed, engine::KeyCode::NONE));
    recorder.record(4, touch(Kind::TouchBegan, 5, 6));
    const std::string path = ::testing::TempDir() + "recorded.script";
    // The second argument is the frame of the quit that save() adds at the end.
    ASSERT_TRUE(recorder.save(path, 99));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const shell::ParsedScript parsed = shell::parseInputScript(text.str());
    EXPECT_TRUE(parsed.errors.empty());
    ASSERT_EQ(parsed.events.size(), 2u);
    EXPECT_EQ(parsed.events[0].kind, shell::ScriptEvent::Kind::Down);
    EXPECT_EQ(parsed.events[1].kind, shell::ScriptEvent::Kind::Quit);
    EXPECT_EQ(parsed.events[1].frame, 99);
    std::remove(path.c_str());
    // A file that cannot be opened is reported through the return value.
    EXPECT_FALSE(recorder.save("/nonexistent-directory/recorded.script", 1));
}

TEST(InputRecorderTest, AutoplayRecordAndDigestReachTheGameThroughTheBridge) {
    const shell::ParseResult parsed =
        shell::parseOptions({"--autoplay", "--record", "run.script", "--digest", "--headless"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.record, "run.script");
    shell::ScreenSizeBridge bridge("", "", [] { return 768; });
    for (const char* name : {"autoplay", "headless", "battle_digest"})
        EXPECT_EQ(bridge.getMetaDataValue(name), "");
    // Parsing alone does not reach the bridge. The flags have to be handed over here, and digest
    // is then asked for as battle_digest.
    bridge.setBattleWatch(parsed.options.autoplay, parsed.options.headless, parsed.options.digest);
    for (const char* name : {"autoplay", "headless", "battle_digest"})
        EXPECT_EQ(bridge.getMetaDataValue(name), "1");
    // As the last word, --record has nothing after it to take as its value.
    EXPECT_EQ(shell::parseOptions({"--record"}).error, "--record needs a value");
}

}  // namespace
