/*
 * Parses the text of an input script into events and plays them back frame by frame.
 * parseInputScript() strips comments, splits a line into words and lets parseLine() check them
 * against the verb table; a bad line becomes an error message and parsing goes on. The player
 * keeps one fired flag beside each event, so play() can be called before every frame and still
 * deliver an event once. Touches and keys end up in the shared InputQueue, while background,
 * foreground and quit go to the sink.
 */
#include "core/InputScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "input/InputQueue.h"

namespace shell {

namespace {

// The number must fill the whole text: "12x", "+5" and "" all fail, and so does a value too large
// for a long.
bool toLong(const std::string& text, long& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// from_chars also accepts "inf" and "nan". The finite check rejects them, because a time of
// infinity would never come due and NaN would slip past the test for negative values.
bool toDouble(const std::string& text, double& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(out);
}

std::string upper(std::string text) {
    // toupper() is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The argument shape decides both how many words a line must have and how parseLine() reads those
// after the verb.
struct Verb {
    const char* name;
    ScriptEvent::Kind kind;
    enum class Args { None, Point, Key } args;
};

// A new event needs a row here and a case in InputScriptPlayer::play().
constexpr Verb kVerbs[] = {
    {"tap", ScriptEvent::Kind::Tap, Verb::Args::Point},
    {"down", ScriptEvent::Kind::Down, Verb::Args::Point},
    {"move", ScriptEvent::Kind::Move, Verb::Args::Point},
    {"up", ScriptEvent::Kind::Up, Verb::Args::Point},
    {"cancel", ScriptEvent::Kind::Cancel, Verb::Args::Point},
    {"key", ScriptEvent::Kind::Key, Verb::Args::Key},
    {"keydown", ScriptEvent::Kind::KeyDown, Verb::Args::Key},
    {"keyup", ScriptEvent::Kind::KeyUp, Verb::Args::Key},
    {"background", ScriptEvent::Kind::Background, Verb::Args::None},
    {"foreground", ScriptEvent::Kind::Foreground, Verb::Args::None},
    {"quit", ScriptEvent::Kind::Quit, Verb::Args::None},
};

// Parses one non-empty line; returns an error text or "".
std::string parseLine(const std::vector<std::string>& words, ScriptEvent& event) {
    // The shortest valid line has three words, such as "frame 90 quit", so the indexes 0 to 2 are
    // valid below. On failure the event may be half filled; the caller then discards it.
    if (words.size() < 3) return "expected 'frame N EVENT ...' or 'time S EVENT ...'";
    if (words[0] == "frame") {
        event.trigger = ScriptEvent::Trigger::Frame;
        if (!toLong(words[1], event.frame) || event.frame < 1) return "the frame must be a whole number >= 1";
    } else if (words[0] == "time") {
        event.trigger = ScriptEvent::Trigger::Time;
        if (!toDouble(words[1], event.time) || event.time < 0) return "the time must be seconds >= 0";
    } else {
        return "a line starts with 'frame' or 'time', not '" + words[0] + "'";
    }
    const Verb* verb = nullptr;
    // Verbs are matched in lower case exactly, unlike key names, which may be written in either
    // case.
    for (const Verb& v : kVerbs) {
        if (words[2] == v.name) verb = &v;
    }
    if (!verb) return "unknown event '" + words[2] + "'";
    event.kind = verb->kind;
    // The count includes the trigger, its number and the verb: a point makes 3 + 2 = 5 words, a
    // key 3 + 1 = 4. Extra words are an error as well as missing ones.
    const std::size_t expected = verb->args == Verb::Args::Point ? 5 : verb->args == Verb::Args::Key ? 4 : 3;
    if (words.size() != expected) return std::string("wrong number of values for '") + verb->name + "'";
    if (verb->args == Verb::Args::Point) {
        double x = 0, y = 0;
        if (!toDouble(words[3], x) || !toDouble(words[4], y)) return "the point must be two numbers";
        event.x = static_cast<float>(x);
        event.y = static_cast<float>(y);
    } else if (verb->args == Verb::Args::Key) {
        event.key = keyCodeForName(words[3]);
        if (event.key == engine::KeyCode::NONE) return "unknown key '" + words[3] + "'";
    }
    return {};
}

}  // namespace

engine::KeyCode keyCodeForName(const std::string& name) {
    using engine::KeyCode;
    const std::string key = upper(name);
    if (key == "BACK" || key == "ESCAPE" || key == "ESC") return KeyCode::BACK;
    if (key == "ENTER" || key == "RETURN") return KeyCode::ENTER;
    if (key == "SPACE") return KeyCode::SPACE;
    if (key == "TAB") return KeyCode::TAB;
    if (key == "BACKSPACE") return KeyCode::BACKSPACE;
    if (key == "LEFT") return KeyCode::LEFT_ARROW;
    if (key == "RIGHT") return KeyCode::RIGHT_ARROW;
    if (key == "UP") return KeyCode::UP_ARROW;
    if (key == "DOWN") return KeyCode::DOWN_ARROW;
    // A lone "F" is caught here as a letter, so the function-key branch below asks for at least
    // two characters.
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])))
        return engine::keyCodeForCharacter(key[0]);
    if (key.size() >= 2 && key[0] == 'F') {
        long n = 0;
        if (toLong(key.substr(1), n) && n >= 1 && n <= 12) {
            // Counts on F1 to F12 being consecutive in KeyCode: "F12" gives n = 12 and so F1 + 11.
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
        }
    }
    return KeyCode::NONE;
}

ParsedScript parseInputScript(const std::string& text) {
    ParsedScript result;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number in an error message matches the line in
        // the file.
        ++number;
        // Cuts from the first '#', so a comment may also follow an event on the same line.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        if (words.empty()) continue;
        ScriptEvent event;
        event.line = number;
        std::string error = parseLine(words, event);
        if (error.empty()) {
            result.events.push_back(event);
        } else {
            result.errors.push_back("line " + std::to_string(number) + ": " + error);
        }
    }
    return result;
}

void InputScriptPlayer::play(long frame, double gameTime, ScriptSink& sink) {
    engine::InputQueue& input = engine::InputQueue::getInstance();
    // The whole list is scanned on each call because events need not be sorted by time. Events due
    // together fire in file order, and one whose moment was passed over fires at the next call.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        if (fired_[i]) continue;
        const ScriptEvent& e = events_[i];
        // A tiny tolerance so that "time 0.5" is due after 30 frames of 1/60 s.
        const bool due =
            e.trigger == ScriptEvent::Trigger::Frame ? frame >= e.frame : gameTime + 1e-9 >= e.time;
        if (!due) continue;
        fired_[i] = true;
        switch (e.kind) {
            case ScriptEvent::Kind::Tap:
                // Both halves of a tap enter the queue in the same call, so no frame runs between
                // them.
                input.touchBegan(e.x, e.y);
                input.touchEnded(e.x, e.y);
                break;
            case ScriptEvent::Kind::Down:
                input.touchBegan(e.x, e.y);
                break;
            case ScriptEvent::Kind::Move:
                input.touchMoved(e.x, e.y);
                break;
            case ScriptEvent::Kind::Up:
                input.touchEnded(e.x, e.y);
                break;
            case ScriptEvent::Kind::Cancel:
                input.touchCancelled(e.x, e.y);
                break;
            case ScriptEvent::Kind::Key:
                input.keyPressed(e.key);
                input.keyReleased(e.key);
                break;
            case ScriptEvent::Kind::KeyDown:
                input.keyPressed(e.key);
                break;
            case ScriptEvent::Kind::KeyUp:
                input.keyReleased(e.key);
                break;
            case ScriptEvent::Kind::Background:
                sink.background();
                break;
            case ScriptEvent::Kind::Foreground:
                sink.foreground();
                break;
            case ScriptEvent::Kind::Quit:
                sink.quit();
                break;
        }
    }
}

bool InputScriptPlayer::isFinished() const {
    // A script without events counts as finished from the start.
    for (bool f : fired_) {
        if (!f) return false;
    }
    return true;
}

}  // namespace shell
