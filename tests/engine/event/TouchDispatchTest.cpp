/*
 * Checks which listeners hear a touch or key event, in what order, and when they fall silent. The
 * fixture builds a small tree of nodes, gives each a listener that writes "phase:name" into a
 * shared list, and the tests feed touches to the one shared EventDispatcher and compare that list.
 * A touch starts with touchBegan, where each listener claims or declines it, and runs until
 * touchEnded or touchCancelled. The dispatcher remembers the touch in between, so tests that leave
 * one down cancel it at the end.
 */
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/event/EventDispatcher.h"
#include "engine/testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using eng::EventDispatcher;
using eng::EventListenerTouchOneByOne;
using eng::Node;
using eng::Vec2;

// The defaults describe a visible node that claims touches and lets them through. The constants
// below fill the fields by position, so their order matters.
struct NodeSetup {
    bool claims = true;
    bool swallows = false;
    bool visible = true;
    float globalZ = 0.0f;
};

// The scene: "back" (z 0, the play view's own listener), "ui" (z 50) holding "button" (z 900),
// and "popup" (z 100). Drawn back to front: back, ui, button, popup.
class TouchDispatch : public eng::testkit::EngineFixture {
  protected:
    // Nodes missing from setups get the default NodeSetup, so a test names only those that differ.
    void build(const std::map<std::string, NodeSetup>& setups) {
        nodes["back"] = Node::create();
        nodes["ui"] = Node::create();
        nodes["button"] = Node::create();
        nodes["popup"] = Node::create();
        scene()->addChild(nodes["back"], 0);
        scene()->addChild(nodes["popup"], 100);  // added before ui: z decides, not the order added
        scene()->addChild(nodes["ui"], 50);
        // A child's z counts only among its siblings: 900 does not lift the button above the
        // popup, since its parent "ui" stands at 50 and the popup at 100.
        nodes["ui"]->addChild(nodes["button"], 900);
        // The map runs in alphabetical order, so listeners are added as back, button, popup, ui.
        // Neither that order nor its reverse matches the expected front-to-back order, so a
        // dispatcher that ignored the scene would fail.
        for (auto& [name, node] : nodes) {
            NodeSetup setup;
            auto found = setups.find(name);
            if (found != setups.end()) setup = found->second;
            node->setVisible(setup.visible);
            node->setGlobalZOrder(setup.globalZ);
            listen(name, node, setup);
        }
    }

    EventListenerTouchOneByOne* listen(const std::string& name, Node* node, const NodeSetup& setup) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(setup.swallows);
        // Copied, because the handler runs long after the NodeSetup, a local of build's loop, is
        // gone.
        const bool claims = setup.claims;
        listener->onTouchBegan = [this, name, claims](eng::Touch*) {
            calls.push_back("began:" + name);
            // Claiming is separate from swallowing: true brings this listener the later phases of
            // the touch, while setSwallowTouches decides whether the listeners behind it hear the
            // touch at all.
            return claims;
        };
        listener->onTouchMoved = [this, name](eng::Touch*) { calls.push_back("moved:" + name); };
        listener->onTouchEnded = [this, name](eng::Touch*) { calls.push_back("ended:" + name); };
        listener->onTouchCancelled = [this, name](eng::Touch*) { calls.push_back("cancelled:" + name); };
        // The listener is tied to the node, which gives it its place in the order and ends it when
        // the node is cleaned up or deleted.
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    EventDispatcher* dispatcher() { return EventDispatcher::instance(); }

    // The point is arbitrary: these handlers do not look at where the touch is.
    void tap() {
        dispatcher()->touchBegan(Vec2(10, 10));
        dispatcher()->touchEnded(Vec2(10, 10));
    }

    // Plain pointers that keep nothing alive. A test that takes a node off stage and goes on using
    // it must hold a RefPtr to it.
    std::map<std::string, Node*> nodes;
    std::vector<std::string> calls;
};

// The expected list is the full record of one tap, so a call too many fails as well as one
// missing.
struct PriorityCase {
    const char* name;
    std::map<std::string, NodeSetup> setups;
    std::vector<std::string> expected;
};

// Test names and failure messages show this instead of the bytes of the case.
void PrintTo(const PriorityCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter through WithParamInterface because the fixture already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class TouchPriority : public TouchDispatch, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(TouchPriority, FrontMostFirstSwallowStopsUnclaimedPassesOn) {
    build(GetParam().setups);
    tap();
    EXPECT_EQ(calls, GetParam().expected);
}

const NodeSetup kSwallow{true, true, true, 0.0f};
const NodeSetup kDecline{false, false, true, 0.0f};
// It would claim and swallow if it were asked, so a touch that reaches the button shows the hidden
// node was passed over.
const NodeSetup kHidden{true, true, false, 0.0f};

// In "allClaimNoneSwallow" four listeners hold the same touch and each hears its end. In
// "hiddenAncestorSilencesItsSubtree" the button is itself visible, yet silent because "ui" is
// hidden. In "globalZOrderComesFirst" the rearmost node has global z 5 against 0 for the others,
// so it is asked first and swallows the touch.
INSTANTIATE_TEST_SUITE_P(
    Table, TouchPriority,
    ::testing::Values(
        PriorityCase{"allClaimNoneSwallow",
                     {},
                     {"began:popup", "began:button", "began:ui", "began:back", "ended:popup", "ended:button",
                      "ended:ui", "ended:back"}},
        PriorityCase{"popupSwallows", {{"popup", kSwallow}}, {"began:popup", "ended:popup"}},
        PriorityCase{"declinedTouchGoesOnToTheNext",
                     {{"popup", kDecline}, {"button", kSwallow}},
                     {"began:popup", "began:button", "ended:button"}},
        PriorityCase{"hiddenPopupNeitherHearsNorSwallows",
                     {{"popup", kHidden}, {"button", kSwallow}},
                     {"began:button", "ended:button"}},
        PriorityCase{"hiddenAncestorSilencesItsSubtree",
                     {{"ui", {true, false, false, 0.0f}}, {"popup", kDecline}, {"back", kSwallow}},
                     {"began:popup", "began:back", "ended:back"}},
        PriorityCase{
            "globalZOrderComesFirst", {{"back", {true, true, true, 5.0f}}}, {"began:back", "ended:back"}},
        PriorityCase{"nobodyClaims",
                     {{"popup", kDecline}, {"button", kDecline}, {"ui", kDecline}, {"back", kDecline}},
                     {"began:popup", "began:button", "began:ui", "began:back"}}),
    [](const ::testing::TestParamInfo<PriorityCase>& info) { return std::string(info.param.name); });

TEST_F(TouchDispatch, OnlyClaimingListenersHearMovedAndCancelled) {
    // The popup declines and so hears only the beginning; the button swallows, so "ui" and "back"
    // hear nothing.
    build({{"popup", kDecline}, {"button", kSwallow}});
    dispatcher()->touchBegan(Vec2(1, 1));
    dispatcher()->touchMoved(Vec2(5, 1));
    dispatcher()->touchCancelled();
    dispatcher()->touchEnded(Vec2(5, 1));  // no touch down any more: ignored
    EXPECT_EQ(calls,
              (std::vector<std::string>{"began:popup", "began:button", "moved:button", "cancelled:button"}));
    EXPECT_FALSE(dispatcher()->isTouchDown());
}

TEST_F(TouchDispatch, TouchLocationsAreKept) {
    build({{"popup", kSwallow}});
    Vec2 start, previous, now;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](eng::Touch*) { return true; };
    // By the time of the end, the previous location is that of the last move, (15, 25), and the
    // start is still where the finger came down.
    listener->onTouchEnded = [&](eng::Touch* t) {
        start = t->startLocation();
        previous = t->previousLocation();
        now = t->location();
    };
    auto* front = Node::create();
    // In front of the popup at 100, so this listener gets the touch first and swallows it.
    scene()->addChild(front, 2000);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, front);
    dispatcher()->touchBegan(Vec2(10, 20));
    dispatcher()->touchMoved(Vec2(15, 25));
    dispatcher()->touchEnded(Vec2(30, 40));
    EXPECT_EQ(start, Vec2(10, 20));
    EXPECT_EQ(previous, Vec2(15, 25));
    EXPECT_EQ(now, Vec2(30, 40));
}

TEST_F(TouchDispatch, OffStageAndPausedNodesHearNothing) {
    build({});
    // Keeps the popup alive after the scene lets go of it, so it can be added again below.
    eng::RefPtr<Node> popup(nodes["popup"]);
    popup->removeFromParentAndCleanup(false);  // off stage, listener kept
    nodes["button"]->pause();
    tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"began:ui", "began:back", "ended:ui", "ended:back"}));
    calls.clear();
    // The listener made in build() is still attached, so the popup is heard again without a new
    // one.
    scene()->addChild(popup.get(), 100);
    nodes["button"]->resume();
    dispatcher()->touchBegan(Vec2(1, 1));
    EXPECT_EQ(calls.front(), "began:popup");
    // With both nodes back, all four listeners are asked, since none of them swallows.
    EXPECT_EQ(calls.size(), 4u);
    // Ends the touch, which the shared dispatcher would otherwise still hold as down.
    dispatcher()->touchCancelled();
}

TEST_F(TouchDispatch, CleanupAndDeletionRemoveTheNodesListeners) {
    build({});
    // Taken as a base and compared by difference, so the test does not depend on how many
    // listeners exist in total.
    const size_t before = dispatcher()->listenerCount();
    nodes["popup"]->removeFromParent();  // with clean-up; the node is then freed
    EXPECT_EQ(dispatcher()->listenerCount(), before - 1);
    {
        // The RefPtr lets go at the end of the block, but the pool still holds the new node until
        // step(). The node never enters the scene, so only its deletion can remove the listener.
        eng::RefPtr<Node> loose(Node::create());
        listen("loose", loose.get(), {});
    }
    step();  // the pool drains: the loose node is deleted, its listener goes with it
    EXPECT_EQ(dispatcher()->listenerCount(), before - 1);
}

TEST_F(TouchDispatch, ListenerRemovedByAnEarlierHandlerIsNotCalled) {
    build({{"popup", kDecline}});
    auto* extra = EventListenerTouchOneByOne::create();
    extra->onTouchBegan = [this](eng::Touch*) {
        calls.push_back("began:extra");
        // Changes the list in the middle of a delivery: the button's turn would come after the
        // popup's, and it must be dropped from the touch already under way.
        dispatcher()->removeEventListenersForTarget(nodes["button"]);
        return false;
    };
    auto* front = Node::create();
    // At z 5000 this node is asked before the others, so the removal happens before the button's
    // turn.
    scene()->addChild(front, 5000);
    dispatcher()->addEventListenerWithSceneGraphPriority(extra, front);
    dispatcher()->touchBegan(Vec2(1, 1));
    EXPECT_EQ(calls, (std::vector<std::string>{"began:extra", "began:popup", "began:ui", "began:back"}));
    dispatcher()->touchCancelled();
}

TEST_F(TouchDispatch, KeyReleaseReachesListenersOnStageWithTheBackCode) {
    std::vector<int> released;
    auto* listener = eng::EventListenerKeyboard::create();
    listener->onKeyReleased = [&](eng::KeyCode key) { released.push_back(static_cast<int>(key)); };
    auto* node = Node::create();
    scene()->addChild(node);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    dispatcher()->keyPressed(eng::KeyCode::Back);
    dispatcher()->keyReleased(eng::KeyCode::Back);
    // Compares the number itself, so giving Back another value in KeyCode fails here.
    EXPECT_EQ(released, (std::vector<int>{6}));
    // Holds the node so that it is not deleted with its listener. What silences it below is then
    // being off stage, not a removed listener.
    eng::RefPtr<Node> keep(node);
    node->removeFromParentAndCleanup(false);
    dispatcher()->keyReleased(eng::KeyCode::Back);
    EXPECT_EQ(released.size(), 1u);
}

TEST_F(TouchDispatch, GlobalCustomListenerFiresWhileItsSceneIsCovered) {
    // Both handlers raise this one counter, so the final 1 means the custom listener fired and the
    // touch listener did not.
    int heard = 0;
    auto* listener = dispatcher()->addCustomEventListener("did_update_level_notification",
                                                          [&](eng::EventCustom*) { ++heard; });
    auto* touchListener = EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [&](eng::Touch*) {
        ++heard;
        return false;
    };
    // This listener hangs on the scene itself and goes quiet with it, while the custom listener
    // has no node and does not depend on any scene.
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener, scene());
    director()->pushScene(eng::Scene::create());
    // The assertion relies on this step: after it the pushed scene covers the fixture's, which
    // scene() still returns.
    step();
    ASSERT_FALSE(scene()->isRunning());
    dispatcher()->dispatchCustomEvent("did_update_level_notification");
    dispatcher()->touchBegan(Vec2(1, 1));  // the covered scene takes no touches
    EXPECT_EQ(heard, 1);
    dispatcher()->touchCancelled();
    // No node owns this listener, so no clean-up of a node takes it away. It refers to the local
    // counter and has to be gone before the test returns.
    dispatcher()->removeEventListener(listener);
}

}  // namespace

