#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Variant.h"

// Checks a content folder laid out as GameResources. Each report is one line:
//   "<file>: <key path>: <what is wrong>"
// The checker knows the game only through what it is given: the registered component names,
// and the folder's own physics shapes, skeletons, sprite sheets, sounds and texts.
class DataChecker {
public:
    explicit DataChecker(std::string root) : root_(std::move(root)) {}

    // Components and effects the game registers (a prefab's key that is neither is reported).
    using NamePredicate = std::function<bool(const std::string&)>;
    void setComponentRegistry(NamePredicate known) { components_ = std::move(known); }
    void setEffectRegistry(NamePredicate known) { effects_ = std::move(known); }

    // Runs every check; the reports in file order.
    const std::vector<std::string>& run();

private:
    using Map = engine::VariantMap;
    std::vector<std::string> listPlists(const std::string& folder) const;
    bool exists(const std::string& relative) const;
    bool readPlist(const std::string& relative, engine::Variant& out);
    void loadIndexes();
    void report(const std::string& file, const std::string& path, const std::string& message);

    void checkPrefab(const std::string& file, const Map& prefab, const std::string& path);
    void checkComponentKeys(const std::string& file, const std::string& component, const Map& keys,
                            const std::string& path);
    void checkRenderer(const std::string& file, const Map& renderer, const std::string& path);
    void checkEffects(const std::string& file, const engine::Variant& list, const std::string& path);
    void checkStrings(const std::string& file, const engine::Variant& value, const std::string& path);
    void checkLevel(const std::string& file, const Map& level);
    void checkSurvivalGroup(const std::string& file, const Map& group);
    void checkSpawnList(const std::string& file, const engine::Variant& list, const std::string& path);
    void checkTextKey(const std::string& file, const std::string& key, const std::string& path);

    std::string root_;
    NamePredicate components_ = [](const std::string&) { return true; };
    NamePredicate effects_ = [](const std::string&) { return true; };
    std::set<std::string> shapes_;
    std::set<std::string> frames_;
    std::set<std::string> texts_;
    std::map<std::string, std::set<std::string>> skeletonAnimations_;  // skeleton -> animations
    std::vector<std::string> reports_;
};
