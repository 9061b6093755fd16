/*
 * Turns dispatched input items into lines of the text format that parseInputScript() reads, and
 * writes them out as a file. record() formats an item at once and keeps the text in memory in call
 * order; save() then writes a comment line, the kept lines and a closing quit. Key names are
 * checked against the parser's own keyCodeForName(), so a name written here reads back as the same
 * key.
 */
#include "core/InputRecorder.h"

#include <cstdio>
#include <fstream>

#include "core/InputScript.h"

namespace shell {

namespace {

// Enough digits for a float to read back as the same float.
std::string point(const engine::Vec2& location) {
    // A number takes at most 15 characters, as in -1.23456789e-38, so two of them, the space and
    // the terminator fit.
    char text[64];
    std::snprintf(text, sizeof text, "%.9g %.9g", static_cast<double>(location.x),
                  static_cast<double>(location.y));
    return text;
}

}  // namespace

std::string InputRecorder::keyName(engine::KeyCode code) {
    std::vector<std::string> names{"BACK", "ENTER", "SPACE", "TAB", "BACKSPACE",
                                   "LEFT", "RIGHT", "UP",    "DOWN"};
    for (char c = 'A'; c <= 'Z'; ++c) names.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
    for (int n = 1; n <= 12; ++n) names.push_back("F" + std::to_string(n));
    // The first match wins. BACK stands for its aliases ESC and ESCAPE, which the parser maps to
    // the same code.
    for (const std::string& name : names)
        if (keyCodeForName(name) == code) return name;
    return {};
}

std::string InputRecorder::formatLine(long frame, const engine::InputQueue::Item& item) {
    using Kind = engine::InputQueue::Kind;
    const std::string stamp = "frame " + std::to_string(frame) + " ";
    switch (item.kind) {
        case Kind::TouchBegan:
            return stamp + "down " + point(item.location);
        case Kind::TouchMoved:
            return stamp + "move " + point(item.location);
        case Kind::TouchEnded:
            return stamp + "up " + point(item.location);
        case Kind::TouchCancelled:
            return stamp + "cancel " + point(item.location);
        case Kind::KeyPressed:
        case Kind::KeyReleased: {
            const std::string name = keyName(item.keyCode);
            // The empty result makes record() drop the event, since a line without a key name
            // would not parse.
            if (name.empty()) return {};
            return stamp + (item.kind == Kind::KeyPressed ? "keydown " : "keyup ") + name;
        }
    }
    return {};
}

void InputRecorder::record(long frame, const engine::InputQueue::Item& item) {
    std::string line = formatLine(frame, item);
    if (!line.empty()) lines_.push_back(std::move(line));
}

bool InputRecorder::save(const std::string& path, long quitFrame) const {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return false;
    out << "# recorded input: replay with --script and the same --seed, --level and --hero\n";
    for (const std::string& line : lines_) out << line << '\n';
    out << "frame " << quitFrame << " quit\n";
    return static_cast<bool>(out);
}

}  // namespace shell
