/*
 * Keeps the node tree: local transforms, cascading colour and opacity, ordered children, lifecycle
 * callbacks and the draw walk. Transform setters only mark the local matrix dirty, and the next
 * reader, a geometry query or visit, rebuilds it. Colour and opacity work the other way round: a
 * change is pushed down the tree at once, so drawing finds the values ready. Adding a child to a
 * running node makes it enter immediately, and removal runs the exit callbacks and cleanup before
 * the link to the parent is cut. Actions and timed calls live in the director's managers, keyed by
 * node.
 */
#include "scene/Node.h"

#include <algorithm>

#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "scene/Component.h"
#include "scene/ComponentContainer.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

namespace engine {

namespace {

// Shared by all parents; only the relative order among siblings matters. Both counters are plain
// integers, so the tree must be changed and drawn on one thread.
uint64_t nextOrderOfArrival = 0;
uint64_t nextDrawOrder = 0;

Scheduler& scheduler() {
    return Director::getInstance().getScheduler();
}

ActionManager& actionManager() {
    return Director::getInstance().getActionManager();
}

// Scales a by b / 255, rounded to nearest through the added 127: 128 * 127 = 16256 gives 64, where
// plain division would give 63. 255 is neutral: any a times 255 gives exactly a.
uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

// parent applied after local, inlined for the per-node draw walk.
inline AffineTransform combine(const AffineTransform& p, const AffineTransform& l) {
    // A point maps to (a * x + c * y + tx, b * x + d * y + ty), so the local translation passes
    // through the parent's scale and rotation first: local tx 5 under a parent with scale 2 and tx
    // 10 ends at 20.
    return {p.a * l.a + p.c * l.b, p.b * l.a + p.d * l.b,          p.a * l.c + p.c * l.d,
            p.b * l.c + p.d * l.d, p.a * l.tx + p.c * l.ty + p.tx, p.b * l.tx + p.d * l.ty + p.ty};
}

// Children kept alive while a recursive call walks them (the call may change the list).
std::vector<RefPtr<Node>> snapshotOf(const std::vector<Node*>& children) {
    // Copies the list as it stands, without sorting, so lifecycle calls may run in another order
    // than drawing when childrenDirty_ is set.
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

}  // namespace

// The caller must add or retain the node before the autorelease pool is drained at the end of the
// frame.
Node* Node::create() {
    return makeAutoreleased<Node>();
}

Node::Node() = default;

Node::~Node() {
    if (hasEventListeners_) EventDispatcher::getInstance().nodeDestroyed(this);
    // A child may outlive this node if someone else retains it, so its parent pointer is cleared
    // before the parent's reference is given up.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    components_.reset();
    scheduler().unscheduleAllForTarget(this);
    actionManager().removeAllActionsFromTarget(this);
}

// --- Transform --------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformDirty_ = true;
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    transformDirty_ = true;
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    transformDirty_ = true;
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}

// Returns the cached matrix unless a setter marked it dirty. Only the local matrix is cached, so
// moving a parent never has to invalidate its descendants.
AffineTransform Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // parent <- translate(position) * rotate(clockwise) * scale * translate(-anchor in points)
    // Moving nodes far outnumber turning ones: keep the trigonometry until the rotation changes.
    if (rotation_ != trigRotation_) {
        // Negated because positive angles turn counter-clockwise in the matrix while rotation_ is
        // clockwise. For 90 degrees cos is 0 and sin is -1, so the point (1, 0) maps to (0, -1),
        // downwards with y pointing up.
        float radians = -degreesToRadians(rotation_);
        cosRotation_ = std::cos(radians);
        sinRotation_ = std::sin(radians);
        trigRotation_ = rotation_;
    }
    const float cosR = cosRotation_, sinR = sinRotation_;
    AffineTransform t;
    t.a = cosR * scaleX_;
    t.b = sinR * scaleX_;
    t.c = -sinR * scaleY_;
    t.d = cosR * scaleY_;
    Vec2 anchor = getAnchorPointInPoints();
    // Chooses the translation that puts the anchor on position_. With size 100 x 50, anchor (0.5,
    // 0.5), scale 2 and position (200, 100), tx = 200 - 2 * 50 = 100 and ty = 100 - 2 * 25 = 50,
    // so the centre (50, 25) lands on (200, 100).
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    transform_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Climbs to the root, putting each ancestor's matrix in front of the product so far. The
    // result is not cached, so the cost grows with the depth of the node.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(Vec2(), contentSize_));
}

bool Node::hitTest(const Vec2& worldPoint) const {
    // Takes the point into node space instead of the rect into world space, so a rotated node is
    // tested by its real outline, not by its bounding box. Visibility plays no part here.
    return Rect(Vec2(), contentSize_).containsPoint(convertToNodeSpace(worldPoint));
}

// --- Colour and opacity -----------------------------------------------------------------------

uint8_t Node::parentDisplayedOpacity() const {
    // Without a parent, or under one that does not cascade, the answer is 255, which leaves the
    // node's own opacity unchanged in multiply.
    return parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
}

Color3B Node::parentDisplayedColor() const {
    return parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE;
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    updateDisplayedOpacity(parentDisplayedOpacity());
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // opacity_ stays as it was set and only the displayed value carries the parent's share: 128
    // under a parent displayed at 128 shows as 64. Recomputing from opacity_ keeps repeated
    // changes from adding up rounding losses.
    displayedOpacity_ = multiply(opacity_, parentOpacity);
    if (cascadeOpacity_) propagateDisplayedOpacity();
}

void Node::propagateDisplayedOpacity() {
    // With cascading just switched off, 255 is pushed down so that the children drop this node's
    // share and return to their own opacity.
    uint8_t value = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (Node* child : children_) child->updateDisplayedOpacity(value);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    propagateDisplayedOpacity();
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    updateDisplayedColor(parentDisplayedColor());
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = Color3B{multiply(color_.r, parentColor.r), multiply(color_.g, parentColor.g),
                              multiply(color_.b, parentColor.b)};
    if (cascadeColor_) propagateDisplayedColor();
}

void Node::propagateDisplayedColor() {
    // White is the neutral factor here, as 255 is for opacity.
    Color3B value = cascadeColor_ ? displayedColor_ : Color3B::WHITE;
    for (Node* child : children_) child->updateDisplayedColor(value);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    propagateDisplayedColor();
}

void Node::setUserObject(Ref* object) {
    userObject_ = object;
}

// --- Hierarchy --------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (!WW_CHECK(child, "null child")) return;
    addChild(child, child->localZOrder_, child->tag_);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!WW_CHECK(child, "null child")) return;
    addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!WW_CHECK(child, "null child")) return;
    // The name is set before the virtual addChild runs, so overrides can read it as well as the
    // tag.
    child->setName(name);
    addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!WW_CHECK(child, "null child")) return;
    if (!WW_CHECK(!child->parent_, "child already has a parent")) return;
    // The walk starts at this node, so adding a node to itself is refused too. A cycle would make
    // every climb along parent_ endless and keep the nodes retaining each other.
    for (const Node* p = this; p; p = p->parent_) {
        if (!WW_CHECK(p != child, "a node cannot be added below itself")) return;
    }
    if (child->tag_ != tag) child->setTag(tag);
    // Linked before entering, so the child's onEnter already sees its parent, z-order and cascaded
    // colours.
    insertChild(child, localZOrder);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int localZOrder) {
    // The parent's own reference, given back in detachChild, removeAllChildrenWithCleanup or the
    // destructor.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++nextOrderOfArrival;
    // Arrival only grows, so a child not below the last one keeps the list sorted.
    if (!children_.empty() && localZOrder < children_.back()->localZOrder_) childrenDirty_ = true;
    children_.push_back(child);
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // Arrival numbers differ between siblings, so the order is total and an unstable sort gives
    // one definite result: (z 0, arrival 7), (z -1, arrival 9), (z 0, arrival 3) becomes arrivals
    // 9, 3, 7.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                                  : a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

Node* Node::getChildByTag(int tag) const {
    // INVALID_TAG is refused because it is the default that untagged nodes share. Only direct
    // children are searched, and among duplicate tags the first in the current list order wins.
    if (!WW_CHECK(tag != INVALID_TAG, "invalid tag")) return nullptr;
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    // While removeAllChildrenWithCleanup runs its callbacks, a child still has parent_ set but is
    // no longer in the list; a removal requested from there ends here.
    if (it == children_.end()) return;
    detachChild(child, static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

// Runs the exit callbacks, then cleanup, and only then unlinks, so the callbacks can still reach
// the parent. The index is not used: callbacks may shift the list, so the position is looked up
// again before erasing.
void Node::detachChild(Node* child, std::size_t /*index*/, bool cleanup) {
    // Keeps the child alive to the end of this method, even if a callback removes it and drops the
    // parent's reference.
    RefPtr<Node> hold(child);
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // The exit callbacks may already have detached it.
    if (child->parent_ != this) return;
    if (cleanup) child->cleanup();
    if (child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    // Takes this node's share back out, so a child kept for reuse shows its own opacity again.
    if (cascadeOpacity_) child->updateDisplayedOpacity(255);
    if (cascadeColor_) child->updateDisplayedColor(Color3B::WHITE);
    child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    if (children_.empty()) return;
    // Taken out at once: removing thousands of children one by one would be quadratic.
    std::vector<Node*> removed;
    // From here on this node has no children. A child added by one of the callbacks below goes
    // into the fresh list and stays.
    removed.swap(children_);
    childrenDirty_ = false;
    for (Node* child : removed) {
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        if (cascadeOpacity_) child->updateDisplayedOpacity(255);
        if (cascadeColor_) child->updateDisplayedColor(Color3B::WHITE);
    }
    // Released only after the loop, so a callback of one child cannot leave a dangling pointer to
    // a sibling still waiting in removed.
    for (Node* child : removed) child->release();
}

void Node::setLocalZOrder(int localZOrder) {
    if (localZOrder == localZOrder_) return;
    localZOrder_ = localZOrder;
    if (parent_) {
        // A new arrival number puts the node in front of the siblings already at that z-order.
        // Setting the same z-order again returns early and keeps its place.
        orderOfArrival_ = ++nextOrderOfArrival;
        parent_->childrenDirty_ = true;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!WW_CHECK(child && child->parent_ == this, "not a child of this node")) return;
    // Renewed even when the z-order stays the same, so this call can bring a child to the front of
    // its equals, which setLocalZOrder does not do.
    child->orderOfArrival_ = ++nextOrderOfArrival;
    child->localZOrder_ = localZOrder;
    childrenDirty_ = true;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    // Null when the topmost node is not a Scene, as in a detached subtree. Whether the scene is
    // running is not checked.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- Lifecycle --------------------------------------------------------------------------------

void Node::onEnter() {
    // Running first, so that children added meanwhile enter through addChild.
    running_ = true;
    if (!children_.empty()) {
        // The snapshot keeps the children alive, and the test below skips those that an earlier
        // callback removed or that have already entered.
        for (auto& child : snapshotOf(children_)) {
            if (child->parent_ == this && !child->running_) child->onEnter();
        }
    }
    if (components_) components_->onEnter();
    // A callback above may have taken this node out again, in which case it must stay paused.
    // Otherwise entering always resumes, so a pause made before entering does not survive it.
    if (running_) resume();
}

void Node::onEnterTransitionDidFinish() {
    if (children_.empty()) return;
    for (auto& child : snapshotOf(children_)) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    if (children_.empty()) return;
    for (auto& child : snapshotOf(children_)) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Pausing keeps actions and schedules in place, so a node removed without cleanup carries on
    // with them when it enters again.
    pause();
    running_ = false;
    if (!children_.empty()) {
        for (auto& child : snapshotOf(children_)) {
            if (child->parent_ == this && child->running_) child->onExit();
        }
    }
    if (components_) components_->onExit();
}

// Drops actions and schedules for the whole subtree, running or not. Components stay attached.
void Node::cleanup() {
    actionManager().removeAllActionsFromTarget(this);
    scheduler().unscheduleAllForTarget(this);
    if (children_.empty()) return;
    for (auto& child : snapshotOf(children_)) {
        if (child->parent_ == this) child->cleanup();
    }
}

// --- Actions ----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!WW_CHECK(action, "null action")) return nullptr;
    // An action given to a node that has not entered yet starts paused and waits for the resume in
    // onEnter. Updates and keyed calls follow the same rule.
    actionManager().addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action) actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (!WW_CHECK(tag != Action::INVALID_TAG, "invalid tag")) return;
    actionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (!WW_CHECK(tag != Action::INVALID_TAG, "invalid tag")) return;
    actionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    if (!WW_CHECK(tag != Action::INVALID_TAG, "invalid tag")) return nullptr;
    return actionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- Scheduling -------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduler().scheduleUpdate(this, 0, !running_ || paused_);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float /*dt*/) {}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    if (!WW_CHECK(callback, "null callback for \"%s\"", key.c_str())) return;
    // The key is looked up together with this node, so different nodes can use the same key
    // without clashing.
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_ || paused_, key, this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    // Delay 0 makes the first call come after one interval: with interval 2 the calls are due at
    // 2, 4, 6 seconds.
    schedule(std::move(callback), interval, REPEAT_FOREVER, 0, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Repeat 0 means 0 + 1 = 1 call, due once the delay has passed.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

// Affects this node only, not its children. paused_ is remembered so that actions and schedules
// added later also start paused.
void Node::pause() {
    paused_ = true;
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    if (components_) components_->setUpdatesPaused(true);
}

void Node::resume() {
    paused_ = false;
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
    if (components_) components_->setUpdatesPaused(false);
}

void Node::runBeforeNextDraw(std::function<void()> callback) {
    Director::getInstance().runBeforeNextDraw(this, std::move(callback));
}

// --- Components -------------------------------------------------------------------------------

bool Node::addComponent(Component* component) {
    // The container is made on first use; the other component methods treat a missing one as
    // empty.
    if (!components_) components_ = std::make_unique<ComponentContainer>(this);
    return components_->add(component);
}

Component* Node::getComponent(std::string_view name) const {
    return components_ ? components_->get(name) : nullptr;
}

bool Node::removeComponent(const std::string& name) {
    return components_ && components_->remove(name);
}

bool Node::removeComponent(Component* component) {
    return component && components_ && components_->remove(component);
}

void Node::removeAllComponents() {
    if (components_) components_->removeAll();
}

std::vector<Component*> Node::getComponents() const {
    return components_ ? components_->list() : std::vector<Component*>{};
}

// --- Drawing ----------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t /*parentOpacity*/) {
    // Hides the whole subtree. Skipped nodes keep the drawOrder_ of their last visit.
    if (!visible_) return;
    // The combined matrix is passed down as an argument, so the walk needs no climb to the root
    // for each node.
    const AffineTransform transform = combine(parentTransform, getNodeToParentTransform());
    sortChildrenIfNeeded();
    const std::size_t count = children_.size();
    std::size_t i = 0;
    for (; i < count && children_[i]->localZOrder_ < 0; ++i) {
        prefetchChild(i + VISIT_PREFETCH_DISTANCE);
        children_[i]->visit(renderer, transform, displayedOpacity_);
    }
    // Taken between the two loops, so children below z 0 get lower numbers than this node and the
    // rest higher ones. The counter is not reset between frames, so later visits always number
    // higher.
    drawOrder_ = ++nextDrawOrder;
    draw(renderer, transform);
    // The size is read anew on each pass because draw may have added children.
    for (; i < children_.size(); ++i) {
        prefetchChild(i + VISIT_PREFETCH_DISTANCE);
        children_[i]->visit(renderer, transform, displayedOpacity_);
    }
}

// Children in drawing order are scattered in memory (z-order mixes arrival order): fetch a child
// a few places ahead. The fields visit touches lie in its first 136 bytes, three cache lines at
// most.
void Node::prefetchChild(std::size_t index) const {
    // Visiting child 0 fetches child 8, so a list of eight or fewer children fetches nothing.
    if (index >= children_.size()) return;
    const char* child = reinterpret_cast<const char*>(children_[index]);
    __builtin_prefetch(child);
    __builtin_prefetch(child + 64);
    __builtin_prefetch(child + 128);
}

// A plain node draws nothing itself but still takes a place in the draw order and carries its
// children.
void Node::draw(Renderer& /*renderer*/, const AffineTransform& /*transform*/) {}

// --- Scene ------------------------------------------------------------------------------------

Scene* Scene::create() {
    return makeAutoreleased<Scene>();
}

bool Scene::init() {
    // In a 1920 x 1080 window this is about 1365 x 768. It is read once here, so a later change of
    // the frame size does not resize the scene.
    setContentSize(Director::getInstance().getVisibleSize());
    return true;
}

}  // namespace engine
