#pragma once

#include <string>
#include <vector>

#include "input/KeyCode.h"

namespace shell {

// Timed input for scripted runs, one event a line:
//
//   # a comment; blank lines are ignored
//   frame 30 tap 512 384     touch down and up at (512, 384) design points, in frame 30
//   frame 40 key BACK        press and release a key (BACK, ESCAPE, ENTER, SPACE, A..Z, 0..9, F1..F12,
//                            LEFT, RIGHT, UP, DOWN)
//   time 1.5 down 100 200    at the first frame that starts at or after 1.5 s of game time
//   time 1.6 move 150 200
//   time 1.7 up 150 200      (also: cancel X Y, keydown NAME, keyup NAME)
//   frame 50 background      the application goes to the background ...
//   frame 60 foreground      ... and comes back
//   frame 90 quit            ends the run
//
// Frames count from 1 (the first frame run). Events due in the same frame run in file order.
struct ScriptEvent {
    enum class Kind { Tap, Down, Move, Up, Cancel, Key, KeyDown, KeyUp, Background, Foreground, Quit };
    enum class Trigger { Frame, Time };

    Trigger trigger = Trigger::Frame;
    long frame = 0;
    double time = 0;
    Kind kind = Kind::Tap;
    float x = 0, y = 0;
    engine::KeyCode key = engine::KeyCode::NONE;
    int line = 0;
};

struct ParsedScript {
    std::vector<ScriptEvent> events;
    std::vector<std::string> errors;  // "line N: ..." for every line that was skipped
};

ParsedScript parseInputScript(const std::string& text);
// NONE for an unknown name.
engine::KeyCode keyCodeForName(const std::string& name);

// Where due events go.
class ScriptSink {
public:
    virtual ~ScriptSink() = default;
    virtual void background() = 0;
    virtual void foreground() = 0;
    virtual void quit() = 0;
};

// Plays a parsed script: touches and keys go to the engine's input queue, the rest to the sink.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {
        fired_.assign(events_.size(), false);
    }
    // Fires what is due before frame `frame` (1-based) that starts at `gameTime` seconds.
    void play(long frame, double gameTime, ScriptSink& sink);
    bool isFinished() const;

private:
    std::vector<ScriptEvent> events_;
    std::vector<bool> fired_;
};

}  // namespace shell
