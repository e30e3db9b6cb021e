// The blade stroke: its length, the ropes it cuts, the bodies held by pins and ropes under it,
// the bodies it triggers, its count, sounds and streak, and the golden katana's rules.
#include "StrokeFixture.h"

#include "core/sound/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/MainThreadQueue.h"
#include "play/animations/HeroSliceAnimation.h"
#include "play/animations/RopeAnimation.h"
#include "play/animations/SwordSliceAnimation.h"
#include "play/elements/CuttablePendulum.h"
#include "play/elements/CuttablePin.h"
#include "play/elements/CuttableRope.h"
#include "themes/manager/ThemeManager.h"

#include <algorithm>

namespace {

using namespace stroke_test;

// One outline of 100 by 100 level points around the body's origin. A body at (0, 0) therefore
// spans −50 to 50 both ways, which the strokes below count on.
const std::vector<std::vector<Vec2>> kSquare = {box(-50, -50, 50, 50)};

class BladeStroke : public StrokeView {
  protected:
    void SetUp() override {
        StrokeView::SetUp();
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        sounds_ = backend.get();
        for (const char* file : {"Torch.ogg", "blood-01.ogg", "sword_swing.ogg", "sword_impact.ogg"})
            sounds_->addSound(file, 0.1f);
        // From here on the engine owns the back end and sounds_ only borrows it.
        eng::AudioEngine::useBackend(std::move(backend));
        // The sound manager is shared by the whole process, so a mute left by another test would
        // keep the sounds from being started.
        SoundManager::sharedInstance()->setMute(false);
        // The sword theme is process-wide too. It is saved here and put back in TearDown, so that
        // a test choosing another sword does not change later ones.
        savedSword_ = ThemeManager::sharedInstance()->swordTheme;
        useSword(0);
    }
    void TearDown() override {
        ThemeManager::sharedInstance()->swordTheme = savedSword_;
        StrokeView::TearDown();
    }
    void useSword(int index) { ThemeManager::sharedInstance()->swordTheme = level_test::swordOfIndex(index); }

    // The sound files started since the last call.
    std::vector<std::string> played() {
        std::vector<std::string> files;
        for (const auto& call : sounds_->calls()) {
            if (call.rfind("start ", 0) != 0) continue;
            // The name lies between the second space and " loop=", the latter marking its end
            // whatever the name contains.
            const size_t from = call.find(' ', 6) + 1;
            files.push_back(call.substr(from, call.find(" loop=") - from));
        }
        sounds_->clearCalls();
        // The files registered in SetUp last 0.1 s, so one second carries them past their end. The
        // queue then delivers what their ending posted, and no sound of one stroke runs on into
        // the next. Tests also call played() just before a stroke, to throw away the sounds of
        // loading.
        sounds_->advance(1.0f);
        eng::MainThreadQueue::shared().runPending();
        return files;
    }
    // The stroke's end as completeSlice takes it, in view points, without the touch handlers.
    void completeSliceFrom(Vec2 a, Vec2 b) {
        view->strokeStart = a;
        view->strokeEnd = b;
        // Puts the view in the state a touch leaves it in, with a stroke in progress. Setting the
        // ends directly also spares them the conversion through world space, which could shift a
        // length that has to be exact.
        view->touchState = 1;
        view->completeSlice();
    }
    template <typename Kind>
    std::vector<Kind*> animationsOf() const {
        std::vector<Kind*> found;
        // The cast also accepts classes derived from Kind, so a count covers those as well.
        for (OutAnimation* a : view->animations) {
            if (auto* k = dynamic_cast<Kind*>(a)) found.push_back(k);
        }
        return found;
    }
    CuttablePin* pin(size_t i) const { return view->pins.at(i); }

    eng::RecordingAudioBackend* sounds_ = nullptr;
    SwordTheme* savedSword_ = nullptr;
};

// A rope from the screen at (x, 150) to the top of a small box at (x, 0), level points.
std::string ropeLevel(float x, bool cuttable) {
    // In the level text y runs downwards, and "lb" is measured from "ce". The rope's top at −150
    // is 150 in the test's points, and −150 + 145 = −5 is the box's top edge at y = 5. A "pia" of
    // −1 stands for the screen, and "pib" is the index of the body.
    return level(
        {bodyElement(0, {x, 0}, {box(-5, -5, 5, 5)})},
        {R"({"t": 3, )" + std::string(cuttable ? R"("sc": true, )" : "") + R"("ce": [)" + std::to_string(x) +
         R"(, -150], "pia": -1, "pib": 0, "la": [0, 0], "lb": [0, 145], "v": [1, 0, 0, 0], "i": 1})"});
}

TEST_F(BladeStroke, AStrokeShorterThanTwiceTheLevelScaleCutsNothingButStillSwings) {
    // The rope hangs 0.7 view points from the screen's left side; each stroke starts on that side.
    const float ropeX = (0.7f - 160.0f) / fs();
    struct Case {
        float length;  // view points
        bool cuts;
    };
    // The comparison in the view is made on squares, so the asserted value has to come out exactly
    // the same here. The second case is exactly this long and cuts: the limit itself is enough.
    const float minimum = 2.0f * fs();
    ASSERT_EQ(minimum * minimum, view->minStrokeLengthSquared);
    for (const Case& c : {Case{1.45f, false}, Case{minimum, true}}) {
        SCOPED_TRACE(c.length);
        load(ropeLevel(ropeX, true));
        ASSERT_EQ(view->ropes.size(), 1u);
        played();
        const float y = toView({0, 75}).y;
        // Starting at x = 0 makes the stroke's length exactly c.length. Both strokes reach past
        // the rope at 0.7, so only their length decides whether it is cut.
        completeSliceFrom({0, y}, {c.length, y});
        EXPECT_EQ(view->ropes.size(), c.cuts ? 0u : 1u);
        EXPECT_EQ(view->strokesUsed, c.cuts ? 1 : 0);
        EXPECT_EQ(animationsOf<RopeAnimation>().size(), c.cuts ? 1u : 0u);
        // The streak, the swing and the return to the idle state do not depend on the length; only
        // cutting and counting do.
        EXPECT_EQ(animationsOf<SliceAnimation>().size(), 1u);
        EXPECT_EQ(played(), std::vector<std::string>{"sword_swing.ogg"});
        EXPECT_EQ(view->touchState, 0);
    }
}

TEST_F(BladeStroke, ATouchStartsAStrokeOnlyWhenStrokesAreLeftAndNoneIsInProgress) {
    load(level({bodyElement(0, {0, 0}, kSquare)}));
    ASSERT_EQ(view->strokeLimit, 4);
    eng::EventDispatcher* touches = eng::EventDispatcher::instance();
    // The dispatcher takes world points, so the test's points go from level to view to world. The
    // view turns them back, which is why the blade's end is compared with a tolerance.
    touches->touchBegan(view->convertToWorldSpace(toView({-80, 0})));
    EXPECT_EQ(view->touchState, 1);
    EXPECT_TRUE(view->bladeVisible);
    touches->touchMoved(view->convertToWorldSpace(toView({80, 0})));
    EXPECT_NEAR(view->bladeLine->endPoint.x, toView({80, 0}).x, 1e-3f);
    EXPECT_NEAR(view->bladeLine->endPoint.y, toView({80, 0}).y, 1e-3f);
    touches->touchEnded(view->convertToWorldSpace(toView({80, 0})));
    EXPECT_FALSE(view->bladeVisible);
    EXPECT_EQ(view->touchState, 0);
    EXPECT_EQ(view->strokesUsed, 1);
    // Uses up the limit by hand. The next touch then leaves the view idle, its end finds no stroke
    // to complete, and the two halves from the first stroke remain the only bodies.
    view->strokesUsed = 4;
    touches->touchBegan(view->convertToWorldSpace(toView({-80, 20})));
    EXPECT_EQ(view->touchState, 0);
    touches->touchEnded(view->convertToWorldSpace(toView({80, 20})));
    EXPECT_EQ(bodies().size(), 2u);
}

TEST_F(BladeStroke, OneCountPerStrokeHoweverMuchItCuts) {
    struct Case {
        const char* name;
        std::string level;
        Vec2 a, b;
        size_t bodiesAfter;
    };
    // In the first case the stroke falls 0.65 per point. At the rope's x = −40 it is at y = 61,
    // above the body's top at 50. It enters the top at about x = −23 and leaves the right side at
    // y = 2.5, so rope and body are both cut by the one stroke.
    const Case cases[] = {
        // The rope hangs onto the body's top 10 points from its left corner; the stroke crosses it
        // above the body, then the body from its top to its right side.
        {"a rope and a body",
         level({bodyElement(0, {0, 0}, kSquare)},
               {R"({"t": 3, "sc": true, "ce": [-40, -150], "pia": -1, "pib": 0, "la": [0, 0],)"
                R"( "lb": [0, 100], "v": [1, 0, 0, 0], "i": 1})"}),
         {-100, 100},
         {100, -30},
         2},
        {"three bodies",
         level({bodyElement(0, {-100, 0}, {box(-20, -20, 20, 20)}),
                bodyElement(1, {0, 0}, {box(-20, -20, 20, 20)}),
                bodyElement(2, {100, 0}, {box(-20, -20, 20, 20)})}),
         {-200, 0},
         {200, 0},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.level);
        stroke(c.a, c.b);
        EXPECT_EQ(bodies().size(), c.bodiesAfter);
        EXPECT_TRUE(view->ropes.empty());
        // One, although the first stroke cut two things and the second three.
        EXPECT_EQ(view->strokesUsed, 1);
    }
}

TEST_F(BladeStroke, WithoutAStrokeLimitACountedStrokeAddsALifeIcon) {
    // Set before the load, which then leaves the stroke limit at 0, standing for no limit.
    view->par = 0;
    load(level({bodyElement(0, {0, 0}, kSquare)}));
    ASSERT_EQ(view->strokeLimit, 0);
    const size_t icons = view->lives.size();
    stroke({-80, 0}, {80, 0});
    EXPECT_EQ(bodies().size(), 2u);
    EXPECT_EQ(view->lives.size(), icons + 1);
    // Without a limit the count shows in the added icon alone; strokesUsed stays where it was.
    EXPECT_EQ(view->strokesUsed, 0);
    // A stroke that cuts nothing adds none.
    stroke({-80, 150}, {80, 150});
    EXPECT_EQ(view->lives.size(), icons + 1);
}

TEST_F(BladeStroke, AnUncuttableRopeSparksAndKeepsProtectingItsBody) {
    // The rope is anchored 10 level points below the body's top; the stroke passes just above
    // the anchor, across the rope and the body.
    load(level({bodyElement(0, {0, 0}, kSquare)},
               {R"({"t": 3, "ce": [0, -150], "pia": -1, "pib": 0, "la": [0, 0],)"
                R"( "lb": [0, 110], "v": [1, 0, 0, 0], "i": 1})"}));
    played();
    ASSERT_EQ(view->ropes.size(), 1u);
    // The anchor is at level y = 150 − 110 = 40. One view point above it, the stroke still meets
    // both the rope and the top ten points of the body, while the anchor stays within the strip
    // the blade sweeps.
    const float y = 40.0f + 1.0f / fs();
    // The sparks fly from the middle of the rope's segment that the stroke crosses.
    CuttableRopeRepresentation* chain = view->ropes.at(0)->representation.get();
    // Asked before the stroke and with the same two end points, so it names the segment the blade
    // is going to meet. A result of −1 would mean no crossing and must not be used as an index,
    // hence the assertion.
    const int32_t segment = chain->indexOfSegmentIntersectingSegment(toView({-80, y}), toView({80, y}));
    ASSERT_GE(segment, 0);
    const auto& line = chain->lines[static_cast<size_t>(segment)];
    // Taken from the drawn points, and before the stroke, while the chain still lies as the blade
    // will find it.
    const Vec2 middle =
        (line->startPoint->pointRepresentationDraw() + line->endPoint->pointRepresentationDraw()) * 0.5f;
    const size_t sparks = view->particleManager.animations.size();
    stroke({-80, y}, {80, y});
    EXPECT_GE(view->particleManager.animations.size(), sparks + 5);
    EXPECT_TRUE(std::any_of(view->particleManager.animations.begin(), view->particleManager.animations.end(),
                            [&](const ForwardRefPtr<ParticleAnimation>& spark) {
                                return (spark->startPosition - middle).length() < 1e-3f;
                            }));
    // The body is whole although its own material could be cut: the rope that cannot be cut is
    // anchored under the blade. Nothing was cut, so no stroke is counted.
    EXPECT_EQ(bodies().size(), 1u);
    EXPECT_EQ(view->ropes.size(), 1u);
    EXPECT_EQ(view->strokesUsed, 0);
    const std::vector<std::string> files = played();
    EXPECT_GE(std::count(files.begin(), files.end(), "sword_impact.ogg"), 1);
    EXPECT_EQ(std::count(files.begin(), files.end(), "sword_swing.ogg"), 0);
}

TEST_F(BladeStroke, APinUnderTheBladeProtectsBothItsBodies) {
    // Two blocks side by side, pinned together on their shared side at the level origin.
    const std::string blocks = level(
        {bodyElement(0, {-30, 0}, {box(-30, -40, 30, 40)}), bodyElement(1, {30, 0}, {box(-30, -40, 30, 40)})},
        {R"({"t": 2, "ce": [0, 0], "pia": 0, "pib": 1, "v": [1, 0, 0, 0], "i": 2})"});
    struct Case {
        const char* name;
        // The strip reaches 2 view points to this side of the stroke, and its edge belongs to it:
        // 2.0 still protects and 2.5 does not.
        float offset;  // view points from the anchor to the stroke, downwards
        bool protectedBodies;
    };
    const Case cases[] = {{"the anchor under the stroke", 0.0f, true},
                          {"the anchor on edge 1", 2.0f, true},
                          {"the anchor half a point outside", 2.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(blocks);
        ASSERT_EQ(view->pins.size(), 1u);
        view->world->synchronizeJoin(pin(0));
        // Read after the join has been synchronized. The stroke is laid out from this point, so
        // the offsets are true view points from the anchor itself and do not depend on the level's
        // scale.
        const Vec2 anchor = pin(0)->anchorA;
        strokeView({anchor.x - 80, anchor.y - c.offset}, {anchor.x + 80, anchor.y - c.offset});
        // Four when both blocks are cut, two when the pin holds them. A single protected block
        // would give three.
        EXPECT_EQ(bodies().size(), c.protectedBodies ? 2u : 4u);
        EXPECT_EQ(view->strokesUsed, c.protectedBodies ? 0 : 1);
    }
}

TEST_F(BladeStroke, APinToTheScreenIsTestedByItsAnchorOnTheBodyOnly) {
    load(level({bodyElement(0, {0, 0}, kSquare)}));
    // A strip 100 long and 4 high around y = 0, standing for what a blade sweeps. Of the two
    // anchors below, (50, 0) is inside it and (50, 10) is outside.
    const Shapes::VertexList quad = {{0, 2}, {0, -2}, {100, -2}, {100, 2}};
    ForwardRefPtr<CuttablePin> joint = CuttablePin::create();
    joint->shapeA = view->screenRect.get();
    joint->shapeB = bodies().at(0);
    // The anchor on the screen's side is the one inside the strip, and it must not count. Swapping
    // the anchors puts the body's one inside and the answer turns. The same pair is then tried
    // with the screen as the second shape.
    joint->anchorA = Vec2(50, 0);
    joint->anchorB = Vec2(50, 10);
    EXPECT_FALSE(view->jointIsSliced(joint.get(), quad));
    std::swap(joint->anchorA, joint->anchorB);
    EXPECT_TRUE(view->jointIsSliced(joint.get(), quad));
    joint->shapeA = bodies().at(0);
    joint->shapeB = view->screenRect.get();
    EXPECT_FALSE(view->jointIsSliced(joint.get(), quad));
    std::swap(joint->anchorA, joint->anchorB);
    EXPECT_TRUE(view->jointIsSliced(joint.get(), quad));
    // On the outline within 0.01 (the raw cross product of an edge 100 long: 1e-4 away).
    joint->anchorA = Vec2(50, 2.00009f);
    // 0.00009 × 100 = 0.009 is below 0.01, so the point counts as on the edge. At 2.01 the product
    // is 0.01 × 100 = 1, far outside it.
    EXPECT_TRUE(view->jointIsSliced(joint.get(), quad));
    joint->anchorA = Vec2(50, 2.01f);
    EXPECT_FALSE(view->jointIsSliced(joint.get(), quad));
}

TEST_F(BladeStroke, APinWhoseTwoBodiesAreCutIsCopiedOnceOntoANewBodyAtEachEnd) {
    load(level(
        {bodyElement(0, {-30, 0}, {box(-30, -40, 30, 40)}), bodyElement(1, {30, 0}, {box(-30, -40, 30, 40)})},
        {R"({"t": 2, "ce": [0, -20], "pia": 0, "pib": 1, "v": [1, 0, 0, 0], "i": 2})"}));
    ASSERT_EQ(view->pins.size(), 1u);
    // The cut takes the pin out of the view's list. This reference keeps it readable for the check
    // of its replacement.
    ForwardRefPtr<CuttablePin> old(pin(0));
    // The pin sits at y = 20, well clear of the strip around y = 0, so it protects neither block
    // and both are split.
    stroke({-100, 0}, {100, 0});
    ASSERT_EQ(bodies().size(), 4u);
    // Both of the pin's bodies are cut in the one stroke, yet there is a single new pin. Making a
    // copy for each body would leave two.
    ASSERT_EQ(view->pins.size(), 1u);
    CuttablePin* copy = pin(0);
    EXPECT_NE(copy, old.get());
    EXPECT_EQ(old->replacement, copy);
    ASSERT_TRUE(copy->box2dJoint);
    for (Shapes::Shape* end : {copy->shapeA, copy->shapeB}) {
        EXPECT_TRUE(inWorld(*view, end));
        // The upper halves hold the anchor.
        EXPECT_GT(end->containingBox().origin.y, 0.0f);
    }
    // The ends keep their sides: shapeA is still on the left block's half and shapeB on the right
    // one's.
    EXPECT_LT(copy->shapeA->position.x, copy->shapeB->position.x);
}

TEST_F(BladeStroke, ARopeWhoseAnchorFallsInTheStripHangsAWeightThatCollidesWithNothing) {
    // The rope runs from 1 level point below the stroke on the body down to the screen.
    load(level({bodyElement(0, {0, 0}, kSquare)},
               {R"({"t": 3, "sc": true, "ce": [0, 150], "pia": -1, "pib": 0, "la": [0, 0],)"
                R"( "lb": [0, -149], "v": [1, 0, 0, 0], "i": 1})"}));
    ASSERT_EQ(view->ropes.size(), 1u);
    // Held because the stroke replaces the rope in the view's list. While it lives the copy cannot
    // have its address, so the comparison below is sound.
    ForwardRefPtr<CuttableRope> old(view->ropes.at(0));
    // The rope's end on the body is at y = −(150 − 149) = −1, inside the strip around the stroke.
    // Neither half covers that point, so the copy needs something else to hang from the rope.
    stroke({-80, 0}, {80, 0});
    ASSERT_EQ(bodies().size(), 2u);
    ASSERT_EQ(view->ropes.size(), 1u);
    CuttableRope* copy = view->ropes.at(0);
    EXPECT_NE(copy, old.get());
    EXPECT_EQ(copy->shapeA, view->screenRect.get());
    // The cast gives null for any other kind of shape, so the assertion also proves that the
    // rope's end is not one of the two halves.
    auto* weight = dynamic_cast<CuttablePendulum*>(copy->shapeB);
    ASSERT_TRUE(weight);
    EXPECT_FLOAT_EQ(weight->radius, 3.0f * fs());
    // The rope holds the weight at its centre, so the weight's own position is the old anchor
    // point, which the next two checks compare.
    EXPECT_EQ(copy->localAnchorB, Vec2());
    EXPECT_NEAR(weight->position.x, toView({0, -1}).x, 0.01f);
    EXPECT_NEAR(weight->position.y, toView({0, -1}).y, 0.01f);
    ASSERT_TRUE(weight->fixture);
    // With group index 0 Box2D decides by the category and mask bits, so the weight's freedom from
    // contacts does not come from its group.
    EXPECT_EQ(weight->fixture->GetFilterData().groupIndex, 0);
    // A dynamic body is moved by gravity and by the joint, so the weight can swing on the rope; a
    // static one would stay put.
    EXPECT_EQ(weight->body->GetType(), b2_dynamicBody);
}

TEST_F(BladeStroke, BreakableAndBombBodiesThatReactToTheBladeAreTriggeredNotSplit) {
    struct Case {
        const char* name;
        // Extra members for the body's entry in the level text. They alone make the cases differ,
        // together with the power-up.
        std::string keys;
        bool round;
        bool golden;
        bool triggered;
    };
    const Case cases[] = {
        {"breakable", R"("br": true)", false, false, true},
        {"cuttable bomb", R"("bo": true, "sc": true)", false, false, true},
        {"round cuttable bomb", R"("bo": true, "sc": true, "c": true)", true, false, true},
        {"round bomb", R"("bo": true, "c": true)", true, false, false},
        {"round bomb, golden", R"("bo": true, "c": true)", true, true, true},
        {"fixed bomb", R"("bo": true, "f": true)", false, false, false},
        {"fixed bomb, golden", R"("bo": true, "f": true)", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(level({bodyElement(0, {0, 0}, kSquare, c.keys)}));
        ASSERT_EQ(bodies().size(), 1u);
        CuttableComposedShape* target = bodies().at(0);
        // Set after the load, on the loaded view. Round bombs without "sc" and fixed bombs react
        // only while it is on; breakable bodies and bombs marked cuttable also react to the
        // ordinary blade.
        view->activePowerUp = c.golden ? 5 : 0;
        // From inside the body out: never a clean cut.
        if (c.golden)
            goldenStrike({0, 0}, {100, 0});
        else
            stroke({0, 0}, {100, 0});
        EXPECT_EQ(target->isTriggered, c.triggered);
        // Triggering only queues the body for removal, so it is still in the list when the next
        // line counts one, and target can still be read.
        EXPECT_EQ(target->isQueuedForRemoval, c.triggered);
        EXPECT_EQ(bodies().size(), 1u);
    }
}

TEST_F(BladeStroke, SoundsFollowWhatTheStrokeDid) {
    struct Case {
        const char* name;
        int sword;
        std::string level;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"a miss swings", 0, level({bodyElement(0, {0, 0}, kSquare)}), {"sword_swing.ogg"}},
        {"a cut slices", 0, level({bodyElement(0, {-200, 0}, kSquare)}), {"sword_swing.ogg"}},
        // A textured body without "sc" is not cuttable: the blade rings on it, without a swing.
        {"an uncut hit rings",
         0,
         level({bodyElement(0, {-200, 0}, kSquare, R"("be": false)")}),
         {"sword_impact.ogg"}},
        {"a torch sword's cut", 1, level({bodyElement(0, {-200, 0}, kSquare)}), {"Torch.ogg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useSword(c.sword);
        load(c.level);
        // Drops what the load started, as the comparison below is with the complete list of files.
        played();
        // The stroke spans x −300 to −100. A body at −200 covers −250 to −150 and is crossed from
        // side to side; the one at 0 begins at −50 and is missed.
        stroke({-300, 0}, {-100, 0});
        // The whole list is compared, so a second sound fails as well: the ring replaces the swing
        // on an uncut hit, and the torch replaces it on a cut.
        EXPECT_EQ(played(), c.files);
    }
}

TEST_F(BladeStroke, TheStreakLastsByTheStrokesLengthAndTheHeroDashesOnLongStrokes) {
    load(level({bodyElement(0, {0, 0}, kSquare)}));
    // 0.45 × 80 = 36 level points, scaled to the view. The hero vanishes on strokes longer than
    // this and dashes on those longer than three times as much, 108 level points.
    const float vanish = view->heroVanishDistance;
    ASSERT_NEAR(vanish, 0.45f * 80.0f * fs(), 1e-4f);
    struct Case {
        float length;
        bool dash, vanish;
    };
    // Each limit is tried one view point below and one above.
    for (const Case& c : {Case{vanish - 1.0f, false, false}, Case{vanish + 1.0f, false, true},
                          Case{3.0f * vanish - 1.0f, false, true}, Case{3.0f * vanish + 1.0f, true, true}}) {
        SCOPED_TRACE(c.length);
        // Both are cleared for each case: old streaks would add to the counts, and a hero already
        // vanished would not vanish again.
        view->animations.clear();
        view->heroVanishState = 0;
        completeSliceFrom({10, 500}, {10 + c.length, 500});
        const auto streaks = animationsOf<SliceAnimation>();
        ASSERT_EQ(streaks.size(), 1u);
        // The time grows with the length: a stroke of 320 view points lasts 0.45 s and one of 160
        // half of that.
        EXPECT_NEAR(streaks[0]->duration, c.length * 0.45f / 320.0f, 1e-6f);
        EXPECT_EQ(animationsOf<HeroSliceAnimation>().size(), c.dash ? 1u : 0u);
        EXPECT_EQ(view->heroVanishState, c.vanish ? 1 : 0);
        // Completing a stroke collapses its two ends into one point. Its true ends move to
        // lastStrokeStart and lastStrokeEnd, so a later reader must take them from there.
        EXPECT_EQ(view->strokeStart, view->strokeEnd);
        EXPECT_EQ(view->lastStrokeStart, Vec2(10, 500));
        EXPECT_EQ(view->lastStrokeEnd, Vec2(10 + c.length, 500));
    }
    // A vanished hero does not vanish again; one reappearing does.
    view->heroVanishState = 2;
    // Twice the limit is long enough to vanish but too short for the dash. From state 2,
    // reappearing, the hero goes back to state 1.
    completeSliceFrom({10, 500}, {10 + 2.0f * vanish, 500});
    EXPECT_EQ(view->heroVanishState, 1);
}

TEST_F(BladeStroke, TheGoldenKatanaCutsWhatOnlyItMayAndStaysGoldenAfterSpendingItself) {
    // Two bodies only the golden katana may cut, and an uncuttable rope onto the first one's top,
    // 10 points from its left corner.
    const std::string goldenOnly = level(
        {bodyElement(0, {-100, 0}, kSquare), bodyElement(1, {100, 0}, kSquare)},
        {R"({"t": 3, "ce": [-140, -150], "pia": -1, "pib": 0, "la": [0, 0], "lb": [0, 100], "v": [1, 0, 0, 0], "i": 2})"});
    struct Case {
        const char* name;
        int32_t powerUp;
        size_t bodiesAfter, ropesAfter;
    };
    for (const Case& c : {Case{"ordinary blade", 0, 2, 1}, Case{"golden katana", 5, 4, 0}}) {
        SCOPED_TRACE(c.name);
        // A torch sword, so that the sound tells the two blades apart.
        useSword(1);
        load(goldenOnly);
        // The bodies load as cuttable, so the flag is cleared afterwards to leave them to the
        // golden katana alone.
        for (CuttableComposedShape* b : bodies()) b->isCuttable = false;
        view->activePowerUp = c.powerUp;
        played();
        // The rope first, then the left body from its top to its right side, then the right one.
        if (c.powerUp == 5)
            goldenStrike({-200, 80}, {200, -60});
        else
            stroke({-200, 80}, {200, -60});
        // The stroke falls 0.35 per point. It passes the rope at x = −140 at y = 59, enters the
        // left body's top at about x = −114 and leaves its right side at 27.5. It then crosses the
        // right body from −7.5 to −42.5. Both crossings are clean, so a blade that may cut them
        // makes four bodies.
        EXPECT_EQ(bodies().size(), c.bodiesAfter);
        EXPECT_EQ(view->ropes.size(), c.ropesAfter);
        // Zero in both cases: the golden katana has just spent its power-up, and the ordinary
        // blade never had one.
        EXPECT_EQ(view->activePowerUp, 0);
        // The golden katana's count spends the power-up instead of a stroke.
        EXPECT_EQ(view->strokesUsed, 0);
        const std::vector<std::string> files = played();
        if (c.powerUp == 5) {
            // The sound manager's slice, not the torch sword's.
            EXPECT_EQ(files, std::vector<std::string>{"sword_swing.ogg"});
            // The streak is made after the power-up has been spent, and yet it has the golden
            // look. That the stroke was golden must therefore be remembered past the count, not
            // read again from activePowerUp.
            const auto streaks = animationsOf<SwordSliceAnimation>();
            ASSERT_EQ(streaks.size(), 1u);
            EXPECT_FLOAT_EQ(streaks[0]->lineWidth, 2.5f * fs());
            EXPECT_EQ(streaks[0]->color, eng::Color4F(1, 1, 1, 1));
            EXPECT_GT(view->focusMask->numberOfRunningActions(), 0u);
        } else {
            // Only the torch is counted here, so other sounds of the same stroke do not matter.
            EXPECT_EQ(std::count(files.begin(), files.end(), "Torch.ogg"), 1);
        }
    }
}

}  // namespace
