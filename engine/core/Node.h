#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/Scheduler.h"

namespace eng {

class Action;
class Renderer;

// A node of the scene graph: a transform, a colour and an ordered list of retained children.
//
// Subclassing (system classes derive from Node, Scene, Layer and the drawing nodes):
// - construct through `create()`-style functions that call the virtual `init()`; return false
//   from `init` to fail creation; call the base `init` first;
// - override `update(float)` and call `scheduleUpdate()` to get it every frame while on stage;
// - override `onEnter` / `onEnterTransitionDidFinish` / `onExitTransitionDidStart` / `onExit` /
//   `cleanup`, always calling the base version (it starts or pauses timers, actions and listeners
//   and recurses into the children);
// - override `draw(renderer, transform, flags)` to add render commands for the node's own content;
//   `transform` is node space -> world space. Children are drawn by `visit`.
//
// Geometry: engine space, origin bottom-left, y up, in points. `position` is where the anchor
// point (a fraction of the content size) lies in the parent. Rotation is in degrees, positive =
// clockwise. A negative scale mirrors the node and its whole subtree.
//
// Draw order: children sorted by local z-order (equal z in the order added); children with a
// negative z are drawn before the node's own content, the rest after. The renderer then orders
// commands by global z-order (default 0), keeping this order among equal values.
//
// Lifetime: the parent retains its children. A node may remove itself (or be released) inside its
// own callbacks: the scheduler and the tree walks keep it alive until they are done with it.
class Node : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    // Prefer `create()`; a node made with `new` starts with one reference owned by the caller.
    Node();
    ~Node() override;

    virtual bool init();

    // ---- Tree -----------------------------------------------------------------------------
    // A child added to a running parent enters at once. A child that already has a parent is
    // refused with a log line.
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    void addChild(Node* child) {
        addChild(child, child ? child->localZOrder_ : 0, child ? child->tag_ : INVALID_TAG);
    }
    void addChild(Node* child, int localZOrder) {
        addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG);
    }

    Node* parent() const { return parent_; }
    // In draw order once sorted (sorting happens at the next visit or `sortAllChildren`).
    const std::vector<Node*>& children() const { return children_; }
    size_t childrenCount() const { return children_.size(); }
    Node* childByTag(int tag) const;
    Node* childByName(const std::string& name) const;

    // With clean-up, the removed subtree's timers and actions stop for good; without, they only
    // pause while it is off stage.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void reorderChild(Node* child, int localZOrder);
    void sortAllChildren();

    // ---- Identity -------------------------------------------------------------------------
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    void* userData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    // Retained.
    Ref* userObject() const { return userObject_; }
    void setUserObject(Ref* object);

    // ---- Order ----------------------------------------------------------------------------
    int localZOrder() const { return localZOrder_; }
    // Through the parent when there is one, so the sibling order is kept right.
    void setLocalZOrder(int z);
    float globalZOrder() const { return globalZOrder_; }
    void setGlobalZOrder(float z) { globalZOrder_ = z; }
    // The node's place in the last frame's drawing (increasing from back to front, among nodes
    // of one global z). For the touch dispatcher's front-most-first order: compare
    // (globalZOrder, drawOrder) descending.
    uint32_t drawOrder() const { return drawOrder_; }
    // Walks `root` and its visible subtree in drawing order (back to front), as `visit` would.
    static void forEachInDrawOrder(Node* root, const std::function<void(Node*)>& fn);

    // ---- Geometry -------------------------------------------------------------------------
    const Vec2& position() const { return position_; }
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float positionX() const { return position_.x; }
    float positionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& anchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(const Vec2& anchor);
    // The anchor in points (anchor × content size).
    Vec2 anchorPointInPoints() const;
    const Size& contentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);
    float rotation() const { return rotation_; }
    virtual void setRotation(float degreesClockwise);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Answers scaleX (the two may differ).
    float scale() const { return scaleX_; }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    // Visible and every ancestor visible (invisible nodes draw nothing and take no touches).
    bool isVisibleInTree() const;

    // Node space -> parent space.
    const Mat4& nodeToParentTransform() const;
    Mat4 parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    // Through every ancestor (the root's parent space is world space).
    Mat4 nodeToWorldTransform() const;
    Mat4 worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // The same, measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    // Content rectangle in the parent's space (axis-aligned bounds of the transformed corners).
    Rect boundingBox() const;

    // ---- Colour ---------------------------------------------------------------------------
    uint8_t opacity() const { return realOpacity_; }
    virtual void setOpacity(uint8_t opacity);
    // Own opacity × the parent's displayed opacity when the parent cascades.
    uint8_t displayedOpacity() const { return displayedOpacity_; }
    const Color3B& color() const { return realColor_; }
    virtual void setColor(const Color3B& color);
    const Color3B& displayedColor() const { return displayedColor_; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void setCascadeColorEnabled(bool enabled);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // ---- Stage ----------------------------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops timers, updates and actions of the node and its subtree.
    virtual void cleanup();

    // ---- Scheduling (paused while the node is off stage) ----------------------------------
    virtual void update(float dt);
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Keyed: every `interval` seconds (0 = every frame); the same key replaces.
    void schedule(const std::function<void(float)>& fn, const std::string& key) { schedule(fn, 0.0f, key); }
    void schedule(const std::function<void(float)>& fn, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& fn, float delay, const std::string& key);
    // Anonymous one-shot: every call adds one.
    Scheduler::TimerId scheduleOnce(const std::function<void(float)>& fn, float delay);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Holds the node's timers and updates (and actions, through the observers) while on stage.
    void pause();
    void resume();

    // ---- Actions (engine/action/; they wait while the node is off stage or paused) ---------
    // Starts the action on this node (retained by the action manager until done or stopped);
    // answers it. Several may run at once.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* actionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // ---- Drawing --------------------------------------------------------------------------
    // Records the subtree: sorts children, draws negative-z children, `draw`, then the rest.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    // Records the subtree as a root (identity parent transform), into whatever the renderer is
    // recording now (a render-target pass between its begin and end). A subclass that overrides
    // the three-argument `visit` adds `using Node::visit;` to keep this one callable.
    void visit();
    // The node's own content, in node space through `transform`. Nothing for a plain node.
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    // World transform computed at the last visit.
    const Mat4& modelViewTransform() const { return modelView_; }

  protected:
    void markTransformDirty() { transformDirty_ = true; }
    void detachChild(size_t index, bool cleanup);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool childrenSorted_ = true;
    uint32_t orderOfArrival_ = 0;

    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;

    int localZOrder_ = 0;
    float globalZOrder_ = 0.0f;
    uint32_t drawOrder_ = 0;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float rotation_ = 0.0f;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    bool visible_ = true;
    mutable Mat4 transform_;
    mutable bool transformDirty_ = true;
    Mat4 modelView_;

    uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
    Color3B realColor_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    bool running_ = false;
    bool paused_ = false;
    bool transitionFinished_ = false;
};

}  // namespace eng
