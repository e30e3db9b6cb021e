/*
 * Checks what a physics shape hands over when it is copied and what it drops when it is
 * initialized again. A shape holds counted references to its descriptions and plain pointers to
 * live Box2D objects, and the two are treated differently: descriptions are duplicated, links stay
 * behind. The fixture supplies a fully linked source and an empty target, and the tests compare
 * both sides after the call.
 */
#include "core/physics/Box2DShape.h"

#include <gtest/gtest.h>

namespace {

// A source with both descriptions and all three links set, and a target that has only been
// initialized.
struct ShapePair : testing::Test {
    ShapePair() : world(b2Vec2(0, -10)) {
        b2BodyDef def;
        // The world owns the body and its fixture; the pointers kept here and in the source are
        // plain links that must not outlive it.
        body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 1;
        fixture = body->CreateFixture(&circle, 1);

        source = AssignForwardRef(new Box2DShape());
        source->init();
        source->bodyDescriptor = Box2DBodyDescriptor::staticBody();
        source->bodyDescriptor->gravityScale = 0.5f;
        source->fixtureDescriptor = AssignForwardRef(new Box2DFixtureDescriptor());
        source->fixtureDescriptor->friction = 0.6f;
        source->fixtureDescriptor->contactFilter->groupIndex = 3;
        source->body = body;
        source->fixture = fixture;
        source->world = reinterpret_cast<Box2DWorld*>(&world);  // only compared, never used

        target = AssignForwardRef(new Box2DShape());
        target->init();
    }

    // Declared first so that it is destroyed last, after the shapes that point at its body and
    // fixture.
    b2World world;
    b2Body* body = nullptr;
    b2Fixture* fixture = nullptr;
    ForwardRefPtr<Box2DShape> source;
    ForwardRefPtr<Box2DShape> target;
};

TEST_F(ShapePair, CopyTakesFreshDescriptionsAndLeavesTheLinks) {
    target->copyFrom(source.get());
    ASSERT_TRUE(target->bodyDescriptor);
    ASSERT_TRUE(target->fixtureDescriptor);
    // Different addresses with equal values show a deep copy, down to the contact filter nested in
    // the fixture description.
    EXPECT_NE(target->bodyDescriptor.get(), source->bodyDescriptor.get());
    EXPECT_NE(target->fixtureDescriptor.get(), source->fixtureDescriptor.get());
    EXPECT_NE(target->fixtureDescriptor->contactFilter.get(), source->fixtureDescriptor->contactFilter.get());
    EXPECT_EQ(target->bodyDescriptor->type, b2_staticBody);
    EXPECT_EQ(target->bodyDescriptor->gravityScale, 0.5f);
    EXPECT_EQ(target->fixtureDescriptor->friction, 0.6f);
    EXPECT_EQ(target->fixtureDescriptor->contactFilter->groupIndex, 3);

    // Writes to the copy must not reach the source; a shared filter would turn its group from 3
    // into 5.
    target->fixtureDescriptor->friction = 0.1f;
    target->fixtureDescriptor->contactFilter->groupIndex = 5;
    EXPECT_EQ(source->fixtureDescriptor->friction, 0.6f);
    EXPECT_EQ(source->fixtureDescriptor->contactFilter->groupIndex, 3);

    // Two shapes naming one body would both destroy it later.
    EXPECT_EQ(target->body, nullptr);
    EXPECT_EQ(target->fixture, nullptr);
    EXPECT_EQ(target->world, nullptr);
    EXPECT_EQ(source->body, body);
}

TEST_F(ShapePair, CopyFromAShapeWithoutDescriptionsKeepsTheTargetsOwn) {
    target->bodyDescriptor = Box2DBodyDescriptor::kinematicBody();
    // Kept as a plain address so that a replacement would show even if the new description held
    // equal values.
    Box2DBodyDescriptor* ownBody = target->bodyDescriptor.get();
    auto bare = AssignForwardRef(new Box2DShape());
    bare->init();
    target->copyFrom(bare.get());
    EXPECT_EQ(target->bodyDescriptor.get(), ownBody);
    EXPECT_FALSE(target->fixtureDescriptor);

    // Only the description the source has is replaced.
    bare->fixtureDescriptor = AssignForwardRef(new Box2DFixtureDescriptor());
    target->copyFrom(bare.get());
    EXPECT_EQ(target->bodyDescriptor.get(), ownBody);
    EXPECT_TRUE(target->fixtureDescriptor);
}

TEST_F(ShapePair, InitClearsDescriptionsAndLinks) {
    Box2DBodyDescriptor* description = source->bodyDescriptor.get();
    // The extra reference keeps the description alive through init. The count falls from 2 to 1
    // when the shape lets go, and the release below gives up the last one.
    description->retain();
    EXPECT_TRUE(source->isValidForBox2D(60));
    EXPECT_TRUE(source->init());
    EXPECT_EQ(description->referenceCount(), 1u) << "init released the shape's reference";
    description->release();
    EXPECT_FALSE(source->bodyDescriptor);
    EXPECT_FALSE(source->fixtureDescriptor);
    EXPECT_EQ(source->body, nullptr);
    EXPECT_EQ(source->fixture, nullptr);
    EXPECT_EQ(source->world, nullptr);
    // The answer is the same with descriptions and links set and with all of them cleared.
    EXPECT_TRUE(source->isValidForBox2D(60));
}

}  // namespace
