/*
 * Keeps a tree of nodes and passes stage events, tint, transforms and drawing down it. A parent
 * retains its children, and they point back without retaining it. onEnter resumes a node's timers,
 * onExit pauses them and cleanup removes them; these walk snapshots of the children, because the
 * callbacks may change the tree. Geometry setters only mark the transform dirty, and it is rebuilt
 * when next asked for, while opacity and colour are pushed to the children as soon as they change.
 * visit sorts the children if needed, multiplies the transforms downward and draws.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NodeObserver.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

// One counter serves all nodes, so siblings never share a number and equal z-orders have a clear
// tie-break.
uint32_t nextArrival() {
    static uint32_t counter = 0;
    return ++counter;
}

Scheduler* scheduler() {
    return Director::instance()->scheduler();
}

// Snapshot lists for the calls below, one per depth of nesting (a call may remove nodes whose
// own exit or destruction takes a snapshot again). Each keeps its capacity, so taking one in a
// running game allocates nothing once the lists have grown.
template <typename T>
class Snapshot {
  public:
    explicit Snapshot(const std::vector<T>& from) {
        auto& levels = pool();
        // Lists are held by pointer, so growing the pool for a deeper level does not move the ones
        // that outer levels are still walking.
        if (depth() == levels.size()) levels.push_back(std::make_unique<std::vector<T>>());
        list_ = levels[depth()++].get();
        list_->assign(from.begin(), from.end());
    }
    ~Snapshot() {
        // Empties the list but keeps its capacity. Snapshots must end in the reverse order of
        // their creation, as scopes ensure, because depth alone says which list is free.
        list_->clear();
        --depth();
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    const std::vector<T>& items() const { return *list_; }

  private:
    static std::vector<std::unique_ptr<std::vector<T>>>& pool() {
        thread_local std::vector<std::unique_ptr<std::vector<T>>> levels;
        return levels;
    }
    static size_t& depth() {
        thread_local size_t d = 0;
        return d;
    }
    std::vector<T>* list_;
};

// An observer that is unregistered during the round is still called from the snapshot, so it has
// to stay alive until the round ends.
template <typename F>
void notifyObservers(F&& f) {
    Snapshot<NodeObserver*> observers(Director::instance()->nodeObservers());  // observers may unregister
    for (NodeObserver* o : observers.items()) f(o);
}

// Calls fn on each child of a snapshot, keeping each alive for the call (children may be removed
// by the calls themselves).
template <typename F>
void forEachChildSafely(const std::vector<Node*>& children, F&& fn) {
    Snapshot<Node*> snapshot(children);
    // All are retained before the first call, since a call on one child may remove siblings that
    // come later.
    for (Node* c : snapshot.items()) c->retain();
    for (Node* c : snapshot.items()) fn(c);
    for (Node* c : snapshot.items()) c->release();
}

}  // namespace

Node::Node() = default;

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::~Node() {
    // By now the derived parts of the node are destroyed, so observers can rely on no more than
    // its Node part.
    notifyObservers([this](NodeObserver* o) { o->nodeDestroyed(this); });
    // The update callback captures `this`, so no timer may outlive the node.
    scheduler()->unscheduleAllForTarget(this);
    for (Node* c : children_) {
        // A child retained elsewhere lives on and must not point to a dead parent.
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    if (userObject_) userObject_->release();
}

bool Node::init() {
    return true;
}

// ---- Tree -------------------------------------------------------------------------------------

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("Node::addChild: null child");
        return;
    }
    // A node sits in one parent's list at a time, since parent_ can name only one owner. Remove it
    // from the old parent first.
    if (child->parent_ || child == this) {
        log("Node::addChild: the child already has a parent");
        return;
    }
    child->retain();
    child->tag_ = tag;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextArrival();
    child->parent_ = this;
    children_.push_back(child);
    childrenSorted_ = false;
    // The child takes on the current tint now; later changes reach it through the setters.
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    // Comes last, so onEnter finds the parent, z-order and tint in place. If the parent's own
    // transition is still going on, the second call reaches the child when the parent passes it
    // on.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        log("Node::addChild: null child");
        return;
    }
    child->setName(name);
    // Hands on the child's own tag, so adding by name does not change it.
    addChild(child, localZOrder, child->tag_);
}

Node* Node::childByTag(int tag) const {
    // INVALID_TAG finds nothing, even if a child carries it. With duplicate tags the first in the
    // list wins, which after a sort is the one drawn first.
    if (tag == INVALID_TAG) return nullptr;
    for (Node* c : children_) {
        if (c->tag_ == tag) return c;
    }
    return nullptr;
}

Node* Node::childByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* c : children_) {
        if (c->name_ == name) return c;
    }
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    // A null pointer or another node's child is not found and is ignored.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    child->retain();  // through the exit calls, which may touch the tree
    // Exit comes before cleanup and both before unlinking, so the callbacks still see the parent.
    if (running_ && child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    auto it = std::find(children_.begin(), children_.end(), child);  // the calls may reorder
    // If a callback has already removed the child, that nested call gave up the list's reference,
    // and only the one taken above is left to release.
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = childByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = childByName(name)) removeChild(c, cleanup);
}

// Taking the last child moves no others. The list is read afresh each time because exit calls may
// change it.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so the node can be destroyed by this call.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A fresh number puts the child last among its equals: with A, B and C all at z 0, reordering
    // A to 0 gives B, C, A.
    child->orderOfArrival_ = nextArrival();
    childrenSorted_ = false;
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::sortAllChildren() {
    if (childrenSorted_) return;
    // Arrival orders are unique, so the order is total and a plain sort (no scratch memory, unlike a
    // stable one) gives the stable result.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        // Lower z first, then earlier arrival: (z 1, arrival 3), (0, 5), (1, 2) sorts to (0, 5),
        // (1, 2), (1, 3).
        return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                                  : a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenSorted_ = true;
}

void Node::setUserObject(Ref* object) {
    // Retain first, so setting the same object again does not free it.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

void Node::forEachInDrawOrder(Node* root, const std::function<void(Node*)>& fn) {
    // A hidden node hides its whole subtree.
    if (!root || !root->visible_) return;
    root->sortAllChildren();
    size_t i = 0;
    const size_t n = root->children_.size();
    // Children with negative z come before the node itself and the rest after: for z -1, 0 and 2
    // the order is -1, root, 0, 2. The count is fixed beforehand, so fn must not add or remove
    // children.
    for (; i < n && root->children_[i]->localZOrder_ < 0; ++i) forEachInDrawOrder(root->children_[i], fn);
    fn(root);
    for (; i < n; ++i) forEachInDrawOrder(root->children_[i], fn);
}

// ---- Geometry ---------------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    position_ = p;
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    transformDirty_ = true;
}

Vec2 Node::anchorPointInPoints() const {
    // An anchor of (0.5, 0.5) on a 200 x 100 node gives (100, 50).
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    // The size enters the transform through the anchor offset.
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    transformDirty_ = true;
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    transformDirty_ = true;
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    transformDirty_ = true;
}

bool Node::isVisibleInTree() const {
    // Looks only at the visible flags; a node that is not on stage can still answer true.
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

const Mat4& Node::nodeToParentTransform() const {
    if (transformDirty_) {
        // translate(position) * rotate(-angle) * scale * translate(-anchor), written out.
        const float radians = -rotation_ * 3.14159265358979323846f / 180.0f;
        const float c = std::cos(radians), s = std::sin(radians);
        // The negated angle makes positive rotation clockwise: at 90 degrees and scale 1, a = 0
        // and b = -1, so local (1, 0) turns to (0, -1).
        const float a = c * scaleX_, b = s * scaleX_;
        const float cc = -s * scaleY_, d = c * scaleY_;
        const Vec2 ap = anchorPointInPoints();
        Mat4 t;
        t.m[0] = a;
        t.m[1] = b;
        t.m[4] = cc;
        t.m[5] = d;
        // Shifts the result so the anchor lands on the position. With position x 300, scale 2, no
        // rotation and an anchor offset of 50, this is 300 - 100 = 200, and local x 50 maps back
        // to 300.
        t.m[12] = position_.x - (a * ap.x + cc * ap.y);
        t.m[13] = position_.y - (b * ap.x + d * ap.y);
        transform_ = t;
        transformDirty_ = false;
    }
    return transform_;
}

Mat4 Node::nodeToWorldTransform() const {
    Mat4 t = nodeToParentTransform();
    // Each parent multiplies from the left, so the node's own transform applies first. It is
    // worked out from the current tree, not from modelView_, which dates from the last visit.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return worldToNodeTransform().transformPoint(world);
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return nodeToWorldTransform().transformPoint(local);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    // Measured from the anchor: node-space (120, 60) with the anchor at (100, 50) gives (20, 10).
    return convertToNodeSpace(world) - anchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + anchorPointInPoints());
}

Rect Node::boundingBox() const {
    const Mat4& t = nodeToParentTransform();
    // All four corners are needed because rotation can make any of them the extreme one: a 100 x
    // 50 node turned by 90 degrees has a 50 x 100 box. The box is in the parent's space and leaves
    // out the children.
    Vec2 corners[4] = {t.transformPoint({0, 0}), t.transformPoint({contentSize_.width, 0}),
                       t.transformPoint({0, contentSize_.height}),
                       t.transformPoint({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// ---- Colour -----------------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    // A parent that does not cascade counts as 255, which leaves the node's own opacity as it is.
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Integer division rounds down: 128 under a parent at 128 gives 16384 / 255 = 64. The product
    // is an int, so it does not overflow a byte.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    if (cascadeOpacity_) {
        for (Node* c : children_) c->updateDisplayedOpacity(displayedOpacity_);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    if (enabled) {
        updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
    } else {
        // Gives the children back their own opacity, free of this node's share.
        for (Node* c : children_) c->updateDisplayedOpacity(255);
    }
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE);
}

void Node::updateDisplayedColor(const Color3B& parent) {
    // Each channel is scaled separately, with white as the neutral parent: 200 under 100 gives 78.
    displayedColor_ = Color3B(static_cast<uint8_t>(realColor_.r * parent.r / 255),
                              static_cast<uint8_t>(realColor_.g * parent.g / 255),
                              static_cast<uint8_t>(realColor_.b * parent.b / 255));
    if (cascadeColor_) {
        for (Node* c : children_) c->updateDisplayedColor(displayedColor_);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    if (enabled) {
        updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE);
    } else {
        // White takes this node's tint off the children again.
        for (Node* c : children_) c->updateDisplayedColor(Color3B::WHITE);
    }
}

// ---- Stage ------------------------------------------------------------------------------------

void Node::onEnter() {
    transitionFinished_ = false;
    // Set before resume and the children's calls, so timers scheduled from those callbacks start
    // unpaused and children added there are entered at once.
    running_ = true;
    resume();
    forEachChildSafely(children_, [](Node* c) {
        // addChild may already have entered a child during an earlier callback; it must not enter
        // twice.
        if (!c->running_) c->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    // Set first, so a child added during the calls below gets its own from addChild.
    transitionFinished_ = true;
    forEachChildSafely(children_, [](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChildSafely(children_, [](Node* c) { c->onExitTransitionDidStart(); });
}

void Node::onExit() {
    transitionFinished_ = false;
    // Timers are kept, only paused, and go on at the next onEnter unless cleanup removes them.
    pause();
    running_ = false;
    forEachChildSafely(children_, [](Node* c) {
        // An earlier callback may have taken this child off stage already.
        if (c->running_) c->onExit();
    });
}

// The children stay attached, so the subtree can be used again, but its timers have to be
// scheduled anew.
void Node::cleanup() {
    notifyObservers([this](NodeObserver* o) { o->nodeCleanedUp(this); });
    scheduler()->unscheduleAllForTarget(this);
    forEachChildSafely(children_, [](Node* c) { c->cleanup(); });
}

// ---- Scheduling -------------------------------------------------------------------------------

void Node::update(float) {}

void Node::scheduleUpdateWithPriority(int priority) {
    // Off stage or paused, the target is paused before the timer is added, so scheduling from init
    // does not fire early. The resume in onEnter sets it going.
    if (!running_ || paused_) scheduler()->pauseTarget(this);
    scheduler()->scheduleUpdate(this, priority, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::schedule(const std::function<void(float)>& fn, float interval, const std::string& key) {
    schedule(fn, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    if (!running_ || paused_) scheduler()->pauseTarget(this);
    scheduler()->schedule(this, key, fn, interval, repeat, delay);
}

void Node::scheduleOnce(const std::function<void(float)>& fn, float delay, const std::string& key) {
    // No repeats after the first call, which comes after the delay.
    schedule(fn, 0.0f, 0, delay, key);
}

Scheduler::TimerId Node::scheduleOnce(const std::function<void(float)>& fn, float delay) {
    if (!running_ || paused_) scheduler()->pauseTarget(this);
    // Without a key, the returned id is the caller's handle to this timer.
    return scheduler()->scheduleOnce(this, fn, delay);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(this, key);
}

void Node::pause() {
    // Remembered so that timers added later are held as well. Children are not paused, and onEnter
    // clears the flag through resume.
    paused_ = true;
    scheduler()->pauseTarget(this);
    notifyObservers([this](NodeObserver* o) { o->nodePaused(this); });
}

void Node::resume() {
    paused_ = false;
    scheduler()->resumeTarget(this);
    notifyObservers([this](NodeObserver* o) { o->nodeResumed(this); });
}

// ---- Drawing ----------------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_) return;
    // Kept in the node, so it describes the place where the node was last visited.
    modelView_ = parentTransform * nodeToParentTransform();
    sortAllChildren();
    size_t i = 0;
    // The count is fixed after sorting, so draw and the children's visits must not add or remove
    // children here.
    const size_t n = children_.size();
    for (; i < n && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, modelView_, parentFlags);
    // Taken between the two groups of children, so the number follows the painting order.
    drawOrder_ = renderer->nextDrawOrder();
    draw(renderer, modelView_, parentFlags);
    for (; i < n; ++i) children_[i]->visit(renderer, modelView_, parentFlags);
}

void Node::visit() {
    Renderer* renderer = Director::instance()->renderer();
    // Starts from the identity, so the transforms of any parents are left out.
    visit(renderer, Mat4::identity(), 0);
}

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

}  // namespace eng
