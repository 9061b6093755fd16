#pragma once

#include <set>
#include <string>
#include <vector>

// Builds the content of a folder laid out as GameResources the way the game does: every prefab
// under "Units/", "Projectiles/" and "Custom Prefabs/" instantiated into a running scene for a
// frame, every weapon, item and potion made by the inventory loader (a weapon's projectile
// instantiated too), every spell at each of its levels. Each data error the game reports on the
// way becomes one line "<file>: builds with: <the reported message>".
//
// It takes over the engine's singletons while it runs (search paths, director, shape and sprite
// frame caches) and leaves them reset; run it on its own, not inside a running game.
class ContentBuilder {
public:
    explicit ContentBuilder(std::string root) : root_(std::move(root)) {}

    // Files left out (those the reading checks already reported: building them would only repeat it).
    void setSkipped(std::set<std::string> files) { skipped_ = std::move(files); }
    // The reports in file order.
    std::vector<std::string> run();

private:
    std::vector<std::string> listPlists(const std::string& folder) const;
    void prepare();
    void finish();
    void buildPrefab(const std::string& file);
    void buildItem(const std::string& file);
    void buildSpell(const std::string& file);
    void frame();

    std::string root_;
    std::set<std::string> skipped_;
    std::vector<std::string> reports_;
};
