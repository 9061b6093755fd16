/*
 * Resolves prefab data, whether a dictionary, a file path or a Variant holding either, into one
 * flat map of component dictionaries. The create functions that take data start an empty list of
 * open files and pass it down the mutually recursive build functions. These follow "Prefab" keys
 * to the innermost base and apply overrides on the way back out, so the outermost overrides win.
 */
#include "entity/Prefab.h"

#include <algorithm>

#include "app/Collections.h"
#include "app/FileUtilsExtension.h"
#include "base/Log.h"
#include "entity/ComponentsLoader.h"

namespace ww {

using engine::Variant;
using engine::VariantMap;

Prefab* Prefab::create() {
    return engine::makeAutoreleased<Prefab>();
}

bool Prefab::init(VariantMap components) {
    components_ = std::move(components);
    return true;
}

Prefab* Prefab::create(const VariantMap& dictionary) {
    OpenFiles openFiles;
    return build(dictionary, openFiles);
}

Prefab* Prefab::create(const Variant& value) {
    OpenFiles openFiles;
    return build(value, openFiles);
}

Prefab* Prefab::createWithContentsOfFile(const std::string& path) {
    OpenFiles openFiles;
    return buildFromFile(path, openFiles);
}

Prefab* Prefab::build(const Variant& value, OpenFiles& openFiles) {
    if (value.isString()) return buildFromFile(value.asString(), openFiles);
    if (value.isMap()) return build(value.asValueMap(), openFiles);
    return nullptr;
}

Prefab* Prefab::buildFromFile(const std::string& path, OpenFiles& openFiles) {
    // With A deriving from B and B from A, the list holds A and B when A comes up again; the
    // nullptr then passes back through each build.
    if (!WW_CHECK(std::find(openFiles.begin(), openFiles.end(), path) == openFiles.end(),
                  "prefab %s derives from itself", path.c_str()))
        return nullptr;
    openFiles.push_back(path);
    Prefab* prefab = build(FileUtilsExtension::getInstance().getCachedValueMapFromFile(path), openFiles);
    openFiles.pop_back();
    return prefab;
}

Prefab* Prefab::build(const VariantMap& dictionary, OpenFiles& openFiles) {
    Prefab* prefab = nullptr;
    auto base = dictionary.find(PREFAB_KEY);
    if (base != dictionary.end()) {
        prefab = build(base->second, openFiles);
        if (!prefab) return nullptr;
    } else {
        prefab = engine::makeAutoreleased<Prefab>(dictionary);
    }
    auto overrides = dictionary.find(OVERRIDES_KEY);
    if (overrides != dictionary.end()) {
        // Without a base the prefab was copied from the whole dictionary, so the overrides entry
        // sits among the components and must go, or it would count as one. The values themselves
        // are read from the source dictionary, which the erase leaves alone.
        if (base == dictionary.end()) prefab->components_.erase(OVERRIDES_KEY);
        prefab->override(overrides->second.asValueMap());
    }
    return prefab;
}

// The reference points into this prefab, so do not hold it across edits to the components.
const VariantMap& Prefab::getComponentInfo(const std::string& name) const {
    auto it = components_.find(name);
    if (!WW_CHECK(it != components_.end(), "prefab has no component %s", name.c_str()))
        return Variant::EmptyMap;
    return it->second.asValueMap();
}

bool Prefab::hasComponent(const std::string& name) const {
    return components_.find(name) != components_.end();
}

void Prefab::addComponent(const std::string& name, const VariantMap& dictionary) {
    // Replaces the whole dictionary of a component already present instead of merging into it.
    components_[name] = Variant(dictionary);
}

void Prefab::override(const VariantMap& overrides) {
    // The key path "Renderer/Path" splits into "Renderer" and "Path", and so addresses the Path
    // entry inside the renderer's dictionary.
    for (const auto& [keyPath, value] : overrides)
        overrideValue(components_, componentsFromString(keyPath, "/"), value);
}

void Prefab::removeAllComponentsExcept(const std::vector<std::string>& names) {
    std::erase_if(components_, [&names](const auto& entry) {
        return std::find(names.begin(), names.end(), entry.first) == names.end();
    });
}

void Prefab::setEmptyRenderer() {
    components_[RENDERER_KEY] = Variant(VariantMap{{"Type", "Node"}});
}

void Prefab::setEmptySkeletonRenderer() {
    components_[RENDERER_KEY] = Variant(VariantMap{{"Type", "Skeleton"}, {"Path", EMPTY_SKELETON_PATH}});
}

engine::Node* Prefab::instantiate() const {
    return ComponentsLoader::getInstance().instantiatePrefab(this);
}

}  // namespace ww
