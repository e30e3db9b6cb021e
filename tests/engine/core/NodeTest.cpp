/*
 * Builds small node trees and checks what the engine makes of them: draw order, coordinate
 * conversion, visibility, opacity, lookup, stage callbacks and lifetime. Tests that need a frame
 * hang their tree under the fixture's running scene(), call step() and then read pixels or
 * per-node draw numbers; the others query the nodes directly, with no frame at all. Nodes come
 * from the autorelease pool, so a test releases a node only where it has retained it, and a node
 * taken out of its parent can still be inspected while the pool holds it.
 */
#include "engine/core/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/testkit/EngineFixture.h"

namespace {

using eng::Color4B;
using eng::Vec2;
using eng::testkit::EngineFixture;

class NodeTest : public EngineFixture {};

// The position is the corner with the smallest coordinates, not the centre: size 40 at (20, 20)
// covers 20 to 60 on both axes. The pixel probes below are chosen on that basis.
eng::ColorLayer* square(const Color4B& c, float x, float y, float size) {
    auto* layer = eng::ColorLayer::create(c, size, size);
    layer->setPosition(x, y);
    return layer;
}

TEST_F(NodeTest, ChildrenDrawByLocalZThenInsertionWithNegativeZBeforeTheParent) {
    auto* parent = eng::Node::create();
    parent->setName("parent");
    struct Child {
        const char* name;
        int z;
    } children[] = {{"a0", 0}, {"b-1", -1}, {"c2", 2}, {"d0", 0}, {"e-1", -1}, {"f-3", -3}};
    // Children are added in mixed z order on purpose, so that the expected order can only come
    // from sorting, with ties kept in the order of adding.
    for (const auto& c : children) {
        auto* n = eng::Node::create();
        parent->addChild(n, c.z, c.name);
    }
    scene()->addChild(parent);
    std::vector<std::string> order;
    eng::Node::forEachInDrawOrder(parent, [&](eng::Node* n) { order.push_back(n->name()); });
    // The parent takes its place at the boundary between negative z and zero: -3, -1, -1, then the
    // parent itself, then 0, 0 and 2.
    EXPECT_EQ(order, (std::vector<std::string>{"f-3", "b-1", "e-1", "parent", "a0", "d0", "c2"}));

    // The frame's draw order agrees with the walk.
    step();
    // Starting from 0 with a strict comparison also demands that the first node drawn has a number
    // of at least 1.
    uint32_t last = 0;
    for (const auto& name : order) {
        // childByName searches the children of parent, so the parent itself has to be picked out
        // by hand.
        eng::Node* n = name == "parent" ? parent : parent->childByName(name);
        EXPECT_GT(n->drawOrder(), last) << name;
        last = n->drawOrder();
    }
    // Reordering moves a child behind its later-added equal sibling.
    parent->reorderChild(parent->childByName("a0"), 0);
    order.clear();
    eng::Node::forEachInDrawOrder(parent, [&](eng::Node* n) { order.push_back(n->name()); });
    // The z of "a0" is still 0; only its place among equals has changed, from before "d0" to after
    // it.
    EXPECT_EQ(order, (std::vector<std::string>{"f-3", "b-1", "e-1", "parent", "d0", "a0", "c2"}));
}

TEST_F(NodeTest, OverlappingLayersShowTheFrontMostByPixels) {
    // Same rectangle, three colours: the parent (red) draws its own content between its
    // negative-z child (blue, hidden behind it) and its positive-z child (green, shown half).
    auto* red = square({255, 0, 0, 255}, 20, 20, 40);
    red->addChild(square({0, 0, 255, 255}, 0, 0, 40), -1);
    // The child's position is relative to red: x = 20 + 20 = 40, so green covers 40 to 80 and
    // leaves red visible from 20 to 40. The probes at x = 30 and x = 50 fall on either side of
    // that edge.
    red->addChild(square({0, 255, 0, 255}, 20, 0, 40), 1);
    scene()->addChild(red);
    // A later sibling with equal z draws over an earlier one.
    scene()->addChild(square({255, 255, 0, 255}, 100, 20, 20));
    // The two squares span 100 to 120 and 110 to 130. x = 105 lies in the first alone, x = 115 in
    // the overlap, where the later one must win.
    scene()->addChild(square({255, 0, 255, 255}, 110, 20, 20));
    step();
    EXPECT_TRUE(pixelNear(30, 30, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(50, 30, {0, 255, 0, 255}));
    EXPECT_TRUE(pixelNear(105, 30, {255, 255, 0, 255}));
    EXPECT_TRUE(pixelNear(115, 30, {255, 0, 255, 255}));
    dumpFrame("node_z_order");
}

TEST_F(NodeTest, WorldAndNodeSpaceConversionsFollowAnchorClockwiseRotationAndMirroring) {
    // World is position + turn(scale × (local - anchor × size)), with a size of 40 × 20. For
    // "scaled and turned" the anchor lies at (20, 10), so local (40, 20) is (20, 10) away from it;
    // doubled that is (40, 20), turned by 180 degrees (-40, -20), and added to (50, 50) it gives
    // (10, 30). The table leaves out the offset of the parent, which the checks add.
    struct Case {
        const char* what;
        Vec2 position, anchor;
        float rotation, scaleX, scaleY;
        Vec2 local, world;
    } cases[] = {
        {"anchor at the centre", {100, 100}, {0.5f, 0.5f}, 0, 1, 1, {0, 0}, {80, 90}},
        {"odd anchor", {0, 0}, {0.45f, -0.12f}, 0, 1, 1, {0, 0}, {-18, 2.4f}},
        {"quarter turn clockwise", {100, 100}, {0, 0}, 90, 1, 1, {10, 0}, {100, 90}},
        {"mirrored in x", {100, 100}, {0, 0}, 0, -1, 1, {10, 5}, {90, 105}},
        {"scaled and turned", {50, 50}, {0.5f, 0.5f}, 180, 2, 2, {40, 20}, {10, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* parent = eng::Node::create();
        parent->setPosition(5, 7);  // the parent's offset applies as well
        auto* n = eng::Node::create();
        n->setContentSize({40, 20});
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setRotation(c.rotation);
        n->setScale(c.scaleX, c.scaleY);
        parent->addChild(n);
        Vec2 world = n->convertToWorldSpace(c.local);
        EXPECT_NEAR(world.x, c.world.x + 5, 1e-3f);
        EXPECT_NEAR(world.y, c.world.y + 7, 1e-3f);
        // The way back must undo each step, the negative scale included, and land on the local
        // point again.
        Vec2 back = n->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, c.local.x, 1e-3f);
        EXPECT_NEAR(back.y, c.local.y, 1e-3f);
    }
}

TEST_F(NodeTest, BoundingBoxAndAnchorRelativeConversion) {
    auto* n = eng::Node::create();
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 50);
    n->setRotation(90);
    // The box is that of the turned node, in its parent's space. A quarter turn about the centre
    // (100, 50) swaps 40 × 20 into 20 × 40, so it starts at (100 - 10, 50 - 20) = (90, 30).
    eng::Rect box = n->boundingBox();
    EXPECT_NEAR(box.minX(), 90, 1e-3f);
    EXPECT_NEAR(box.minY(), 30, 1e-3f);
    EXPECT_NEAR(box.size.width, 20, 1e-3f);
    EXPECT_NEAR(box.size.height, 40, 1e-3f);
    // The AR variant measures from the anchor point instead of the node's corner, so the node's
    // own position maps to (0, 0).
    Vec2 ar = n->convertToNodeSpaceAR({100, 50});
    EXPECT_NEAR(ar.x, 0, 1e-3f);
    EXPECT_NEAR(ar.y, 0, 1e-3f);
}

TEST_F(NodeTest, InvisibleSubtreeDrawsNothing) {
    auto* holder = eng::Node::create();
    auto* inner = eng::Node::create();
    auto* layer = square({255, 255, 255, 255}, 10, 10, 30);
    holder->addChild(inner);
    inner->addChild(layer);
    scene()->addChild(holder);
    step();
    EXPECT_TRUE(pixelNear(20, 20, {255, 255, 255, 255}));
    // Only the node in the middle is hidden. The layer keeps its own flag, while isVisibleInTree
    // also takes the ancestors into account; the holder above is not affected.
    inner->setVisible(false);
    step();
    EXPECT_TRUE(pixelNear(20, 20, {0, 0, 0, 255}));
    EXPECT_TRUE(layer->isVisible());
    EXPECT_FALSE(layer->isVisibleInTree());
    EXPECT_TRUE(holder->isVisibleInTree());
}

TEST_F(NodeTest, OpacityCascadesOnlyWhereEnabled) {
    // top 127 > middle 127 > leaf 255.
    struct Case {
        // The flag on a node governs what it hands to its children, not what it takes from its
        // parent. That is why the leaf depends on middleCascades first, and on topCascades only
        // through the middle.
        bool topCascades, middleCascades;
        uint8_t middle, leaf;
    } cases[] = {
        {false, false, 127, 255},  // default: a node's opacity stays its own
        {true, false, 63, 255},    // the middle takes the top's, but does not pass it on
        {true, true, 63, 63},      // 127 × 127 / 255, passed down
        {false, true, 127, 127},   // the middle passes on its own value only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.topCascades << c.middleCascades);
        auto* top = eng::Node::create();
        auto* middle = eng::Node::create();
        auto* leaf = eng::Node::create();
        top->addChild(middle);
        middle->addChild(leaf);
        top->setOpacity(127);
        middle->setOpacity(127);
        // Switching cascading on after the values are set must propagate them.
        top->setCascadeOpacityEnabled(c.topCascades);
        middle->setCascadeOpacityEnabled(c.middleCascades);
        EXPECT_EQ(middle->displayedOpacity(), c.middle);
        EXPECT_EQ(leaf->displayedOpacity(), c.leaf);
        // Changing the top afterwards reaches as far as cascading goes.
        top->setOpacity(255);
        // With the top at 255 the product is 127 × 255 / 255 = 127, the same as without cascading,
        // so one expected value serves all four cases.
        EXPECT_EQ(middle->displayedOpacity(), 127);
        EXPECT_EQ(leaf->displayedOpacity(), c.middleCascades ? 127 : 255);
    }
}

TEST_F(NodeTest, CascadedOpacityReachesThePixels) {
    auto* group = eng::Node::create();
    group->setCascadeOpacityEnabled(true);
    auto* white = square({255, 255, 255, 255}, 10, 10, 30);
    group->addChild(white);
    scene()->addChild(group);
    group->setOpacity(102);  // 40 %
    step();
    // White at 102 of 255 over the black background gives 255 × 102 / 255 = 102 in each colour
    // channel.
    EXPECT_TRUE(pixelNear(20, 20, {102, 102, 102, 255}));
    // Switching cascading off must give the child its own full opacity back, although nobody sets
    // an opacity again.
    group->setCascadeOpacityEnabled(false);
    step();
    EXPECT_TRUE(pixelNear(20, 20, {255, 255, 255, 255}));
}

TEST_F(NodeTest, LookupByNameAndTagAndRemoval) {
    auto* parent = eng::Node::create();
    auto* a = eng::Node::create();
    auto* b = eng::Node::create();
    // The type of the third argument decides: text becomes the child's name, a number its tag.
    parent->addChild(a, 0, "exitview");
    parent->addChild(b, 1, 42);
    EXPECT_EQ(parent->childByName("exitview"), a);
    EXPECT_EQ(parent->childByTag(42), b);
    EXPECT_EQ(parent->childByName("missing"), nullptr);
    EXPECT_EQ(b->parent(), parent);
    parent->removeChildByTag(42);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(parent->childrenCount(), 1u);
    // A node with a parent cannot be added twice.
    auto* other = eng::Node::create();
    // The second add is refused and logged, and the node stays with its first parent. It has to be
    // removed there before it can move.
    other->addChild(a);
    EXPECT_EQ(a->parent(), parent);
    EXPECT_TRUE(logs().contains("already has a parent"));
    parent->removeAllChildren();
    EXPECT_EQ(parent->childrenCount(), 0u);
}

TEST_F(NodeTest, StageCallbacksRunInOrderForAddedAndRemovedSubtrees) {
    struct Recorder : eng::Node {
        std::vector<std::string>* log = nullptr;
        void onEnter() override {
            // Calling the base first means the children log before their parent; the exit
            // overrides log before the base call, which turns the order round to parent first.
            eng::Node::onEnter();
            log->push_back(name() + " enter");
        }
        void onEnterTransitionDidFinish() override {
            eng::Node::onEnterTransitionDidFinish();
            log->push_back(name() + " finished");
        }
        void onExitTransitionDidStart() override {
            log->push_back(name() + " exit start");
            eng::Node::onExitTransitionDidStart();
        }
        void onExit() override {
            log->push_back(name() + " exit");
            eng::Node::onExit();
        }
        void cleanup() override {
            log->push_back(name() + " cleanup");
            eng::Node::cleanup();
        }
    };
    std::vector<std::string> log;
    auto make = [&](const char* name) {
        auto* r = eng::createAutoreleased<Recorder>();
        r->setName(name);
        // The callbacks write through this pointer, so it must be set before the node joins a
        // running scene.
        r->log = &log;
        return r;
    };
    auto* outer = make("outer");
    outer->addChild(make("inner"));
    EXPECT_TRUE(log.empty());  // nothing happens off stage
    scene()->addChild(outer);  // the scene is running: enters at once
    EXPECT_TRUE(outer->isRunning());
    // (Each override logs after the base call, which enters the children first.)
    EXPECT_EQ(log,
              (std::vector<std::string>{"inner enter", "outer enter", "inner finished", "outer finished"}));
    log.clear();
    // Leaving runs three passes, each over the whole subtree before the next begins: exit start,
    // exit, cleanup.
    outer->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"outer exit start", "inner exit start", "outer exit",
                                             "inner exit", "outer cleanup", "inner cleanup"}));
    EXPECT_FALSE(outer->isRunning());
}

TEST_F(NodeTest, ChildOutlivesItsDestroyedParentAndCanBeAddedElsewhere) {
    auto* kept = eng::Node::create();
    // This reference keeps the child alive when its parent goes; it is given back at the end, when
    // the scene holds its own.
    kept->retain();
    {
        // The parent belongs to this inner pool alone and is destroyed with it. The child was
        // created outside, so the inner pool has no claim on it.
        eng::AutoreleasePool::Scope pool;
        auto* parent = eng::Node::create();
        parent->addChild(kept);
    }  // the parent dies here
    // A dying parent must clear the back pointer of its children. Otherwise it would dangle, and
    // the next addChild would take the child for one that already has a parent.
    EXPECT_EQ(kept->parent(), nullptr);
    scene()->addChild(kept);
    EXPECT_EQ(kept->parent(), scene());
    kept->release();
}

}  // namespace
