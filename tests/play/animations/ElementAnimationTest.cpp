// The ping-pong value, the element animation base and the gem pop.
#include "play/animations/AutoreverseValue.h"
#include "play/animations/ElementAnimation.h"
#include "play/animations/GemAnimation.h"

#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Four steps from 0 to 1 make eight nodes: five going up, both ends included, and three coming
// down. The ends appear once each, so the value does not pause at a turn.
TEST(AutoreverseValue, RunsUpAndDownItsRingForEver) {
    AutoreverseValue value;
    value.init(0.0f, 1.0f, 4);
    EXPECT_EQ(value.value, 0.0f);
    std::vector<float> ring;
    const AutoreverseValue::Node* node = value.head;
    // The test comes after the body because the walk starts on the head, which is also where it
    // stops.
    do {
        ring.push_back(node->value);
        node = node->next;
    } while (node != value.head);
    EXPECT_EQ(ring, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f}));

    std::vector<float> walked;
    for (int i = 0; i < 10; ++i) {
        // The first call yields the head's own value, not the second node's, so the ninth call is
        // the one that comes round to 0 again.
        value.next();
        walked.push_back(value.value);
    }
    EXPECT_EQ(walked, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f}));
    value.reset();
    EXPECT_EQ(value.value, 0.0f);
    value.next();
    EXPECT_EQ(value.value, 0.0f) << "the walk starts at the head again";
    value.next();
    EXPECT_EQ(value.value, 0.25f);
}

// With no steps the single node links to itself, so stepping stays on 3. One step makes a ring of
// 1 and 2, whose second call reaches 2.
TEST(AutoreverseValue, NoStepsIsARingOfTheStartValueAlone) {
    AutoreverseValue value;
    value.init(3.0f, 5.0f, 0);
    EXPECT_EQ(value.head->next, value.head);
    value.next();
    value.next();
    EXPECT_EQ(value.value, 3.0f);
    value.init(1.0f, 2.0f, 1);  // a second init frees the first ring
    value.next();
    value.next();
    EXPECT_EQ(value.value, 2.0f);
}

TEST(ElementAnimation, InitCopiesTheOutlinesVertices) {
    eng::AutoreleasePool::Scope pool;
    ForwardRefPtr<Shapes::Polygon> outline = Shapes::Polygon::create();
    outline->setAsBoxOfSize(eng::Size(4, 2));
    ForwardRefPtr<ElementAnimation> animation =
        ElementAnimation::create(eng::Vec2(5, 6), Utils::ColorManagerColor{1, 0.5f, 0, 1}, outline.get());
    ASSERT_TRUE(animation);
    ASSERT_TRUE(animation->shape);
    // The animation has a polygon of its own, so moving or scaling it leaves the outline as it
    // was.
    EXPECT_NE(animation->shape.get(), outline.get());
    EXPECT_EQ(animation->shape->vertices, outline->vertices);
    EXPECT_EQ(animation->shape->position, eng::Vec2(5, 6));
    EXPECT_EQ(animation->shape->color.green, 0.5f);
    EXPECT_FALSE(animation->finished);
}

TEST(GemAnimation, APopGrowsSixteenFramesShrinksFourteenAndFinishesOnTheThirtieth) {
    eng::AutoreleasePool::Scope pool;
    ForwardRefPtr<Shapes::Polygon> outline = Shapes::Polygon::create();
    outline->setAsPolygonOfRadius(5.0f, 6, 0.0f);
    ForwardRefPtr<GemAnimation> pop =
        GemAnimation::create(eng::Vec2(0, 0), {1, 1, 1, 1}, outline.get(), 0.25f);
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->shape->rotation, 0.25f);
    std::vector<float> scales;
    for (int frame = 1; frame <= 30; ++frame) {
        // Checked before each draw: the pop is still running after 29 frames and has finished only
        // once the thirtieth is drawn.
        EXPECT_FALSE(pop->finished) << "before frame " << frame;
        pop->draw();
        scales.push_back(pop->shape->scaleX);
    }
    EXPECT_TRUE(pop->finished);
    EXPECT_EQ(pop->sprite, nullptr) << "nothing sets its picture";
    for (int i = 1; i < 16; ++i) EXPECT_GT(scales[i], scales[i - 1]) << "frame " << i + 1 << " grows";
    for (int i = 16; i < 30; ++i) EXPECT_LT(scales[i], scales[i - 1]) << "frame " << i + 1 << " shrinks";
    // Index 15 is frame 16, the peak: 1 + 16 * 0.08 = 2.28. The other 14 frames bring it down to
    // 0.012, about 0.162 a frame on average.
    EXPECT_NEAR(scales[15], 1.0f + 16 * 0.08f, 1e-4f);
    EXPECT_NEAR(scales[29], 0.012f, 1e-4f);
    EXPECT_EQ(pop->shape->scaleY, pop->shape->scaleX);
    EXPECT_NEAR(pop->shape->rotation, 0.25f + 30 * 0.1208305f, 1e-4f);
}

}  // namespace
