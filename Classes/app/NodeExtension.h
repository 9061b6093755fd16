#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/Types.h"
#include "entity/BaseComponent.h"
#include "scene/Node.h"

namespace engine {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;
class Sprite;
}  // namespace engine

// Stateless helpers over scene nodes shared by every screen.
namespace ww::NodeExtension {

// Action tags of the button look animations, so that a new look stops the running one.
constexpr int BUTTON_TINT_ACTION_TAG = 2651;
constexpr int BUTTON_SCALE_ACTION_TAG = 2652;

// The first direct child of class T, or nullptr.
template <class T>
T* findChildOfType(const engine::Node* node) {
    if (!node) return nullptr;
    for (engine::Node* child : node->getChildren())
        if (T* typed = dynamic_cast<T*>(child)) return typed;
    return nullptr;
}

// The node's component of class T (by T::COMPONENT_NAME).
template <class T>
T* getComponent(const engine::Node* node) {
    return findComponent<T>(node);
}

// Actions, updates and keyed calls of the node, then of its descendants, depth first.
void pauseNodeRecursively(engine::Node* node);
void resumeNodeRecursively(engine::Node* node);
void setColorRecursively(engine::Node* node, const engine::Color3B& color);
void enableCascadeOpacityRecursively(engine::Node* node, bool enabled);

// Shows the sprite frame of that name when the frame cache has one, else loads the image file.
void spriteSetImage(engine::Sprite* sprite, const std::string& name);
// Depth first: each child in order, itself when its tag matches, else the search inside it.
engine::Node* getChildByTagRecursively(const engine::Node* node, int tag);
// The node and every ancestor are visible.
bool isVisible(const engine::Node* node);

// Left-aligned bitmap-font labels wrapped at the integer part of `width` (font units). The fonts
// are drawn for twice the design size, hence the content scale / 2.
engine::Label* createDefaultLabel(const std::string& text, float width = 0);
engine::Label* createDefaultWhiteLabel(const std::string& text, float width = 0);

// Shrinks (never enlarges) the node's content size to fit inside width x height.
void scaleToFit(engine::Node* node, float width, float height);
// Lays nodes of one parent out in a row across the parent's width; only x changes.
//   one node: centred; spread false: the row touches both sides; spread with margin <= 0: equal
//   space at both ends and between; spread with margin > 0: `margin` at both ends.
void distributeHorizontallyInsideParent(std::vector<engine::Node*> nodes, bool spread, float margin);
// Re-parents the node where it is on screen; nothing when it has no parent or already is there.
void moveToNode(engine::Node* node, engine::Node* parent);
void moveToNode(engine::Node* node, engine::Node* parent, int localZOrder);
void moveUpInHierarchy(engine::Node* node);
void moveUpInHierarchy(engine::Node* node, int localZOrder);
void sortByXPosition(std::vector<engine::Node*>& nodes);

// The standard button: pressed look while the touch is inside, `callback` when the touch ends
// inside. A cancelled touch is no press; it only restores the released look.
engine::EventListenerTouchOneByOne* setupButtonTouchHandlerWithCallback(engine::Node* node,
                                                                        std::function<void()> callback);

enum class TouchState { Began, Moved, Ended };
// Claims touches that begin on the visible node and reports each phase with whether the touch is
// inside the node's bounding box now (a cancellation is reported as Ended).
engine::EventListenerTouchOneByOne* setupSimpleTouchHandlerWithCallback(
    engine::Node* node, std::function<void(TouchState, bool inside)> callback);

// On Back/Escape release: runs `callback`, consumes the key and, with `removeAfterUse`, removes
// the listener.
engine::EventListenerKeyboard* setupEscapePressHandler(engine::Node* node, bool removeAfterUse,
                                                       std::function<void()> callback);
// Back pops the running scene (once).
engine::EventListenerKeyboard* setupPopSceneEscapePressHandler(engine::Node* node);

// A new scene holding `screen` (which it keeps alive), or nullptr without a screen.
engine::Scene* wrapInScene(engine::Node* screen);
// Adds each sprite sheet the frame cache does not hold yet.
void loadSpriteSheetsOnce(std::initializer_list<const char*> sheets);

// Screen shake: one random sequence of small moves and tilts of decaying size, run on each node,
// ending back where it started.
void shakeNodes(const std::vector<engine::Node*>& nodes, float amplitude, float rotation, float duration);

// Drops the folder's images (and its first resolution sub-folder's) from the texture cache.
void unloadTexturesFromFolder(std::string folder);

}  // namespace ww::NodeExtension
