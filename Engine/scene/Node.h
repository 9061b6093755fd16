#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

namespace engine {

class Action;
class Component;
class ComponentContainer;
class Renderer;
class Scene;

// A scene-graph node: transform, colour and opacity, children ordered by local z-order (stable
// among equals: order of arrival), actions, scheduled updates and named components.
//
// Ownership: a parent retains its children, a node retains its components. Callbacks may remove
// or destroy their own node; the engine keeps what it is walking alive until the call returns.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // Transform. Rotation is in degrees, clockwise. The setters are virtual so that node kinds can
    // react (a label rescales its glyphs).
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    void setScale(float scaleX, float scaleY) {
        setScaleX(scaleX);
        setScaleY(scaleY);
    }
    // The uniform scale; when x and y differ, the x scale. Virtual like the setters, so that a node
    // kind that converts its scales answers in the units it is set in (actions read, then set).
    virtual float getScale() const { return scaleX_; }
    virtual float getScaleX() const { return scaleX_; }
    virtual float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // Colour and opacity. With cascading on, children multiply in this node's displayed value.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // Identity.
    int getTag() const { return tag_; }
    virtual void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    virtual void setName(const std::string& name) { name_ = name; }
    // Any reference-counted object the owner wants to hang on the node (retained).
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_.get(); }

    // Hierarchy. A child must have no parent. The tag (when given) is set before the virtual
    // addChild(child, z, tag) runs, so overrides can look at it.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return parent_; }
    // Children in drawing order: ascending local z-order, then order of arrival.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Removal with cleanup stops the child's actions and schedules; without cleanup the child
    // can be kept (retain it) and added elsewhere.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return localZOrder_; }
    void reorderChild(Node* child, int localZOrder);
    // The running scene this node is in, if any.
    Scene* getScene() const;

    // Geometry.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rect transformed into the parent's space (scale and rotation included).
    virtual Rect getBoundingBox() const;
    // Whether a world point falls inside the content rect.
    virtual bool hitTest(const Vec2& worldPoint) const;

    // Lifecycle.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions and scheduled calls of this node and its subtree.
    virtual void cleanup();

    // Actions (run by the director's action manager).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Scheduling (through the director's scheduler).
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Keyed calls: repeat N gives N + 1 calls; the first comes after `delay` when > 0, else after
    // one interval. REPEAT_FOREVER repeats until unscheduled.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses / resumes this node's actions, updates, keyed calls and event listeners.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }
    // Runs `callback` once, just before the next frame is drawn.
    void runBeforeNextDraw(std::function<void()> callback);

    // Components by unique name.
    bool addComponent(Component* component);
    // Looked up every frame by most components: a name literal makes no string.
    Component* getComponent(std::string_view name) const;
    bool removeComponent(const std::string& name);
    bool removeComponent(Component* component);
    void removeAllComponents();
    std::vector<Component*> getComponents() const;

    // Drawing: visit walks the subtree in drawing order (children below z 0, self, the rest),
    // skipping invisible nodes, and numbers each node's draw order. `parentOpacity` is the
    // parent's displayed opacity (the base node takes its own from the cascade instead).
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity);
    virtual void draw(Renderer& renderer, const AffineTransform& transform);

    // The order in which the node was last visited for drawing (front-most is highest); touch
    // dispatch uses it to offer touches front-most first.
    uint64_t getDrawOrder() const { return drawOrder_; }

protected:
    // Applies cascading colour / opacity to children after a change.
    void propagateDisplayedColor();
    void propagateDisplayedOpacity();

private:
    friend class Director;
    friend class ComponentContainer;
    friend class EventDispatcher;
    void sortChildrenIfNeeded() const;
    static constexpr std::size_t VISIT_PREFETCH_DISTANCE = 8;
    void prefetchChild(std::size_t index) const;
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    uint8_t parentDisplayedOpacity() const;
    Color3B parentDisplayedColor() const;

    // What the action and draw walks touch comes first, so that it shares as few cache lines as
    // possible.
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    mutable AffineTransform transform_;  // node to parent, rebuilt when a transform setter ran
    mutable bool transformDirty_ = true;
    mutable float trigRotation_ = 0, cosRotation_ = 1, sinRotation_ = 0;  // trig of the last rotation used
    bool visible_ = true;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
    mutable bool childrenDirty_ = false;
    int localZOrder_ = 0;
    mutable std::vector<Node*> children_;
    uint64_t drawOrder_ = 0;

    Node* parent_ = nullptr;
    uint64_t orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    bool running_ = false;
    bool paused_ = false;
    bool hasEventListeners_ = false;  // the dispatcher drops them when the node goes away
    std::string name_;
    RefPtr<Ref> userObject_;
    std::unique_ptr<ComponentContainer> components_;
};

constexpr unsigned REPEAT_FOREVER = 0xffffffffu;

// The root of what the director shows.
// Its content size is the visible size at creation.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
