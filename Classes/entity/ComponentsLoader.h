#pragma once

#include <functional>
#include <map>
#include <string>

#include "base/Ref.h"
#include "base/Variant.h"

namespace engine {
class Action;
class Atlas;
class Node;
class SkeletonData;
}  // namespace engine

namespace ww {

class BaseComponent;
class Prefab;

// The process-wide registry that turns prefabs into entities: component factories by the type
// name used in data, the entity builder, and the cache of skeleton data shared by all entities
// of one skeleton and scale.
class ComponentsLoader {
public:
    // Returns a new, autoreleased component.
    using Factory = std::function<BaseComponent*()>;
    // Builds one timed action from an entry of a renderer's "Actions" list (nullptr on bad data).
    using ActionBuilder = std::function<engine::Action*(const engine::Variant& entry)>;
    // Reads a layout file into a node (nullptr when it cannot).
    using LayoutFileReader = std::function<engine::Node*(const std::string& path)>;

    // The data name of the effects component every entity gets.
    static constexpr const char* EFFECTS_COMPONENT = "Effects";

    static ComponentsLoader& getInstance();

    // Adds or replaces one factory. The game's table of factories is filled at launch by the
    // application root.
    void registerComponentLoader(const std::string& name, Factory factory);
    bool hasComponentLoader(const std::string& name) const;
    // Forgets one factory (tests put stand-ins in and take them out again).
    void removeComponentLoader(const std::string& name);
    // The name under which a component of that registered name sits on its node: the factory's
    // choice, which may differ ("EnemyUnit" attaches "UnitController"). An unknown name is itself.
    std::string getAttachedName(const std::string& name);

    // A component from the named factory, added to the node. Returned even when the node refused
    // it for already having a component of that name; nullptr for an unknown name (reported).
    BaseComponent* attachComponent(engine::Node* node, const std::string& name);
    // The same, then set up with the dictionary.
    BaseComponent* attachComponent(engine::Node* node, const std::string& name,
                                   const engine::VariantMap& dictionary);

    // The entity node (not added to any parent): renderer node, a NodeLink and the effects
    // component, then every prefab component attached before any is set up, so that setup can
    // find siblings. nullptr on a data error (reported).
    engine::Node* instantiatePrefab(const Prefab* prefab);

    // Registered component name -> {attribute name -> number}: sets the attributes of the
    // components the node has (found by their attached name); a missing component is attached
    // with that dictionary when `attachMissing`.
    void overrideAttributes(engine::Node* node, const engine::VariantMap& overrides, bool attachMissing);

    // Frees every cached skeleton data and atlas.
    void clearCache();
    std::size_t getCachedSkeletonsCount() const { return skeletons_.size(); }
    // The cached data under a key (see skeletonCacheKey), or nullptr.
    engine::SkeletonData* getCachedSkeletonData(const std::string& key) const;
    // Path followed by the integer part of scale x 100: ("Goblin", 0.5) gives "Goblin50".
    static std::string skeletonCacheKey(const std::string& path, float scale);

    // Hooks for the loaders that build a renderer's actions and read layout files (the engine's
    // layout reader by default). Without an action builder an "Actions" entry is reported and
    // skipped; without a layout reader a "LayoutFile" renderer builds no entity.
    void setActionBuilder(ActionBuilder builder) { actionBuilder_ = std::move(builder); }
    void setLayoutFileReader(LayoutFileReader reader) { layoutFileReader_ = std::move(reader); }

private:
    ComponentsLoader();

    struct CachedSkeleton {
        engine::RefPtr<engine::SkeletonData> data;
        engine::RefPtr<engine::Atlas> atlas;
    };

    engine::Node* createRendererNode(const engine::VariantMap& renderer);
    engine::Node* createSkeletonNode(const engine::VariantMap& renderer);
    engine::Node* createSpriteNode(const engine::VariantMap& renderer);
    engine::Node* createLayoutFileNode(const engine::VariantMap& renderer);
    engine::SkeletonData* loadSkeletonData(const std::string& path, float scale);
    void applyRendererLook(engine::Node* node, const engine::VariantMap& renderer);
    void runRendererActions(engine::Node* node, const engine::VariantMap& renderer);
    bool attachPrefabComponents(engine::Node* node, const engine::VariantMap& components);

    std::map<std::string, Factory> factories_;
    std::map<std::string, std::string> attachedNames_;  // registered name -> attached name
    std::map<std::string, CachedSkeleton> skeletons_;
    ActionBuilder actionBuilder_;
    LayoutFileReader layoutFileReader_;
};

}  // namespace ww
