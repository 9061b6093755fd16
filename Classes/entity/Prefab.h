#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Variant.h"

namespace engine {
class Node;
}

namespace ww {

// The data template of an entity: component type name -> that component's setup dictionary, one
// of them the "Renderer". The prefab holds its own copy: editing it never changes a cached file.
//
// A dictionary with a "Prefab" key derives from another prefab (a file path or a nested
// dictionary; its other keys are ignored) and then applies its "Overrides": key path -> value,
// paths made of the component name and the keys inside it joined by "/".
class Prefab : public engine::Ref {
public:
    static constexpr const char* PREFAB_KEY = "Prefab";
    static constexpr const char* OVERRIDES_KEY = "Overrides";
    static constexpr const char* RENDERER_KEY = "Renderer";
    // A small skeleton that exists in every build, for code that needs any skeleton renderer.
    static constexpr const char* EMPTY_SKELETON_PATH = "CriticalDamage";

    static Prefab* create();
    // nullptr when a "Prefab" chain comes back to a file it started from (reported).
    static Prefab* create(const engine::VariantMap& dictionary);
    // A string is a file path, a dictionary a prefab dictionary; anything else gives nullptr.
    static Prefab* create(const engine::Variant& value);
    // Through the data-file cache: the file is parsed once per run.
    static Prefab* createWithContentsOfFile(const std::string& path);

    bool init() { return true; }
    bool init(engine::VariantMap components);

    const engine::VariantMap& getComponentsInfo() const { return components_; }
    // The component must be present (reported otherwise; an empty dictionary then).
    const engine::VariantMap& getComponentInfo(const std::string& name) const;
    bool hasComponent(const std::string& name) const;
    void addComponent(const std::string& name, const engine::VariantMap& dictionary);

    // Writes each key path -> value in the dictionary's order; a bad path is reported and skipped.
    void override(const engine::VariantMap& overrides);
    // Keeps only the listed entries ("Renderer" too goes unless listed).
    void removeAllComponentsExcept(const std::vector<std::string>& names);
    // An empty node as the renderer.
    void setEmptyRenderer();
    void setEmptySkeletonRenderer();

    // A new entity node (see ComponentsLoader::instantiatePrefab); nullptr on a data error.
    engine::Node* instantiate() const;

private:
    // Files whose derivation is being built, innermost last: meeting one again is a cycle.
    using OpenFiles = std::vector<std::string>;
    static Prefab* build(const engine::VariantMap& dictionary, OpenFiles& openFiles);
    static Prefab* build(const engine::Variant& value, OpenFiles& openFiles);
    static Prefab* buildFromFile(const std::string& path, OpenFiles& openFiles);

    engine::VariantMap components_;
};

}  // namespace ww
