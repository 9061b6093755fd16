// indexgen: writes the directory index "files_list.plist" of a content folder, so that the game
// can list folders it cannot list at run time.
//
//   indexgen CONTENT_DIR OUTPUT_FILE          write the index (only when it changed)
//   indexgen --check CONTENT_DIR INDEX_FILE   exit 1 when the index is missing or out of date
//
// The index is { "<content folder name>": tree }, where a folder is a dictionary of its entries
// and a file is <true/>. Hidden entries and the index itself are left out.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/Variant.h"
#include "platform/Plist.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* INDEX_FILE_NAME = "files_list.plist";

engine::VariantMap listFolder(const fs::path& folder) {
    engine::VariantMap entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.' || name == INDEX_FILE_NAME) continue;
        if (entry.is_directory()) {
            entries[name] = engine::Variant(listFolder(entry.path()));
        } else if (entry.is_regular_file()) {
            entries[name] = engine::Variant(true);
        }
    }
    return entries;
}

std::string buildIndex(const fs::path& contentDir) {
    const fs::path folder = fs::weakly_canonical(contentDir);
    engine::VariantMap index;
    index[folder.filename().string()] = engine::Variant(listFolder(folder));
    return engine::writePlist(engine::Variant(index));
}

bool readFile(const fs::path& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    content = text.str();
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: indexgen CONTENT_DIR OUTPUT_FILE\n"
                 "       indexgen --check CONTENT_DIR INDEX_FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 4 && std::string(argv[1]) == "--check";
    if (argc != 3 && !check) return usage();
    const fs::path contentDir = argv[check ? 2 : 1];
    const fs::path indexFile = argv[check ? 3 : 2];
    if (!fs::is_directory(contentDir)) {
        std::fprintf(stderr, "indexgen: %s is not a folder\n", contentDir.c_str());
        return 2;
    }
    const std::string index = buildIndex(contentDir);
    std::string existing;
    const bool haveExisting = readFile(indexFile, existing);
    if (check) {
        if (haveExisting && existing == index) return 0;
        std::fprintf(stderr, "indexgen: %s is %s for %s; rebuild to regenerate it\n", indexFile.c_str(),
                     haveExisting ? "out of date" : "missing", contentDir.c_str());
        return 1;
    }
    if (haveExisting && existing == index) return 0;  // keep the time stamp: nothing depends on a rewrite
    if (indexFile.has_parent_path()) fs::create_directories(indexFile.parent_path());
    std::ofstream out(indexFile, std::ios::binary | std::ios::trunc);
    out << index;
    if (!out) {
        std::fprintf(stderr, "indexgen: cannot write %s\n", indexFile.c_str());
        return 1;
    }
    std::printf("indexgen: wrote %s\n", indexFile.c_str());
    return 0;
}
