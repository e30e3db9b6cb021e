/*
 * Runs move, fade and scale actions on nodes of a test scene and reads the node after a counted
 * number of frames. The fixture's step(n) plays n frames of 1/60 s, so an action's seconds turn
 * into frames: 0.1 s is 6 and 0.3 s is 18. A test sets start values, hands an action to runAction,
 * steps, and compares with values worked out by hand. Later tests turn to life cycle: stopping,
 * pausing, leaving the scene, and callbacks that change the scene while actions are being updated.
 */
#include "engine/action/ActionManager.h"
#include "engine/action/Ease.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using eng::Vec2;

class NodeActions : public eng::testkit::EngineFixture {
  protected:
    // Returns a plain pointer that holds no reference. Tests that take a node out of the scene and
    // go on using it keep it in a RefPtr instead.
    eng::Node* addNode() {
        auto* node = eng::Node::create();
        scene()->addChild(node);
        return node;
    }
};

// Value tables: 0.3 s actions, read before the first frame (t = 0), after 9 frames (t = 1/2) and
// after 18 (t = 1), plain and through each ease of rate 2.
enum class Kind { Move, Fade, Scale, ScaleXY };
enum class EaseKind { None, In, Out };

// An ease changes just the middle of the curve: at t = 0 and t = 1 the fraction is 0 and 1 with or
// without it, so a case gives only the value at half time.
struct ValueCase {
    const char* name;
    Kind kind;
    EaseKind ease;
    float atHalf;  // the eased fraction at t = 1/2
};

// Test names and failure messages show this instead of the bytes of the case.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class ActionValues : public NodeActions, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ActionValues, AtZeroHalfAndOne) {
    const ValueCase& c = GetParam();
    eng::Node* node = addNode();
    node->setPosition(100, 50);
    node->setOpacity(255);
    node->setScale(1.0f);
    eng::ActionInterval* action = nullptr;
    switch (c.kind) {
        case Kind::Move:
            action = eng::MoveTo::create(0.3f, Vec2(200, 150));
            break;
        case Kind::Fade:
            action = eng::FadeTo::create(0.3f, 55);
            break;
        case Kind::Scale:
            action = eng::ScaleTo::create(0.3f, 3.0f);
            break;
        case Kind::ScaleXY:
            action = eng::ScaleTo::create(0.3f, 2.0f, 0.0f);
            break;
    }
    // The ease wraps the action and keeps its length, so the frame counts below hold for eased
    // cases too. Rate 2 gives t squared going in (0.5 becomes 0.25) and the square root of t going
    // out (0.5 becomes 0.70711).
    if (c.ease == EaseKind::In) action = eng::EaseIn::create(action, 2.0f);
    if (c.ease == EaseKind::Out) action = eng::EaseOut::create(action, 2.0f);
    node->runAction(action);

    // value(f) = what the node shows at eased fraction f.
    auto check = [&](float f, const char* when) {
        switch (c.kind) {
            case Kind::Move:
                EXPECT_NEAR(node->position().x, 100 + 100 * f, 0.01f) << when;
                EXPECT_NEAR(node->position().y, 50 + 100 * f, 0.01f) << when;
                break;
            case Kind::Fade:
                // Opacity is a whole number, so half a step of rounding is allowed. Eased out at
                // half time the exact value is 255 - 200 x 0.70711 = 113.58: 114 passes, a cut-off
                // 113 does not.
                EXPECT_NEAR(node->opacity(), 255 - 200 * f, 0.5f) << when;
                break;
            case Kind::Scale:
                EXPECT_NEAR(node->scaleX(), 1 + 2 * f, 1e-4f) << when;
                EXPECT_NEAR(node->scaleY(), 1 + 2 * f, 1e-4f) << when;
                break;
            case Kind::ScaleXY:
                EXPECT_NEAR(node->scaleX(), 1 + f, 1e-4f) << when;
                EXPECT_NEAR(node->scaleY(), 1 - f, 1e-4f) << when;
                break;
        }
    };
    check(0.0f, "t=0");
    step(9);
    check(c.atHalf, "t=1/2");
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    // These frames complete the 0.3 s. The action has to reach its target and leave the node's
    // list in that same frame, not one later.
    step(9);
    check(1.0f, "t=1");
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ActionValues,
    ::testing::Values(ValueCase{"move", Kind::Move, EaseKind::None, 0.5f},
                      ValueCase{"moveEaseIn", Kind::Move, EaseKind::In, 0.25f},
                      ValueCase{"moveEaseOut", Kind::Move, EaseKind::Out, 0.70711f},
                      ValueCase{"fade", Kind::Fade, EaseKind::None, 0.5f},
                      ValueCase{"fadeEaseIn", Kind::Fade, EaseKind::In, 0.25f},
                      ValueCase{"fadeEaseOut", Kind::Fade, EaseKind::Out, 0.70711f},
                      ValueCase{"scale", Kind::Scale, EaseKind::None, 0.5f},
                      ValueCase{"scaleEaseIn", Kind::Scale, EaseKind::In, 0.25f},
                      ValueCase{"scaleEaseOut", Kind::Scale, EaseKind::Out, 0.70711f},
                      ValueCase{"scaleXY", Kind::ScaleXY, EaseKind::None, 0.5f},
                      ValueCase{"scaleXYEaseOut", Kind::ScaleXY, EaseKind::Out, 0.70711f}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST_F(NodeActions, FadeInAndOutGoToFullAndZero) {
    eng::Node* node = addNode();
    node->setOpacity(100);
    node->runAction(eng::FadeIn::create(0.1f));
    step(6);
    EXPECT_EQ(node->opacity(), 255);
    node->runAction(eng::FadeOut::create(0.1f));
    step(6);
    EXPECT_EQ(node->opacity(), 0);
}

TEST_F(NodeActions, ShakeOfMovesByEndsWhereItBegan) {
    eng::Node* node = addNode();
    node->setPosition(40, 40);
    const float d = 6.0f;
    // The offsets -6, +12, -12 and +6 add up to 0. They take 3, 6, 6 and 3 frames, so x is 34
    // after 3 frames, 46 after 9, 34 after 15 and back at 40 after 18.
    node->runAction(eng::Sequence::create(
        {eng::MoveBy::create(0.05f, Vec2(-d, 0)), eng::MoveBy::create(0.1f, Vec2(2 * d, 0)),
         eng::MoveBy::create(0.1f, Vec2(-2 * d, 0)), eng::MoveBy::create(0.05f, Vec2(d, 0))}));
    step(3);
    EXPECT_NEAR(node->position().x, 40 - d, 1e-3f);
    step(6);
    EXPECT_NEAR(node->position().x, 40 + d, 1e-3f);
    step(20);
    EXPECT_NEAR(node->position().x, 40, 1e-3f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(NodeActions, SeveralRunAtOnceAndOneStopsByPointer) {
    eng::Node* node = addNode();
    // 60 points in 1 s is one point a frame, so x equals the number of frames played.
    auto* move = node->runAction(eng::MoveBy::create(1.0f, Vec2(60, 0)));
    auto* pulse = node->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(0.18f, 1.1f), eng::ScaleTo::create(0.18f, 0.99f)})));
    node->runAction(eng::FadeTo::create(1.0f, 0));
    EXPECT_EQ(node->numberOfRunningActions(), 3u);
    step(18);  // 0.3 s: moved 18 points, first half of the pulse done, fading
    EXPECT_NEAR(node->position().x, 18.0f, 0.01f);
    EXPECT_LT(node->opacity(), 255);
    node->stopAction(pulse);
    // The stop comes 0.12 s into the way down from 1.1 to 0.99. The scale is caught in mid-change
    // and would differ 6 frames later if the pulse still ran.
    const float scaleWhenStopped = node->scaleX();
    step(6);
    EXPECT_FLOAT_EQ(node->scaleX(), scaleWhenStopped);
    EXPECT_NEAR(node->position().x, 24.0f, 0.01f);  // the others go on
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    node->stopAllActions();
    step(6);
    EXPECT_NEAR(node->position().x, 24.0f, 0.01f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    (void)move;
}

TEST_F(NodeActions, RepeatForeverPulseCycles) {
    eng::Node* node = addNode();
    node->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(0.18f, 1.1f), eng::ScaleTo::create(0.18f, 0.99f)})));
    // Round ends at multiples of 0.36 s (21.6 frames): peaks at 0.18 s + k·0.36 s.
    std::vector<float> peaks;
    // The peaks fall at frames 10.8, 32.4, 54 and 75.6, and the scale is read in the first whole
    // frame at or after each. Up to 0.6 frame of the way down has then been played, about 0.006,
    // which fits the tolerance of 0.01.
    for (int frame = 1; frame <= 80; ++frame) {
        step();
        if (frame == 11 || frame == 33 || frame == 54 || frame == 76) peaks.push_back(node->scaleX());
    }
    ASSERT_EQ(peaks.size(), 4u);
    for (float s : peaks) EXPECT_NEAR(s, 1.1f, 0.01f);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(NodeActions, OffStageNodeWaitsUntilItEnters) {
    eng::RefPtr<eng::Node> node(eng::Node::create());
    node->setPosition(0, 0);
    node->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.1f), eng::MoveTo::create(0.1f, Vec2(30, 0))}));
    step(30);  // off stage: nothing moves, however long
    EXPECT_EQ(node->position().x, 0.0f);
    scene()->addChild(node.get());  // enters at once: the delay counts from now
    step(6);
    EXPECT_EQ(node->position().x, 0.0f);
    step(3);
    EXPECT_NEAR(node->position().x, 15.0f, 0.01f);
    // Leaving the stage without clean-up pauses; coming back resumes where it was.
    node->removeFromParentAndCleanup(false);
    step(10);
    EXPECT_NEAR(node->position().x, 15.0f, 0.01f);
    scene()->addChild(node.get());
    // The missing 3 frames finish the move, so the delay was not played again and the 10 frames
    // away did not count.
    step(3);
    EXPECT_NEAR(node->position().x, 30.0f, 0.01f);
}

TEST_F(NodeActions, RemovingWithCleanupStopsActions) {
    eng::RefPtr<eng::Node> node(eng::Node::create());
    scene()->addChild(node.get());
    node->runAction(eng::MoveBy::create(1.0f, Vec2(60, 0)));
    step(6);
    // Unlike the removal with false above, this one drops the node's actions. Adding the node
    // again does not bring them back: it stays at 6, the points covered in 6 frames.
    node->removeFromParent();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    scene()->addChild(node.get());
    step(6);
    EXPECT_NEAR(node->position().x, 6.0f, 0.01f);
}

TEST_F(NodeActions, CallRunsInTheFrameItsPredecessorCompletes) {
    eng::Node* node = addNode();
    uint64_t calledAt = 0;
    node->runAction(eng::Sequence::create({eng::FadeTo::create(0.15f, 0), eng::CallFunc::create([&] {
                                               calledAt = director()->frameCount();
                                           })}));
    // 0.15 s is 9 frames. Stepping 12 leaves room for a late call, which would then show as a
    // wrong frame number instead of as no call.
    const uint64_t start = director()->frameCount();
    step(12);
    EXPECT_EQ(calledAt, start + 9);
}

TEST_F(NodeActions, NodeMayRemoveItselfInItsOwnCallback) {
    eng::Node* popup = addNode();
    bool after = false;
    // The callback drops the node and its actions while the sequence that called it is still being
    // updated, so the update must survive losing its own target. The scene no longer holds the
    // node afterwards, which is why the checks ask the scene and the manager, not popup.
    popup->runAction(eng::Sequence::create({eng::MoveBy::create(0.05f, Vec2(0, -10)),
                                            eng::CallFunc::create([popup] { popup->removeFromParent(); }),
                                            eng::CallFunc::create([&] { after = true; })}));
    step(5);
    EXPECT_EQ(scene()->childrenCount(), 0u);
    EXPECT_FALSE(after);  // clean-up stopped the rest of the sequence
    EXPECT_EQ(eng::ActionManager::instance()->targetCount(), 0u);
}

TEST_F(NodeActions, FadeOnACascadingParentDimsItsChildren) {
    eng::Node* parent = addNode();
    parent->setCascadeOpacityEnabled(true);
    auto* child = eng::Node::create();
    parent->addChild(child);
    // Half of the fade is 127.5, rounded up to 128. The cascade changes what the child displays,
    // 255 x 128 / 255 = 128, and leaves its own opacity alone.
    parent->runAction(eng::FadeTo::create(0.2f, 0));
    step(6);
    EXPECT_EQ(parent->opacity(), 128);
    EXPECT_EQ(child->opacity(), 255);
    EXPECT_EQ(child->displayedOpacity(), 128);
}

TEST_F(NodeActions, ActionRunFromACallbackStartsNextFrame) {
    eng::Node* a = addNode();
    eng::Node* b = addNode();
    // The callback runs in the third frame. The move covers 10 points a frame, so if it were also
    // updated in the frame that starts it, b would already be at 10 at the first check.
    a->runAction(eng::Sequence::create({eng::DelayTime::create(0.05f), eng::CallFunc::create([b] {
                                            b->runAction(eng::MoveBy::create(0.1f, Vec2(60, 0)));
                                        })}));
    step(3);
    EXPECT_EQ(b->position().x, 0.0f);
    step(1);
    EXPECT_NEAR(b->position().x, 10.0f, 0.01f);
}

}  // namespace

namespace {

TEST_F(NodeActions, OneActionRunsOnOneNodeAtATime) {
    eng::Node* a = addNode();
    eng::Node* b = addNode();
    auto* move = eng::MoveBy::create(0.1f, Vec2(10, 0));
    a->runAction(move);
    // The second run is refused with a log line, and the move plays in full on the first node.
    b->runAction(move);
    EXPECT_TRUE(logs().contains("already running on another node"));
    step(6);
    EXPECT_NEAR(a->position().x, 10.0f, 0.01f);
    EXPECT_EQ(b->position().x, 0.0f);
}

}  // namespace

namespace {

TEST_F(NodeActions, PausedNodeHoldsItsActionsUntilResumed) {
    eng::Node* node = addNode();
    node->runAction(eng::MoveBy::create(0.2f, Vec2(12, 0)));
    step(3);
    // At one point a frame, 3 frames before the pause and 9 after it make up the 12. The 10 frames
    // in between use up none of the action's time.
    node->pause();  // the play view's display stack pause
    step(10);
    EXPECT_NEAR(node->position().x, 3.0f, 0.01f);
    node->resume();
    step(9);
    EXPECT_NEAR(node->position().x, 12.0f, 0.01f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

}  // namespace
