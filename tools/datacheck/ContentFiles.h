#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace datacheck {

// Every property list under `folder` of the content root, as paths relative to the root, sorted.
inline std::vector<std::string> listPlistFiles(const std::string& root, const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    const fs::path base = fs::path(root) / folder;
    if (!fs::is_directory(base)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(base))
        if (entry.is_regular_file() && entry.path().extension() == ".plist")
            files.push_back(fs::relative(entry.path(), root).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace datacheck
