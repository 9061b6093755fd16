#pragma once

#include <string>

namespace ww {

// The resolution folder images are drawn for, chosen once at launch from the shell's screen-size
// word, and the content scale that maps those images onto the 768-point design height.
struct ResourceSet {
    static constexpr float DESIGN_HEIGHT = 768;

    std::string folder;
    float imageHeight = DESIGN_HEIGHT;

    float getContentScaleFactor() const { return imageHeight / DESIGN_HEIGHT; }

    // "xlarge" and "medium" pick their folders; any other word ("", "0" from a shell that cannot
    // answer, "large", ...) picks "resources-large".
    static ResourceSet forScreenSizeWord(const std::string& word);
};

}  // namespace ww
