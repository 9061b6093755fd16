#pragma once

#include <algorithm>
#include <cmath>

#include "app/FileUtilsExtension.h"
#include "platform/FileUtils.h"
#include "scene/Node.h"

namespace testsupport {

// A node's own rectangle (its content size) in world space: where the player sees it.
inline engine::Rect worldRect(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace({0, 0});
    const engine::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The directory index the build writes, over the current search paths: what lets the texts and
// folder listings see every shipped language and file, as on a device.
inline void useBuiltDirectoryIndex() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    ww::FileUtilsExtension::getInstance().setDirectoryIndex(
        files.getValueMapFromFile(WW_BINARY_DIR "/generated-resources/files_list.plist"),
        files.getSearchPaths());
}

}  // namespace testsupport
