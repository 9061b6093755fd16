// layoutcheck: reads every layout file under a resource folder the way the game does and reports
// what is wrong with the content. Exit status 0 when nothing is, 1 when something is, 2 on usage
// errors.
//
//   layoutcheck <resource folder> [--classes FILE] [--class NAME]... [--repeatable FILE]
//               [--resolution FOLDER] [--quiet]
//
// Custom class names of the game are built as plain nodes of their kind; the names listed with
// --classes / --class are expected, any other one is a warning. Problems: unreadable files,
// unknown kinds, missing sprite frames, images, fonts and sub-files, bad values, timelines naming
// nodes that do not exist, and member names declared twice in one scope (except --repeatable ones).
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ContentIndex.h"
#include "MemberScopes.h"
#include "base/Log.h"
#include "layout/LayoutReader.h"
#include "platform/FileUtils.h"
#include "scene/Director.h"

namespace {

struct Options {
    std::string root;
    std::set<std::string> classes;
    std::set<std::string> repeatable;
    std::string resolution = "resources-large";
    bool quiet = false;
};

bool readNames(const std::string& file, std::set<std::string>& into) {
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty() && line[0] != '#') into.insert(line);
    }
    return true;
}

bool parseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--classes" || arg == "--repeatable") {
            if (!value(v) || !readNames(v, arg == "--classes" ? options.classes : options.repeatable)) {
                std::fprintf(stderr, "layoutcheck: cannot read the list '%s'\n", v.c_str());
                return false;
            }
        } else if (arg == "--class") {
            if (!value(v)) return false;
            options.classes.insert(v);
        } else if (arg == "--resolution") {
            if (!value(options.resolution)) return false;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (!arg.empty() && arg[0] != '-' && options.root.empty()) {
            options.root = arg;
        } else {
            return false;
        }
    }
    return !options.root.empty();
}

// How the validator weighs what the reader reports.
enum class Verdict { Error, Warning, Ignored };

Verdict verdictFor(const engine::LayoutIssue& issue, const std::set<std::string>& knownClasses) {
    using Kind = engine::LayoutIssue::Kind;
    switch (issue.kind) {
        case Kind::UnknownClass: {
            // "class 'X' is not registered"
            const auto first = issue.detail.find('\'');
            const auto last = issue.detail.find('\'', first + 1);
            const std::string name = issue.detail.substr(first + 1, last - first - 1);
            return knownClasses.count(name) ? Verdict::Ignored : Verdict::Warning;
        }
        // Stand-ins assign nothing, resolve nothing and take no property: the game's classes do.
        case Kind::UnresolvedSelector:
        case Kind::UnassignedMember:
        case Kind::UnknownProperty:
            return Verdict::Ignored;
        case Kind::UnknownKey:
            return Verdict::Warning;
        default:
            return issue.isError() ? Verdict::Error : Verdict::Warning;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArguments(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: layoutcheck <resource folder> [--classes FILE] [--class NAME]... "
                     "[--repeatable FILE] [--resolution FOLDER] [--quiet]\n");
        return 2;
    }
    std::string root = options.root;
    if (root.back() != '/') root += '/';

    // The engine's own lines would repeat what is printed below.
    engine::Log::setSink([](const engine::LogRecord&) {});
    auto& files = engine::FileUtils::getInstance();
    files.setSearchPaths({root});
    files.setSearchResolutionsOrder({options.resolution});

    const ContentIndex index = ContentIndex::scan(root);
    registerAtlasFrames(root, index.atlases);

    int errors = 0, warnings = 0;
    engine::NodeClassLibrary library;  // empty: every custom class is built as its kind
    engine::LayoutReader reader(library);
    for (const std::string& layout : index.layouts) {
        std::vector<std::string> lines;
        const std::string fullPath = files.fullPathForFilename(layout);
        reader.setIssueSink([&, fullPath](const engine::LayoutIssue& issue) {
            Verdict verdict = verdictFor(issue, options.classes);
            if (verdict == Verdict::Ignored) return;
            (verdict == Verdict::Error ? errors : warnings) += 1;
            if (verdict == Verdict::Warning && options.quiet) return;
            lines.push_back(std::string(verdict == Verdict::Error ? "error" : "warning") + " [" +
                            engine::LayoutIssue::kindName(issue.kind) + "] " + issue.detail +
                            (issue.file.empty() || issue.file == fullPath ? "" : " (in " + issue.file + ")"));
        });
        const engine::Variant parsed(files.getValueMapFromFile(root + layout));
        engine::Node* node = reader.read(layout);
        if (node) {
            for (const std::string& problem : findRepeatedMembers(parsed.asValueMap(), options.repeatable)) {
                ++errors;
                lines.push_back("error [repeated member] " + problem);
            }
        }
        for (const std::string& line : lines) std::printf("%s: %s\n", layout.c_str(), line.c_str());
        engine::AutoreleasePool::getInstance().drain();
    }
    std::printf("layoutcheck: %zu layout files, %d errors, %d warnings\n", index.layouts.size(), errors,
                warnings);
    return errors == 0 ? 0 : 1;
}
