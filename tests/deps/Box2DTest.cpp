/*
 * Checks that Box2D takes a 20-sided polygon through creation, falling and ray casting, with user
 * data set on the fixture still readable from the ray's hit. A second test pins the shape's size
 * in bytes.
 */
#include "box2d_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Records every fixture a ray crosses; returning 1 keeps the cast going to the end.
struct AllHits : b2RayCastCallback {
    std::vector<b2Fixture*> fixtures;
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float) override {
        fixtures.push_back(fixture);
        return 1.0f;
    }
};

TEST(Box2D, TwentyVertexPolygonFallsAndIsHitByRay) {
    b2World world(b2Vec2(0.0f, -10.0f));

    b2Vec2 points[20];
    for (int i = 0; i < 20; ++i) {
        float a = 2.0f * b2_pi * i / 20.0f;
        points[i].Set(std::cos(a), std::sin(a));
    }
    b2PolygonShape polygon;
    polygon.Set(points, 20);
    EXPECT_EQ(polygon.m_count, 20);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.0f, 10.0f);
    b2Body* body = world.CreateBody(&def);
    b2FixtureDef fixture;
    fixture.shape = &polygon;
    fixture.density = 1.0f;
    b2Fixture* created = body->CreateFixture(&fixture);
    created->GetUserData().pointer = reinterpret_cast<uintptr_t>(&world);

    // Velocity is updated before position, so 60 steps drop the body 10/3600 * (1 + ... + 60) =
    // 5.08 units, within the 0.2 tolerance.
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f, 18, 14);
    // One second of free fall: about 5 units down.
    EXPECT_NEAR(body->GetPosition().y, 10.0f - 5.0f, 0.2f);

    AllHits hits;
    float y = body->GetPosition().y;
    world.RayCast(&hits, b2Vec2(-5.0f, y), b2Vec2(5.0f, y));
    ASSERT_EQ(hits.fixtures.size(), 1u);
    EXPECT_EQ(hits.fixtures[0], created);
    EXPECT_EQ(hits.fixtures[0]->GetUserData().pointer, reinterpret_cast<uintptr_t>(&world));
}

TEST(Box2D, PolygonShapeFitsTheBlockAllocator) {
    // With 8-byte pointers: 24 bytes up to the vertices, 20 vertices and 20 normals of 8 bytes
    // each, then the count padded to 8.
    EXPECT_EQ(sizeof(b2PolygonShape), 352u);
}

}  // namespace
