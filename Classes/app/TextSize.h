#pragma once

#include <string>

namespace ww {

// The player's choice of body-text size, kept in the user setting SETTING_KEY. Body labels (the
// default labels and the wrapping bitmap labels) multiply their scale by getFactor() and divide
// their wrap width by it, so a larger text wraps into the same width; titles and numbers keep
// their size. Labels read the factor when they are made: screens opened after a change follow.
class TextSize {
public:
    enum class Size { Normal, Large, Largest };

    static constexpr const char* SETTING_KEY = "TextSize";
    static constexpr float NORMAL_FACTOR = 1.0f;
    static constexpr float LARGE_FACTOR = 1.15f;
    static constexpr float LARGEST_FACTOR = 1.3f;

    // The stored size; a missing or unknown value is Normal.
    static Size get();
    static void set(Size size);
    // Normal → Large → Largest → Normal.
    static Size next(Size size);
    static float getFactor() { return factorOf(get()); }
    static float factorOf(Size size);
    // The stored name ("Normal", "Large", "Largest"), also the text key of its title.
    static const char* nameOf(Size size);
};

}  // namespace ww
