/*
 * Turns prefab dictionaries into scene nodes: the "Renderer" entry decides which node is made, and
 * the other entries name components that registered factories produce. Factories therefore have to
 * be registered before a prefab that uses them is instantiated. A component's registered name can
 * differ from the name it bears on its node, so the loader remembers the pairs it has learnt and
 * uses them when attributes are overridden later. Skeleton data is cached here and shared between
 * the nodes made from it.
 */
#include "entity/ComponentsLoader.h"

#include <cmath>
#include <utility>
#include <vector>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "app/AnimationsExtension.h"
#include "app/Collections.h"
#include "base/Log.h"
#include "entity/BaseComponent.h"
#include "entity/NodeLinkComponent.h"
#include "entity/Prefab.h"
#include "layout/LayoutReader.h"
#include "media/Animate.h"
#include "media/FrameAnimation.h"
#include "media/Sprite.h"
#include "scene/Director.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"

namespace ww {

using engine::Node;
using engine::Variant;
using engine::VariantMap;

namespace {

// Skeleton files are authored for a four times larger design than the battlefield uses.
constexpr float SKELETON_FILE_SCALE = 0.25f;
// Far beyond any real skeleton; keeps the cache key's hundredths within an int.
constexpr float MAX_SKELETON_SCALE = 1000.0f;

}  // namespace

ComponentsLoader& ComponentsLoader::getInstance() {
    static ComponentsLoader instance;
    return instance;
}

ComponentsLoader::ComponentsLoader() {
    layoutFileReader_ = [](const std::string& path) { return engine::LayoutReader().read(path); };
}

void ComponentsLoader::registerComponentLoader(const std::string& name, Factory factory) {
    if (!WW_CHECK(factory, "no factory for component %s", name.c_str())) return;
    factories_[name] = std::move(factory);
    // The learnt name came from the previous factory; if it stayed, overrideAttributes could
    // search the node under a name the new component does not bear.
    attachedNames_.erase(name);
}

void ComponentsLoader::removeComponentLoader(const std::string& name) {
    factories_.erase(name);
    attachedNames_.erase(name);
}

std::string ComponentsLoader::getAttachedName(const std::string& name) {
    if (auto known = attachedNames_.find(name); known != attachedNames_.end()) return known->second;
    auto it = factories_.find(name);
    if (it == factories_.end()) return name;
    // Learnt from one sample; the sample is autoreleased and goes with the frame's pool.
    BaseComponent* sample = it->second();
    // The fallback to the given name is not stored, here or for an unregistered name, so the real
    // one can still be learnt later.
    if (!sample) return name;
    return attachedNames_[name] = sample->getName();
}

bool ComponentsLoader::hasComponentLoader(const std::string& name) const {
    return factories_.find(name) != factories_.end();
}

BaseComponent* ComponentsLoader::attachComponent(Node* node, const std::string& name) {
    if (!WW_CHECK(node, "no node to attach %s to", name.c_str())) return nullptr;
    auto it = factories_.find(name);
    if (!WW_CHECK(it != factories_.end(), "unknown component %s", name.c_str())) return nullptr;
    BaseComponent* component = it->second();
    if (!WW_CHECK(component, "factory of %s made nothing", name.c_str())) return nullptr;
    // Spares getAttachedName from making a sample; a name already learnt is kept.
    attachedNames_.try_emplace(name, component->getName());
    // A node can refuse a component whose name is taken, and the refused one is still returned,
    // which is why attachPrefabComponents looks each component up again by name.
    node->addComponent(component);
    return component;
}

BaseComponent* ComponentsLoader::attachComponent(Node* node, const std::string& name,
                                                 const VariantMap& dictionary) {
    // Setup follows at once, so it finds just the siblings already on the node; prefabs go through
    // attachPrefabComponents, which separates the two steps.
    BaseComponent* component = attachComponent(node, name);
    if (component) component->setupWithDictionary(dictionary);
    return component;
}

Node* ComponentsLoader::instantiatePrefab(const Prefab* prefab) {
    if (!WW_CHECK(prefab, "no prefab")) return nullptr;
    const VariantMap& components = prefab->getComponentsInfo();
    auto rendererEntry = components.find(Prefab::RENDERER_KEY);
    if (!WW_CHECK(rendererEntry != components.end(), "prefab without a Renderer")) return nullptr;
    const VariantMap& renderer = rendererEntry->second.asValueMap();

    // Holds the node while components are attached and set up, and lets go of it on the early
    // returns. The caller gets a plain pointer and has to take its own reference to keep the node.
    engine::RefPtr<Node> node(createRendererNode(renderer));
    if (!node) return nullptr;
    applyRendererLook(node, renderer);
    // Components that want updates schedule themselves.
    node->unscheduleUpdate();

    node->addComponent(NodeLinkComponent::create());
    // Attached ahead of the prefab's own components, so that an entry of the same name configures
    // this one. The test avoids reporting an unknown component when no such factory is registered.
    if (hasComponentLoader(EFFECTS_COMPONENT)) attachComponent(node, EFFECTS_COMPONENT);

    if (!attachPrefabComponents(node, components)) return nullptr;
    // Runs last, so the actions start on a node whose look and components are already set up.
    runRendererActions(node, renderer);
    return node.get();
}

bool ComponentsLoader::attachPrefabComponents(Node* node, const VariantMap& components) {
    // Attach everything first, then set up: a component's setup may look for its siblings. A
    // component refused for its name (the effects component every entity has) is discarded and
    // its dictionary goes to the one already there.
    std::vector<std::pair<std::string, const VariantMap*>> attached;
    attached.reserve(components.size());
    for (const auto& [name, dictionary] : components) {
        if (name == Prefab::RENDERER_KEY) continue;
        BaseComponent* component = attachComponent(node, name);
        if (!component) return false;
        // Stores the name the component bears, not the key, because the node is searched by it
        // below. The dictionary pointer leads into the map passed in, which must stay unchanged
        // until the second loop ends.
        attached.emplace_back(component->getName(), &dictionary.asValueMap());
    }
    for (const auto& [name, dictionary] : attached) {
        // When two entries bear the same name, both dictionaries go in turn to the one component
        // the node kept.
        if (auto* component = dynamic_cast<BaseComponent*>(node->getComponent(name)))
            component->setupWithDictionary(*dictionary);
    }
    return true;
}

Node* ComponentsLoader::createRendererNode(const VariantMap& renderer) {
    const std::string type = dictionaryGetString(renderer, "Type");
    if (type == "Skeleton") return createSkeletonNode(renderer);
    if (type == "Sprite") return createSpriteNode(renderer);
    if (type == "Node") return Node::create();
    if (type == "LayoutFile") return createLayoutFileNode(renderer);
    WW_ASSERT_FAIL("unknown renderer type \"%s\"", type.c_str());
    return nullptr;
}

Node* ComponentsLoader::createSkeletonNode(const VariantMap& renderer) {
    const std::string path = dictionaryGetString(renderer, "Path");
    // "Scale" is built into the loaded data and belongs to its cache key, while "NodeScale"
    // affects this node alone, so nodes that differ just in "NodeScale" share one skeleton data.
    engine::SkeletonData* data = loadSkeletonData(path, dictionaryGetFloat(renderer, "Scale", 1));
    if (!data) return nullptr;
    engine::SkeletonAnimation* skeleton = engine::SkeletonAnimation::create(data);
    if (skeleton) skeleton->setScale(dictionaryGetFloat(renderer, "NodeScale", 1));
    return skeleton;
}

engine::SkeletonData* ComponentsLoader::loadSkeletonData(const std::string& path, float scale) {
    // The scale is part of the cache key as a whole number of hundredths: it must fit an int.
    if (!std::isfinite(scale) || std::fabs(scale) > MAX_SKELETON_SCALE) {
        WW_ASSERT_FAIL("skeleton \"%s\": scale %g is out of range", path.c_str(), static_cast<double>(scale));
        return nullptr;
    }
    const std::string key = skeletonCacheKey(path, scale);
    auto cached = skeletons_.find(key);
    if (cached != skeletons_.end()) return cached->second.data.get();

    engine::RefPtr<engine::Atlas> atlas(engine::Atlas::create("SpineImages/" + path + ".atlas"));
    if (!atlas) return nullptr;
    // Scale 0 means "as authored for this resource set".
    const float fileScale = scale != 0 ? scale : 1 / engine::Director::getInstance().getContentScaleFactor();
    // A scale of 1 loads at 1 × 0.25 = 0.25; a scale of 0 with a content scale factor of 2 loads
    // at 0.5 × 0.25 = 0.125.
    engine::RefPtr<engine::SkeletonData> data(
        engine::SkeletonData::create("SpineData/" + path + ".json", atlas, fileScale * SKELETON_FILE_SCALE));
    if (!data) return nullptr;
    // The atlas is kept beside the data created from it, so the cache holds both until clearCache.
    // Failed loads return earlier and are tried again on the next request.
    skeletons_.emplace(key, CachedSkeleton{data, atlas});
    return data.get();
}

std::string ComponentsLoader::skeletonCacheKey(const std::string& path, float scale) {
    // The cast truncates toward zero: path "hero" with scale 1.25 gives "hero125", and 1.251 leads
    // to the same entry.
    return path + std::to_string(static_cast<int>(scale * 100));
}

// Expects a finished key as skeletonCacheKey builds it, not a bare path, and never loads anything.
engine::SkeletonData* ComponentsLoader::getCachedSkeletonData(const std::string& key) const {
    auto it = skeletons_.find(key);
    return it != skeletons_.end() ? it->second.data.get() : nullptr;
}

void ComponentsLoader::clearCache() {
    skeletons_.clear();
}

Node* ComponentsLoader::createSpriteNode(const VariantMap& renderer) {
    const std::string frame = dictionaryGetString(renderer, "Frame");
    if (frame.empty()) return nullptr;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;

    const std::string animationName = dictionaryGetString(renderer, "Animation", "");
    if (!animationName.empty()) {
        engine::FrameAnimation* animation = AnimationsExtension::getAnimation(
            animationName, dictionaryGetFloat(renderer, "AnimationDuration", -1));
        if (animation) {
            engine::Animate* animate = engine::Animate::create(animation);
            const int repeatCount = dictionaryGetInt(renderer, "AnimationRepeatCount", -1);
            // A missing or negative count loops forever. "AutoRemove" is read just for a finite
            // count, since an endless action never reaches a step after it: with count 3 the
            // animation plays three times and then the sprite removes itself.
            if (repeatCount < 0) {
                sprite->runAction(engine::RepeatForever::create(animate));
            } else {
                engine::Action* repeat = engine::Repeat::create(animate, static_cast<unsigned>(repeatCount));
                if (dictionaryGetBool(renderer, "AutoRemove", false))
                    repeat = engine::Sequence::create(repeat, engine::RemoveSelf::create());
                if (repeat) sprite->runAction(repeat);
            }
        }
    }
    sprite->setScale(dictionaryGetFloat(renderer, "Scale", 1));
    return sprite;
}

Node* ComponentsLoader::createLayoutFileNode(const VariantMap& renderer) {
    const std::string path = dictionaryGetString(renderer, "Path");
    if (!WW_CHECK(layoutFileReader_, "no layout reader for %s", path.c_str())) return nullptr;
    Node* node = layoutFileReader_(path);
    if (!WW_CHECK(node, "layout file %s gave no node", path.c_str())) return nullptr;
    node->setScale(dictionaryGetFloat(renderer, "Scale", 1));
    return node;
}

void ComponentsLoader::applyRendererLook(Node* node, const VariantMap& renderer) {
    // The anchor is set only when given, so each node type keeps its own default. Order, opacity
    // and colour are written regardless, so a layout file's root node gets 0, 255 and white when
    // the renderer leaves them out.
    if (renderer.find("Anchor") != renderer.end())
        node->setAnchorPoint(dictionaryGetPoint(renderer, "Anchor"));
    node->setLocalZOrder(dictionaryGetInt(renderer, "ZOrder", 0));
    // Only the low eight bits count: 255 stays 255, while 300 becomes 44.
    node->setOpacity(static_cast<uint8_t>(dictionaryGetInt(renderer, "Opacity", 255) & 0xFF));
    node->setColor(dictionaryGetColor(renderer, "Color", engine::Color3B::WHITE));
}

void ComponentsLoader::runRendererActions(Node* node, const VariantMap& renderer) {
    auto actions = renderer.find("Actions");
    if (actions == renderer.end()) return;
    // The builder has to be set before a prefab with actions is instantiated; otherwise the node
    // is still made, but without its actions.
    if (!actionBuilder_) {
        engine::Log::warning("Renderer \"Actions\" skipped: no actions loader yet");
        return;
    }
    // An entry for which the builder returns null is skipped and the rest still run.
    for (const Variant& entry : actions->second.asValueList())
        if (engine::Action* action = actionBuilder_(entry)) node->runAction(action);
}

void ComponentsLoader::overrideAttributes(Node* node, const VariantMap& overrides, bool attachMissing) {
    if (!WW_CHECK(node, "no node to override")) return;
    for (const auto& [name, attributes] : overrides) {
        // The key is a registered name; the node knows the component by the name its factory
        // gives it ("EnemyUnit" attaches "UnitController").
        auto* component = dynamic_cast<BaseComponent*>(node->getComponent(getAttachedName(name)));
        // An existing component just gets new base values, read as floats, and names it has no
        // attribute for are passed over because the result is ignored. A missing one is attached
        // with the same map as its full setup dictionary, so there the keys are setup keys rather
        // than attribute names.
        if (component) {
            for (const auto& [attribute, value] : attributes.asValueMap())
                component->setValueForAttribute(attribute, value.asFloat());
        } else if (attachMissing) {
            attachComponent(node, name, attributes.asValueMap());
        }
    }
}

}  // namespace ww
