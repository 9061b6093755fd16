#pragma once

#include <string>
#include <vector>

// The files of a resource folder the validator cares about.
struct ContentIndex {
    std::vector<std::string> layouts;  // relative paths of ".layout" files, sorted
    std::vector<std::string> atlases;  // relative paths of sprite-sheet ".plist" files, sorted

    static ContentIndex scan(const std::string& root);
};

// Registers the frames of every atlas in the sprite-frame cache over a placeholder texture, so that
// frame names resolve without decoding the sheets. Returns the number of frames.
std::size_t registerAtlasFrames(const std::string& root, const std::vector<std::string>& atlases);
