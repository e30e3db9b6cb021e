// The frame loop's work on the level's bodies and joints: the level bounds, the ropes' chains,
// the rest test, the drawing of bodies and joints, and the lists the world's callbacks keep.
#include "PlayViewFixture.h"

#include "play/elements/CuttableComposedShape.h"
#include "play/elements/CuttablePin.h"
#include "play/elements/CuttablePolygon.h"
#include "play/elements/CuttableRope.h"
#include "play/elements/TexturedCuttableComposedShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace play_test;

// No elements, so the bodies, pins and ropes that a test finds are the ones it added itself.
const char kEmptyLevel[] = R"({"poly": []})";

// Who drew, in order.
std::vector<std::string> drawn;

// Notes its turn in `drawn` instead of painting. The element index tells the bodies apart, so a
// test must set it before the frame is played.
class RecordingBody : public CuttableComposedShape {
  public:
    static RecordingBody* create() { return eng::createAutoreleased<RecordingBody>(); }
    void draw() override { drawn.push_back("body " + std::to_string(elementIndex)); }
};

// Carries no number, as a test that records drawing needs just one pin.
class RecordingPin : public CuttablePin {
  public:
    static RecordingPin* create() { return eng::createAutoreleased<RecordingPin>(); }
    void draw() override { drawn.push_back("pin"); }
};

// Starts each test with an empty level and offers bodies set up by hand. A test that counts
// removals calls hearRemovals() first, then plays frames, then asks removalsOf().
class FrameLoopBodies : public PlayView {
  protected:
    void SetUp() override {
        PlayView::SetUp();
        // `drawn` is a global that outlives the single test, so names left by an earlier one would
        // spoil the comparison.
        drawn.clear();
        load(kEmptyLevel);
    }

    // A one-piece body of the view's body preset, built as element creation builds a level body.
    template <typename Body = CuttableComposedShape>
    ForwardRefPtr<Body> addBody(eng::Vec2 at, ForwardRefPtr<Box2DBodyDescriptor> description,
                                bool watched = true) {
        // Everything the body needs is set before addShape(), because entering the world is the
        // moment when its Box2D body is made and the view's callbacks give it limits and put it in
        // their lists.
        ForwardRefPtr<Body> body = Body::create();
        CuttablePolygon* piece = CuttablePolygon::create();
        piece->setAsBoxOfSize(eng::Size(20, 20));
        body->addShape(piece);
        body->position = at;
        body->bodyDescriptor = description;
        // A copy, so that a test may change one body's fixture values without touching the preset
        // the other bodies start from.
        body->fixtureDescriptor = view->bodyFixturePreset->copy();
        body->isWatchedForRest = watched;
        body->openGLView = view->bodyLayer;
        // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value, which does not
        // compile in a function that returns the body.
        EXPECT_TRUE(view->world->addShape(body.get()));
        return body;
    }
    // A dynamic body without gravity. It is simulated like the others but hangs where it was put,
    // which lets it come to rest with nothing under it.
    ForwardRefPtr<Box2DBodyDescriptor> floating() {
        ForwardRefPtr<Box2DBodyDescriptor> d = Box2DBodyDescriptor::dynamicBody();
        d->gravityScale = 0.0f;
        return d;
    }

    // How often the world reported each shape's removal.
    int removalsOf(Shapes::Shape* shape) const {
        // Counts entries rather than looking for one, so a shape reported twice gives 2 and fails
        // a test that expects 1.
        return static_cast<int>(std::count(removed.begin(), removed.end(), shape));
    }
    // Wraps the view's own callback: the shape is noted first, then passed on, so the view's lists
    // are still kept up. Call it once per test and after the world exists; a second call would
    // wrap the first and note each removal twice.
    void hearRemovals() {
        auto original = view->world->willRemoveShapeCallback;
        view->world->willRemoveShapeCallback = [this, original](Shapes::Shape* shape) {
            removed.push_back(shape);
            original(shape);
        };
    }

    // Pointers are kept for comparison and not followed. The tests hold their own references to
    // the bodies they ask about.
    std::vector<Shapes::Shape*> removed;
};

// Two static bodies, which do not drift between frames, are given limits measured from their own
// positions. One sits exactly on its limit, the other one float step beneath it, so the test fixes
// that the comparison is strict.
TEST_F(FrameLoopBodies, ABodyOnItsBottomLimitStaysAndOneAHairBelowLeavesAtTheEndOfThatFrame) {
    // With a view of 320 by 568, these are minus one and plus two view heights. The sides use the
    // same pair, so they come from the height and not from the width.
    EXPECT_EQ(view->shapeLimitBottom, -568.0f) << "the layout's limits from the start";
    EXPECT_EQ(view->shapeLimitTop, 1136.0f);
    EXPECT_EQ(view->shapeLimitLeft, -568.0f);
    EXPECT_EQ(view->shapeLimitRight, 1136.0f);
    ForwardRefPtr<CuttableComposedShape> on = addBody({100, 300}, Box2DBodyDescriptor::staticBody());
    ForwardRefPtr<CuttableComposedShape> below = addBody({200, 300}, Box2DBodyDescriptor::staticBody());
    EXPECT_EQ(on->limitBottom, -568.0f) << "given when it entered the world";
    step();  // both now carry the positions their bodies give them
    ASSERT_TRUE(view->cuttableShapes.contains(below.get()));
    // Equal to the position, to the last bit. This must follow the frame above, since going to
    // physics units and back can change a coordinate slightly.
    on->limitBottom = on->position.y;
    // The next float above the position: the smallest amount by which a body can be below its
    // limit.
    below->limitBottom = std::nextafter(below->position.y, std::numeric_limits<float>::infinity());
    hearRemovals();
    step();
    EXPECT_TRUE(view->world->shapes.contains(on.get()));
    EXPECT_FALSE(on->isQueuedForRemoval);
    EXPECT_TRUE(below->isQueuedForRemoval);
    EXPECT_FALSE(view->world->shapes.contains(below.get())) << "gone at the end of the frame that queued it";
    EXPECT_FALSE(view->cuttableShapes.contains(below.get()));
    EXPECT_TRUE(view->shapesToRemove.empty());
    EXPECT_EQ(removalsOf(below.get()), 1);
}

// Calls the limit check directly for one point inside, one beyond each side and one that is not a
// number. For example, y = 1136.5 is past the top of 1136 and leaves. Comparisons with NaN are
// false, so such a body is past no limit and stays.
TEST_F(FrameLoopBodies, EachBoundLetsABodyGoOnlyBeyondIt) {
    struct Case {
        const char* what;
        eng::Vec2 at;
        bool leaves;
    } cases[] = {
        {"inside", {160, 284}, false},
        {"above the top", {160, 1136.5f}, true},
        {"right of the right", {1137, 284}, true},
        {"left of the left", {-569, 284}, true},
        {"below the bottom", {160, -569}, true},
        {"not a number", {NAN, NAN}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Checked on its own, outside any world: the bounds are all the rule reads.
        ForwardRefPtr<CuttableComposedShape> body = CuttableComposedShape::create();
        body->limitTop = view->shapeLimitTop;
        body->limitBottom = view->shapeLimitBottom;
        body->limitLeft = view->shapeLimitLeft;
        body->limitRight = view->shapeLimitRight;
        body->position = c.at;
        // Entering a world would fill this list; here the body is put in by hand, because
        // checkLimits() goes through the view's list.
        view->cuttableShapes.pushBack(body.get());
        view->checkLimits();
        EXPECT_EQ(body->isQueuedForRemoval, c.leaves);
        EXPECT_EQ(view->shapesToRemove.contains(body.get()), c.leaves);
        // Both lists are cleaned before the next case, so that a body which was never in the world
        // is not left queued for removal from it.
        view->shapesToRemove.clear();
        RemoveMatching(view->cuttableShapes, static_cast<Shapes::Shape*>(body.get()));
    }
}

// Asks for the same removal three ways in one frame: two direct calls and a limit that the body
// has passed. The world must still report one removal.
TEST_F(FrameLoopBodies, ABodyQueuedTwiceInOneFrameIsRemovedOnce) {
    ForwardRefPtr<CuttableComposedShape> body = addBody({160, 300}, Box2DBodyDescriptor::staticBody());
    hearRemovals();
    EXPECT_TRUE(view->queueShapeForRemoval(body.get()));
    EXPECT_FALSE(view->queueShapeForRemoval(body.get())) << "already queued";
    // The body is at y = 300, so a top limit of 0 makes the frame's own limit check want it gone
    // too.
    body->limitTop = 0.0f;  // and out of its bounds as well
    step();
    EXPECT_EQ(removalsOf(body.get()), 1);
    EXPECT_FALSE(view->world->shapes.contains(body.get()));

    ForwardRefPtr<Box2DPolygon> plain = addBox({100, 100});
    EXPECT_FALSE(view->queueShapeForRemoval(plain.get())) << "not a level element";
}

// Rest is a matter of consecutive slow frames: after 19 the body still counts as moving, with the
// twentieth it is stopped. The view's flag covers watched bodies alone, so one that falls
// unwatched does not hold it back.
TEST_F(FrameLoopBodies, AWatchedBodyAtRestStopsOnItsTwentiethFrameAndTheViewNotesWhenAllHave) {
    EXPECT_TRUE(view->allWatchedBodiesStopped) << "none watched";
    ForwardRefPtr<CuttableComposedShape> still = addBody({100, 300}, floating());
    ForwardRefPtr<CuttableComposedShape> unwatched =
        addBody({200, 300}, Box2DBodyDescriptor::dynamicBody(), false);
    step(19);
    EXPECT_FALSE(still->isStopped);
    EXPECT_FALSE(view->allWatchedBodiesStopped);
    step();
    EXPECT_TRUE(still->isStopped);
    EXPECT_TRUE(view->allWatchedBodiesStopped) << "the falling body is not watched";
    EXPECT_EQ(unwatched->slowUpdateCount, 0) << "never checked";

    // The flag is not final. A watched body that joins later and keeps moving turns it back to
    // false, and 25 frames, more than the twenty needed, do not stop that body while it falls.
    ForwardRefPtr<CuttableComposedShape> falling = addBody({250, 500}, Box2DBodyDescriptor::dynamicBody());
    step(25);
    EXPECT_FALSE(falling->isStopped);
    EXPECT_FALSE(view->allWatchedBodiesStopped);
}

// Adds body, body, pin, body in that order and plays one frame. The pin must come last although
// body 3 joined after it, which an order of arrival would not give.
TEST_F(FrameLoopBodies, BodiesAreDrawnBeforeJointsAndABodyDrawnByItsOwnerIsNotAViewDrawable) {
    ForwardRefPtr<RecordingBody> first =
        addBody<RecordingBody>({100, 300}, Box2DBodyDescriptor::staticBody());
    first->elementIndex = 1;
    // Built here and not by addBody(), which puts the body into the world before a test could set
    // drawnByOwner. The flag has to be there when the world's callback decides whether the view
    // draws the body.
    ForwardRefPtr<RecordingBody> second = RecordingBody::create();
    second->elementIndex = 2;
    second->drawnByOwner = true;  // the fixed scenery paints it
    CuttablePolygon* piece = CuttablePolygon::create();
    piece->setAsBoxOfSize(eng::Size(10, 10));
    second->addShape(piece);
    second->position = eng::Vec2(200, 300);
    second->bodyDescriptor = Box2DBodyDescriptor::staticBody();
    second->fixtureDescriptor = view->bodyFixturePreset->copy();
    ASSERT_TRUE(view->world->addShape(second.get()));
    EXPECT_FALSE(view->drawableShapes.contains(second.get()));
    // The view leaves the drawing to the owner but still keeps the body among its level shapes.
    EXPECT_TRUE(view->cuttableShapes.contains(second.get()));

    ForwardRefPtr<RecordingPin> pin = RecordingPin::create();
    pin->shapeA = view->screenRect.get();
    pin->shapeB = first.get();
    ASSERT_TRUE(view->world->addJoint(pin.get()));
    // Added after the pin on purpose, so that the expected order shows bodies and joints being
    // drawn as separate groups.
    ForwardRefPtr<RecordingBody> third =
        addBody<RecordingBody>({150, 200}, Box2DBodyDescriptor::staticBody());
    third->elementIndex = 3;
    step();
    EXPECT_EQ(drawn, (std::vector<std::string>{"body 1", "body 3", "pin"}));
}

// Adds a pin, a rope and a plain joint between the same two shapes, then removes them in turn. The
// pin and rope each enter a list of their own and the list of drawables; the plain joint enters
// none of the three.
TEST_F(FrameLoopBodies, TheJointCallbacksKeepThePinAndRopeLists) {
    ForwardRefPtr<CuttableComposedShape> box = addBody({160, 300}, floating());
    ForwardRefPtr<CuttablePin> pin = CuttablePin::create();
    pin->shapeA = view->screenRect.get();
    pin->shapeB = box.get();
    ForwardRefPtr<CuttableRope> rope = CuttableRope::create();
    rope->shapeA = view->screenRect.get();
    rope->shapeB = box.get();
    rope->maxLength = 50.0f;
    auto* plain = Box2DRevoluteJoint::create();
    plain->shapeA = view->screenRect.get();
    plain->shapeB = box.get();
    ASSERT_TRUE(view->world->addJoint(pin.get()));
    ASSERT_TRUE(view->world->addJoint(rope.get()));
    ASSERT_TRUE(view->world->addJoint(plain));
    EXPECT_EQ(view->pins.size(), 1u);
    EXPECT_TRUE(view->pins.contains(pin.get()));
    EXPECT_EQ(view->ropes.size(), 1u);
    EXPECT_TRUE(view->ropes.contains(rope.get()));
    EXPECT_EQ(view->drawableJoints.size(), 2u) << "the pin and the rope; the plain joint draws nothing";

    view->world->removeJoint(pin.get());
    EXPECT_TRUE(view->pins.empty());
    EXPECT_EQ(view->drawableJoints.size(), 1u);
    view->world->removeJoint(rope.get());
    EXPECT_TRUE(view->ropes.empty());
    EXPECT_TRUE(view->drawableJoints.empty());

    // The test's own reference kept the rope alive after its removal, so it can join the world
    // again. This time nobody removes it: taking down the whole world must empty the list as well.
    ASSERT_TRUE(view->world->addJoint(rope.get()));
    view->destroyWorld();
    EXPECT_TRUE(view->ropes.empty());
    EXPECT_TRUE(view->pins.empty());
}

// Swings a box on a rope and checks the path from physics to picture: the joint's anchors, the end
// of the chain, the lines between its points and the nodes that draw them.
TEST_F(FrameLoopBodies, ARopesChainFollowsItsJointsAnchorsEveryFrame) {
    // A box hanging 100 points below the screen's body on a rope of 100.
    ForwardRefPtr<CuttableComposedShape> box = addBody({160, 300}, Box2DBodyDescriptor::dynamicBody());
    ForwardRefPtr<CuttableRope> rope = CuttableRope::create();
    rope->shapeA = view->screenRect.get();
    rope->shapeB = box.get();
    rope->localAnchorA = eng::Vec2(0, 116);  // (160, 400) from the screen's centre (160, 284)
    // The distance from the upper anchor at y = 400 to the box at y = 300, so the rope starts taut
    // and the push below becomes a swing.
    rope->maxLength = 100.0f;
    rope->openGLView = view->jointLayer;
    // Takes the same two end points as the joint. It comes before the joint enters the world, so
    // the chain is there from the first frame on.
    rope->createRopeRepresentation({160, 400}, {160, 300}, 9.81f * 60, 5.0f, 8.0f, {1, 0, 0, 1}, {0, 0, 1, 1},
                                   view->jointLayer);
    ASSERT_TRUE(view->world->addJoint(rope.get()));
    // In physics units: 2 a second is 120 points a second at 60 points to the unit.
    box->body->SetLinearVelocity(b2Vec2(2.0f, 0.0f));  // a swing to the right
    step(10);
    dumpFrame("frame_loop_rope");
    EXPECT_FLOAT_EQ(rope->anchorA.x, 160.0f);
    EXPECT_FLOAT_EQ(rope->anchorA.y, 400.0f);
    EXPECT_GT(rope->anchorB.x, 165.0f) << "the box swung right";
    // No anchor was set on the box, so the rope holds it at its centre and the two agree however
    // the box has turned.
    EXPECT_NEAR(rope->anchorB.x, box->position.x, 1e-3f);
    CuttableRopeRepresentation& chain = *rope->representation;
    EXPECT_EQ(chain.endShapeB->position, rope->anchorB);
    EXPECT_EQ(chain.lastPoint->pointRepresentationDraw(), rope->anchorB);
    const eng::Vec2 a = chain.lines.back()->startPoint->pointRepresentationDraw();
    const eng::Vec2 b = chain.lines.back()->endPoint->pointRepresentationDraw();
    // Each rectangle is centred between the two points of its line. The last line is checked
    // because its end moves with the box.
    EXPECT_FLOAT_EQ(chain.lines.back()->rectangle->position.x, 0.5f * (a.x + b.x)) << "the lines follow";
    // ASSERT, as the lines below follow this pointer. The nodes form a chain of parents: line,
    // rope node, joint layer.
    ASSERT_TRUE(chain.ropeNode) << "drawn among the joints";
    EXPECT_EQ(chain.ropeNode->parent(), view->jointLayer);
    EXPECT_EQ(chain.lines.front()->drawNode->parent(), chain.ropeNode.get());
}

// Sets one clock on the view and reads it back through all four players, which is what lets a test
// of their intervals run without waiting.
TEST_F(FrameLoopBodies, TheViewsFourThrottledSoundsReadTheClockItIsGiven) {
    EXPECT_EQ(view->victimContactSound->minimumInterval, 0.08);
    EXPECT_EQ(view->explosionSound->minimumInterval, 0.1);
    EXPECT_EQ(view->contactSound->minimumInterval, 0.08);
    EXPECT_EQ(view->bloodSound->minimumInterval, 2.0);
    EXPECT_FALSE(view->contactSound->playsGrenadeContact);
    view->setSoundClock([] { return 7.5; });
    // The casts bring the four pointers to their common base, since a braced list in a loop needs
    // a single type.
    for (RepeatSoundPlayer* player : {static_cast<RepeatSoundPlayer*>(view->victimContactSound.get()),
                                      static_cast<RepeatSoundPlayer*>(view->explosionSound.get()),
                                      static_cast<RepeatSoundPlayer*>(view->contactSound.get()),
                                      static_cast<RepeatSoundPlayer*>(view->bloodSound.get())}) {
        EXPECT_EQ(player->clock(), 7.5);
    }
    view->setSoundClock(nullptr);
    EXPECT_LT(view->bloodSound->clock(), 3600.0);
}

}  // namespace
