/*
 * Checks the two halves of scripted input. parseInputScript() turns text into events and collects
 * an error for each bad line, and InputScriptPlayer then releases the events as play() is called
 * with a rising frame number and time. A tap goes into the shared InputQueue, while lifecycle
 * changes and quit go to a ScriptSink.
 */
#include <gtest/gtest.h>

#include "core/InputScript.h"
#include "input/EventDispatcher.h"
#include "input/InputQueue.h"

namespace {

using shell::ScriptEvent;

// Notes all calls in one list, so the order between different kinds can be checked too.
class RecordingSink : public shell::ScriptSink {
public:
    void background() override { calls.push_back("background"); }
    void foreground() override { calls.push_back("foreground"); }
    void quit() override { calls.push_back("quit"); }
    std::vector<std::string> calls;
};

TEST(InputScriptTest, ReadsEveryEventKindAndReportsBadLinesByNumber) {
    const std::string text =
        "# taps and keys\n"
        "frame 30 tap 512 384\n"
        "\n"
        "frame 40 key back   # Escape or the phone's Back\n"
        "time 1.5 down 100.5 200\n"
        "time 1.6 move 150 200\n"
        "time 1.7 up 150 200\n"
        "frame 50 keydown F11\n"
        "frame 51 keyup q\n"
        "frame 60 background\n"
        "frame 0 tap 1 1\n"     // frames count from 1
        "frame 70 tap 1\n"      // a point needs two numbers
        "frame 71 jump 1 1\n"   // no such event
        "when 3 quit\n"         // no such trigger
        "frame 72 key HYPER\n"  // no such key
        "time -1 quit\n"        // negative time
        "time nan quit\n"
        "frame 90 quit\n";
    shell::ParsedScript script = shell::parseInputScript(text);

    // The 18 lines hold nine events, seven errors, a comment and a blank. The last good line
    // follows the bad ones, so an error must not stop the reading.
    ASSERT_EQ(script.events.size(), 9u);
    EXPECT_EQ(script.events[0].kind, ScriptEvent::Kind::Tap);
    EXPECT_EQ(script.events[0].frame, 30);
    EXPECT_EQ(script.events[0].x, 512);
    // Line numbers start at 1 and include comments and blanks, as a text editor counts them.
    EXPECT_EQ(script.events[0].line, 2);
    // Key names match in either case: back and q are written small here.
    EXPECT_EQ(script.events[1].key, engine::KeyCode::BACK);
    EXPECT_EQ(script.events[2].trigger, ScriptEvent::Trigger::Time);
    EXPECT_DOUBLE_EQ(script.events[2].time, 1.5);
    EXPECT_FLOAT_EQ(script.events[2].x, 100.5f);
    EXPECT_EQ(script.events[5].key, engine::KeyCode::F11);
    EXPECT_EQ(script.events[6].key, engine::KeyCode::Q);
    EXPECT_EQ(script.events[8].kind, ScriptEvent::Kind::Quit);

    ASSERT_EQ(script.errors.size(), 7u);
    // rfind() from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(script.errors[0].rfind("line 11:", 0), 0u) << script.errors[0];
    EXPECT_EQ(script.errors[6].rfind("line 17:", 0), 0u) << script.errors[6];
}

TEST(InputScriptTest, PlaysEventsWhenTheirFrameOrTimeComesInFileOrder) {
    // The queue is shared, so leftovers from another test would spoil the size check below.
    engine::InputQueue::getInstance().clear();
    shell::ParsedScript script = shell::parseInputScript(
        "time 0.5 background\n"
        "frame 3 foreground\n"
        "frame 3 tap 10 10\n"
        "frame 2 quit\n");
    ASSERT_TRUE(script.errors.empty());
    shell::InputScriptPlayer player(script.events);
    RecordingSink sink;

    const double dt = 1.0 / 60;
    player.play(1, 0, sink);
    EXPECT_EQ(sink.calls, std::vector<std::string>{});
    // The quit is the last line but has the earliest frame. Events still waiting above it must not
    // hold it back.
    player.play(2, dt, sink);
    EXPECT_EQ(sink.calls, std::vector<std::string>{"quit"});
    player.play(3, 2 * dt, sink);
    // Both events of frame 3 fire in the same call.
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"quit", "foreground"}));
    EXPECT_EQ(engine::InputQueue::getInstance().size(), 2u);  // the tap: down and up
    EXPECT_FALSE(player.isFinished());
    // 30 frames of 1/60 s add up to a hair under 0.5 s in floating point; it still counts.
    double time = 0;
    for (int i = 0; i < 30; ++i) time += dt;
    // Frame 1 plays at time 0, so frame 31 is the one that starts after 30 steps, at 0.5 s.
    player.play(31, time, sink);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"quit", "foreground", "background"}));
    EXPECT_TRUE(player.isFinished());
    player.play(32, time + dt, sink);  // nothing fires twice
    EXPECT_EQ(sink.calls.size(), 3u);
    engine::InputQueue::getInstance().clear();
}

}  // namespace
