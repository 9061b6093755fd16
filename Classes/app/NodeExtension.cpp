/*
 * Helpers that walk, place, restyle and animate scene nodes and attach input handlers to them. The
 * walkers recurse through the children, and the placing functions convert positions through world
 * space or compute them from content sizes. The handler setups capture the node in lambdas and
 * register the listener with the dispatcher at that node's scene graph priority, so state between
 * touches lives in the captures. The button look is a pair of tagged actions, and a new look
 * replaces the pair.
 */
#include "app/NodeExtension.h"

#include <algorithm>
#include <cmath>

#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/IntervalActions.h"
#include "app/FileUtilsExtension.h"
#include "app/Random.h"
#include "app/TextSize.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "input/Keyboard.h"
#include "input/Touch.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "media/SpriteFrameCache.h"
#include "media/TextureCache.h"
#include "platform/FileUtils.h"
#include "scene/Director.h"

namespace ww::NodeExtension {

using engine::Node;
using engine::Vec2;

namespace {

constexpr const char* DEFAULT_FONT = "Fonts/MinionBM.fnt";
constexpr const char* DEFAULT_WHITE_FONT = "Fonts/MinionBM_White.fnt";

// The look for setupButtonTouchHandlerWithCallback(). MenuButton has its own values but uses the
// same two action tags.
constexpr float BUTTON_LOOK_SECONDS = 0.15f;
constexpr float BUTTON_PRESSED_SCALE = 0.9f;
constexpr float BUTTON_EASE_RATE = 0.5f;
const engine::Color3B BUTTON_PRESSED_COLOR{100, 100, 100};

// Body text follows the player's text size: larger glyphs wrap into the same width.
engine::Label* createLabel(const char* font, const std::string& text, float width) {
    // The label is scaled up by the factor, so its wrap width is first divided by it: at width 300
    // and factor 1.5 the text wraps at 200 units, which the factor brings back to 300.
    const float factor = TextSize::getFactor();
    engine::Label* label = engine::Label::create(font, text, engine::TextHAlignment::Left,
                                                 static_cast<float>(static_cast<int>(width / factor)));
    if (label) label->setScale(engine::Director::getInstance().getContentScaleFactor() / 2 * factor);
    return label;
}

// A bounding box is in the parent's space, so the world location is converted to that space and
// not to the node's own.
bool touchInsideBoundingBox(const Node* node, const Vec2& worldLocation) {
    const Node* parent = node->getParent();
    const Vec2 local = parent ? parent->convertToNodeSpace(worldLocation) : worldLocation;
    return node->getBoundingBox().containsPoint(local);
}

// The two animations of a button look, replacing whatever look was running.
void showButtonLook(Node* node, const engine::Color3B& color, float scaleX, float scaleY) {
    node->stopActionByTag(BUTTON_TINT_ACTION_TAG);
    node->stopActionByTag(BUTTON_SCALE_ACTION_TAG);
    engine::Action* tint = engine::TintTo::create(BUTTON_LOOK_SECONDS, color);
    tint->setTag(BUTTON_TINT_ACTION_TAG);
    engine::Action* scale = engine::EaseIn::create(
        engine::ScaleTo::create(BUTTON_LOOK_SECONDS, scaleX, scaleY), BUTTON_EASE_RATE);
    scale->setTag(BUTTON_SCALE_ACTION_TAG);
    node->runAction(tint);
    node->runAction(scale);
}

}  // namespace

// Reaches the nodes that are in the subtree now; a child added later is not paused by this call.
void pauseNodeRecursively(Node* node) {
    if (!node) return;
    node->pause();
    for (Node* child : node->getChildren()) pauseNodeRecursively(child);
}

// Resumes every node below, including one that was paused on its own before pauseNodeRecursively()
// ran.
void resumeNodeRecursively(Node* node) {
    if (!node) return;
    node->resume();
    for (Node* child : node->getChildren()) resumeNodeRecursively(child);
}

void setColorRecursively(Node* node, const engine::Color3B& color) {
    if (!node) return;
    node->setColor(color);
    for (Node* child : node->getChildren()) setColorRecursively(child, color);
}

// Opacity passes down only through nodes that have the cascade switched on, so a fade of the top
// node needs the flag on each level.
void enableCascadeOpacityRecursively(Node* node, bool enabled) {
    if (!node) return;
    node->setCascadeOpacityEnabled(enabled);
    for (Node* child : node->getChildren()) enableCascadeOpacityRecursively(child, enabled);
}

void spriteSetImage(engine::Sprite* sprite, const std::string& name) {
    if (!WW_CHECK(sprite, "no sprite for image %s", name.c_str())) return;
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name))
        sprite->setSpriteFrame(frame);
    else
        sprite->setTexture(name);
}

// The tag of the starting node itself is not tested. A match deep inside the first child wins over
// a match on the second child.
Node* getChildByTagRecursively(const Node* node, int tag) {
    if (!node) return nullptr;
    for (Node* child : node->getChildren()) {
        if (child->getTag() == tag) return child;
        if (Node* found = getChildByTagRecursively(child, tag)) return found;
    }
    return nullptr;
}

// The loop ends with true once it runs past the root, so a null node counts as visible.
bool isVisible(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

engine::Label* createDefaultLabel(const std::string& text, float width) {
    return createLabel(DEFAULT_FONT, text, width);
}

engine::Label* createDefaultWhiteLabel(const std::string& text, float width) {
    return createLabel(DEFAULT_WHITE_FONT, text, width);
}

// Works from the content size, so repeated calls do not add up. A 200 x 50 node in 100 x 40 gets
// min(0.5, 0.8) = 0.5, which keeps its proportions. A node that already fits is set to scale 1,
// whatever scale it had.
void scaleToFit(Node* node, float width, float height) {
    if (!node) return;
    const engine::Size& size = node->getContentSize();
    const float byWidth = size.width > width ? width / size.width : 1;
    const float byHeight = size.height > height ? height / size.height : 1;
    node->setScale(std::min(byWidth, byHeight));
}

// The list is taken by value, so sorting it by x leaves the caller's order alone. The row keeps
// the nodes' present left-to-right order, and their widths are content widths without scale.
void distributeHorizontallyInsideParent(std::vector<Node*> nodes, bool spread, float margin) {
    if (nodes.empty()) return;
    Node* parent = nodes.front()->getParent();
    const bool oneParent = parent && std::all_of(nodes.begin(), nodes.end(), [parent](const Node* node) {
                               return node && node->getParent() == parent;
                           });
    if (!WW_CHECK(oneParent, "nodes must share one parent")) return;
    sortByXPosition(nodes);

    const float parentWidth = parent->getContentSize().width;
    if (nodes.size() == 1) {
        Node* node = nodes.front();
        // The anchor term centres the node's box and not its anchor: 100 wide with anchor 0 in a
        // parent of 400 gives 200 - 50 = 150.
        node->setPositionX(parentWidth / 2 +
                           (node->getAnchorPoint().x - 0.5f) * node->getContentSize().width);
        return;
    }
    float widths = 0;
    for (const Node* node : nodes) widths += node->getContentSize().width;
    const float count = static_cast<float>(nodes.size());

    // Three nodes 60 wide in a parent of 400 leave 220. Without spread the gap is 220 / 2 = 110
    // and the left edges are 0, 170, 340. With margin 0 it is 220 / 4 = 55, giving 55, 170, 285.
    // With margin 20 it is 180 / 2 = 90, giving 20, 170, 320. Nodes wider than the parent in total
    // get a negative gap and overlap. The single node returned above, so count - 1 is at least 1.
    float gap = 0, left = 0;
    if (!spread) {
        gap = (parentWidth - widths) / (count - 1);
    } else if (margin <= 0) {
        gap = (parentWidth - widths) / (count + 1);
        left = gap;
    } else {
        gap = (parentWidth - widths - 2 * margin) / (count - 1);
        left = margin;
    }
    for (Node* node : nodes) {
        const float width = node->getContentSize().width;
        // left is the left edge of the box; the anchor share of the width turns it into the node's
        // position.
        node->setPositionX(left + node->getAnchorPoint().x * width);
        left += width + gap;
    }
}

void moveToNode(Node* node, Node* parent) {
    if (node) moveToNode(node, parent, node->getLocalZOrder());
}

void moveToNode(Node* node, Node* parent, int localZOrder) {
    if (!node || !parent) return;
    Node* oldParent = node->getParent();
    if (!oldParent || oldParent == parent) return;
    // The world position must be read while the node still has its old parent. Only the position
    // is carried over: a different scale or rotation of the new parent changes how the node looks.
    const Vec2 world = oldParent->convertToWorldSpace(node->getPosition());
    // The old parent may hold the last reference, and removal would then destroy the node before
    // addChild().
    engine::RefPtr<Node> keep(node);
    // Without cleanup: the node keeps its actions and schedules in its new place.
    node->removeFromParentAndCleanup(false);
    node->setPosition(parent->convertToNodeSpace(world));
    parent->addChild(node, localZOrder);
}

void moveUpInHierarchy(Node* node) {
    if (node) moveUpInHierarchy(node, node->getLocalZOrder());
}

void moveUpInHierarchy(Node* node, int localZOrder) {
    if (!node || !node->getParent()) return;
    // Directly under the root the grandparent is null, and moveToNode() then does nothing.
    moveToNode(node, node->getParent()->getParent(), localZOrder);
}

// Compares positions, not left edges, so anchors matter. Nodes with equal x may end up in either
// order.
void sortByXPosition(std::vector<Node*>& nodes) {
    std::sort(nodes.begin(), nodes.end(),
              [](const Node* a, const Node* b) { return a->getPositionX() < b->getPositionX(); });
}

engine::EventListenerTouchOneByOne* setupButtonTouchHandlerWithCallback(Node* node,
                                                                        std::function<void()> callback) {
    if (!WW_CHECK(node, "no node for the button handler")) return nullptr;
    // The rest look is captured once, at setup. Set the node's colour and scale before this call,
    // because each release animates back to these values.
    const engine::Color3B restColor = node->getColor();
    const float restScaleX = node->getScaleX(), restScaleY = node->getScaleY();
    auto pressed = [node, restScaleX, restScaleY] {
        showButtonLook(node, BUTTON_PRESSED_COLOR, restScaleX * BUTTON_PRESSED_SCALE,
                       restScaleY * BUTTON_PRESSED_SCALE);
    };
    auto released = [node, restColor, restScaleX, restScaleY] {
        showButtonLook(node, restColor, restScaleX, restScaleY);
    };
    // Shared by the began and moved lambdas, which are stored separately. It lets a move start an
    // animation only when the touch crosses the edge of the box, not on each movement.
    auto wasInside = std::make_shared<bool>(false);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [node, pressed, wasInside](engine::Touch* touch, engine::Event&) {
        if (!touchInsideBoundingBox(node, touch->getLocation())) return false;
        *wasInside = true;
        pressed();
        return true;
    };
    listener->onTouchMoved = [node, pressed, released, wasInside](engine::Touch* touch, engine::Event&) {
        const bool inside = touchInsideBoundingBox(node, touch->getLocation());
        if (inside == *wasInside) return;
        *wasInside = inside;
        inside ? pressed() : released();
    };
    listener->onTouchEnded = [node, released, callback = std::move(callback)](engine::Touch* touch,
                                                                              engine::Event&) {
        if (touchInsideBoundingBox(node, touch->getLocation()) && callback) callback();
        released();
    };
    listener->onTouchCancelled = [released](engine::Touch*, engine::Event&) { released(); };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

engine::EventListenerTouchOneByOne* setupSimpleTouchHandlerWithCallback(
    Node* node, std::function<void(TouchState, bool inside)> callback) {
    if (!WW_CHECK(node && callback, "no node or callback for the touch handler")) return nullptr;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [node, callback](engine::Touch* touch, engine::Event&) {
        if (!isVisible(node) || !touchInsideBoundingBox(node, touch->getLocation())) return false;
        callback(TouchState::Began, true);
        return true;
    };
    listener->onTouchMoved = [node, callback](engine::Touch* touch, engine::Event&) {
        callback(TouchState::Moved, touchInsideBoundingBox(node, touch->getLocation()));
    };
    // One lambda serves both the end and the cancellation, so the callback cannot tell them apart
    // by state.
    auto ended = [node, callback](engine::Touch* touch, engine::Event&) {
        callback(TouchState::Ended, touchInsideBoundingBox(node, touch->getLocation()));
    };
    listener->onTouchEnded = ended;
    listener->onTouchCancelled = ended;
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

engine::EventListenerKeyboard* setupEscapePressHandler(Node* node, bool removeAfterUse,
                                                       std::function<void()> callback) {
    if (!WW_CHECK(node, "no node for the Back-key handler")) return nullptr;
    auto* listener = engine::EventListenerKeyboard::create();
    // Acts on release, not on press. Keys other than BACK pass through untouched, while BACK is
    // consumed even when the callback is empty.
    listener->onKeyReleased = [listener, removeAfterUse, callback = std::move(callback)](
                                  engine::KeyCode key, engine::Event& event) {
        if (key != engine::KeyCode::BACK) return;
        // The callback may pop the scene that owns the node and with it this listener.
        engine::RefPtr<engine::EventListener> keep(listener);
        if (callback) callback();
        event.stopPropagation();
        if (removeAfterUse) engine::EventDispatcher::getInstance().removeEventListener(listener);
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

engine::EventListenerKeyboard* setupPopSceneEscapePressHandler(Node* node) {
    // Removed after one use, so a second Back does not pop another scene through this handler.
    return setupEscapePressHandler(node, true, [] { engine::Director::getInstance().popScene(); });
}

engine::Scene* wrapInScene(Node* screen) {
    if (!screen) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    return scene;
}

void loadSpriteSheetsOnce(std::initializer_list<const char*> sheets) {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : sheets)
        if (!frames.isSpriteFramesWithFileLoaded(sheet)) frames.addSpriteFramesWithFile(sheet);
}

// Each step moves by the difference between two random offsets, so a node is always displaced by
// the latest offset alone. Steps grow longer by 0.005 s and the amplitude shrinks by 7 percent
// each time, as 10, 9.3, 8.65. At least one step is made, even for a duration of 0.
void shakeNodes(const std::vector<Node*>& nodes, float amplitude, float rotation, float duration) {
    float stepTime = 0.025f;
    int angle = 0;
    float elapsed = 0;
    Vec2 previousOffset;
    std::vector<engine::Action*> steps;
    do {
        const float stepDuration = stepTime * frand(0.8f, 1.3f);
        angle = (angle + 140 * rand(80)) % 360;
        const float tilt = frand(-rotation, rotation);
        // The angle's number is used as radians on purpose: it scatters the directions more.
        Vec2 offset = Vec2(std::cos(static_cast<float>(angle)), std::sin(static_cast<float>(angle))) *
                      frand(0, amplitude);
        // Flattens the shake: vertical moves get 40 percent of their size.
        offset.y *= 0.4f;
        steps.push_back(engine::Spawn::create(engine::MoveBy::create(stepDuration, offset - previousOffset),
                                              engine::RotateTo::create(stepDuration, tilt)));
        elapsed += stepDuration;
        previousOffset = offset;
        stepTime += 0.005f;
        // Stops one step early to leave time for the closing step, so the total comes out near
        // duration.
        amplitude *= 0.93f;
    } while (elapsed < duration - stepTime);
    // Undoes the last offset. Offsets 3 and then -2 give moves of 3 and -5, and this one adds 2,
    // for a sum of 0. The tilt is absolute and ends at rotation 0.
    steps.push_back(engine::Spawn::create(engine::MoveBy::create(stepTime, -previousOffset),
                                          engine::RotateTo::create(stepTime, 0)));

    // The sequence is only a template held for the loop. An action drives one target, so each node
    // runs a clone, and all of them shake in the same pattern.
    engine::RefPtr<engine::Sequence> shake(engine::Sequence::create(steps));
    if (!shake) return;
    for (Node* node : nodes)
        if (node) node->runAction(shake->clone());
}

void unloadTexturesFromFolder(std::string folder) {
    // Texture keys are built as folder + name, so the slash must be there. The parameter is a copy
    // because it is changed here.
    if (folder.empty() || folder.back() != '/') folder += '/';
    FileUtilsExtension& files = FileUtilsExtension::getInstance();
    const engine::VariantMap contents = files.getDirectoryContents(folder);
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    for (const auto& [name, entry] : contents)
        if (!entry.isMap()) textures.removeTextureForKey(folder + name);

    for (const std::string& resolution : engine::FileUtils::getInstance().getSearchResolutionsOrder()) {
        // Without this test the call below would get the same folder again and recurse without
        // end.
        if (resolution.empty() || resolution == "/") continue;  // the folder itself, done above
        const std::string subfolder = folder + resolution;
        if (files.isDirectoryExists(subfolder)) {
            unloadTexturesFromFolder(subfolder);
            // Only the first resolution folder that exists is unloaded; later ones in the search
            // order are left alone.
            break;
        }
    }
}

}  // namespace ww::NodeExtension
