#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

// A readable part of a parameterised test's name from a case description: each word capitalised,
// everything but ASCII letters and digits dropped ("left to right" gives "LeftToRight").
inline std::string testNameOf(std::string_view description) {
    std::string name;
    bool wordStart = true;
    for (char ch : description) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c) || c > 127) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(c)) : ch;
        wordStart = false;
    }
    return name.empty() ? "Unnamed" : name;
}

// A number as a name part: "0_5" for 0.5, "m3" for -3 (test names take no '.' or '-').
inline std::string testNameOf(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    std::string name;
    for (char ch : text) name += ch == '.' ? '_' : ch == '-' ? 'm' : ch;
    return name;
}

}  // namespace testsupport
