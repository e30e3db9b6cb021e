/*
 * Drives a scroll axis by hand, without a view or a scene, and checks where it stands after drags,
 * releases and jumps. The usual path is beginDrag, some dragBy calls with their time, endDrag, and
 * then step until it answers false. Positions run from a negative minimum to 0, as they do for a
 * container that is longer than its window.
 */
#include "engine/ui/ScrollAxis.h"

#include <gtest/gtest.h>

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Steps until the axis rests (or 10 s); answers the frames it took.
int settle(eng::ScrollAxis& axis) {
    // Counts only the steps that answered true, so an axis already at rest gives 0.
    int frames = 0;
    while (axis.step(kDt) && frames < 600) ++frames;
    return frames;
}

eng::ScrollAxis axisOver(float minimum, float maximum, float position, bool bounce = true,
                         bool inertia = true) {
    eng::ScrollAxis axis;
    // The range comes before the position, because setPosition keeps its value inside the range.
    axis.setRange(minimum, maximum);
    axis.setBounce(bounce);
    axis.setInertia(inertia);
    axis.setPosition(position);
    return axis;
}

TEST(ScrollAxis, DragFollowsTheFingerInsideAndResistsPastAnEdge) {
    struct Case {
        const char* name;
        bool bounce;
        float start, delta, expected;
    };
    // The part of a move up to the edge counts in full and the rest by half: from -10, a move of
    // 30 uses 10 to reach 0 and turns the other 20 into 10.
    const Case cases[] = {
        {"inside", true, -100, 30, -70},
        {"past the top edge, half speed", true, -10, 30, 10},
        {"past the bottom edge, half speed", true, -490, -30, -510},
        {"without bounce: stops at the edge", false, -10, 30, 0},
        {"without bounce: stops at the other edge", false, -490, -30, -500},
    };
    for (const Case& c : cases) {
        auto axis = axisOver(-500, 0, c.start, c.bounce);
        axis.beginDrag();
        axis.dragBy(c.delta, kDt);
        EXPECT_FLOAT_EQ(axis.position(), c.expected) << c.name;
        EXPECT_TRUE(axis.dragging());
    }
}

TEST(ScrollAxis, ReleasedWithSpeedItGlidesSlowsDownAndStops) {
    auto axis = axisOver(-5000, 0, -2500);
    axis.beginDrag();
    for (int i = 0; i < 5; ++i) axis.dragBy(-10, kDt);  // 600 points a second
    const float released = axis.position();
    axis.endDrag();
    EXPECT_TRUE(axis.gliding());
    EXPECT_NEAR(axis.velocity(), -600.0f, 1.0f);
    const int frames = settle(axis);
    EXPECT_FALSE(axis.gliding());
    // Between half a second and five seconds at 60 frames a second.
    EXPECT_GT(frames, 30);
    EXPECT_LT(frames, 300);
    // v / friction: about 150 points further, in the direction of the drag.
    EXPECT_LT(axis.position(), released - 120);
    EXPECT_GT(axis.position(), released - 160);
}

TEST(ScrollAxis, WithoutInertiaAReleaseStopsAtOnce) {
    // dragBy works here without a beginDrag before it.
    auto axis = axisOver(-500, 0, -250, true, false);
    axis.dragBy(-10, kDt);
    axis.endDrag();
    EXPECT_FALSE(axis.gliding());
    EXPECT_FLOAT_EQ(axis.position(), -260);
}

TEST(ScrollAxis, ReleasedPastAnEdgeItSpringsBackToTheEdge) {
    for (const bool inertia : {true, false}) {
        auto axis = axisOver(-500, 0, -5, true, inertia);
        axis.beginDrag();
        // 5 points reach the edge and the other 40 count half, which makes 20.
        axis.dragBy(45, 0.5f);  // slow pull down past the top: 20 points over
        ASSERT_FLOAT_EQ(axis.position(), 20);
        axis.endDrag();
        // The way back to the edge is not inertia: it must also run with inertia switched off.
        EXPECT_TRUE(axis.gliding()) << inertia;
        settle(axis);
        EXPECT_FLOAT_EQ(axis.position(), 0) << inertia;
        EXPECT_FALSE(axis.gliding());
    }
}

TEST(ScrollAxis, AGlideIntoAnEdgeEndsOnTheEdge) {
    for (const bool bounce : {true, false}) {
        auto axis = axisOver(-500, 0, -100, bounce);
        axis.beginDrag();
        // Three moves of 30 end at -10, still inside, at 1800 points a second, so the edge is met
        // during the glide and not during the drag.
        for (int i = 0; i < 3; ++i) axis.dragBy(30, kDt);  // fast, towards the top edge
        axis.endDrag();
        settle(axis);
        EXPECT_FLOAT_EQ(axis.position(), 0) << bounce;
        EXPECT_FALSE(axis.gliding());
    }
}

TEST(ScrollAxis, ANewTouchStopsAGlide) {
    auto axis = axisOver(-5000, 0, -2500);
    axis.dragBy(-20, kDt);
    axis.endDrag();
    // One frame of gliding first, so that the touch catches a moving axis.
    axis.step(kDt);
    const float caught = axis.position();
    axis.beginDrag();
    EXPECT_FALSE(axis.gliding());
    EXPECT_FALSE(axis.step(kDt));
    EXPECT_FLOAT_EQ(axis.position(), caught);
}

TEST(ScrollAxis, RangeAndJumpsKeepThePositionInside) {
    auto axis = axisOver(-500, 0, -400);
    // The ends are swapped into -200..0, and the position of -400 moves up to the new minimum.
    axis.setRange(0, -200);  // given the wrong way round
    EXPECT_FLOAT_EQ(axis.minimum(), -200);
    EXPECT_FLOAT_EQ(axis.position(), -200);
    axis.setPosition(50);
    EXPECT_FLOAT_EQ(axis.position(), 0);
}

}  // namespace
