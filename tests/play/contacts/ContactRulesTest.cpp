/*
 * Checks the contact rules as plain functions of their input: how hard a contact is, which side of
 * a pair each rule concerns, and at which hit a body breaks. The intensity is tested twice, first
 * with bodies, a point and frictions handed in directly, then through a listener that a stepping
 * Box2D world calls. The group rules and the hit count need no world at all. Nearly everything is
 * table-driven, so a new rule case is normally a new row.
 */
#include "play/contacts/ContactRules.h"

#include "play/elements/CuttableCompatible.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ContactRules;

// Makes a dynamic 1 × 1 box with density 1. The world owns the returned body, so the pointer is
// good only while that world lives. Friction is left at the fixture's default; a caller that reads
// it from the fixture has to set it.
b2Body* makeBody(b2World& world, b2Vec2 at, b2Vec2 velocity, float spin) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    def.linearVelocity = velocity;
    def.angularVelocity = spin;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    body->CreateFixture(&box, 1.0f);
    return body;
}

// The expected values are speed × frictionA × frictionB: 7.6 × 0.2 × 0.2 = 0.304. In the third
// case the velocities differ by (0, 4), so 4 × 0.04 = 0.16; the shared 3 along x drops out.
TEST(ContactIntensity, IsTheRelativeSpeedAtThePointTimesBothFrictions) {
    struct Case {
        const char* name;
        b2Vec2 velocityA, velocityB;
        float spinA;
        b2Vec2 point;
        float frictionA, frictionB;
        float expected;
    };
    // Bodies at (0, 0) and (2, 0). With 0.2 on both sides a relative speed of 7.5 is 0.3.
    const Case cases[] = {
        {"a falling body just above the break speed", {0, -7.6f}, {0, 0}, 0, {1, 0}, 0.2f, 0.2f, 0.304f},
        {"the same at 7.0 stays below it", {0, -7.0f}, {0, 0}, 0, {1, 0}, 0.2f, 0.2f, 0.28f},
        {"only the difference counts", {3, 0}, {3, 4}, 0, {1, 0}, 0.2f, 0.2f, 0.16f},
        // Spinning at 2 rad/s, the point 1 from A's centre moves at 2.
        {"a spin adds its speed at the point", {0, 0}, {0, 0}, 2.0f, {1, 0}, 0.2f, 0.2f, 0.08f},
        {"a star's friction of 0 gives nothing", {20, 0}, {0, 0}, 0, {1, 0}, 0.0f, 0.2f, 0.0f},
    };
    for (const Case& c : cases) {
        // Without gravity and without a single step, the bodies keep exactly the velocities of the
        // case.
        b2World world(b2Vec2(0, 0));
        b2Body* a = makeBody(world, {0, 0}, c.velocityA, c.spinA);
        b2Body* b = makeBody(world, {2, 0}, c.velocityB, 0);
        EXPECT_NEAR(intensity(*a, *b, c.point, c.frictionA, c.frictionB), c.expected, 1e-5f) << c.name;
        // Swapping the bodies together with their frictions must not change the result, since
        // Box2D decides which fixture of a contact is A.
        EXPECT_NEAR(intensity(*b, *a, c.point, c.frictionB, c.frictionA), c.expected, 1e-5f) << c.name;
    }
}

// Records the intensity Box2D's contacts have when they begin.
class IntensityListener : public b2ContactListener {
  public:
    // The intensity is worked out inside the callback because Box2D owns the contact and may reuse
    // it later, and because the solver has not yet taken the impact out of the velocities.
    void BeginContact(b2Contact* contact) override { heard.push_back(contactIntensity(contact)); }
    std::vector<float> heard;
};

// Two contacts begin in a known order, one with a sensor and one with a solid floor, to show that
// only the solid one has an intensity.
TEST(ContactIntensity, OfAContactAsItBegins) {
    b2World world(b2Vec2(0, 0));
    IntensityListener listener;
    // The world keeps just the pointer, so the listener has to stay alive for as long as the world
    // is stepped.
    world.SetContactListener(&listener);
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape floor;
    floor.SetAsBox(5, 0.5f);
    b2FixtureDef floorFixture;
    floorFixture.shape = &floor;
    floorFixture.friction = 0.2f;
    ground->CreateFixture(&floorFixture);
    // The crate's lower edge starts at 0.7 and the floor's top is at 0.5. At 8 / 60 = 0.133 a step
    // the gap of 0.2 outlasts the first step, which puts this contact after the sensor's.
    b2Body* crate = makeBody(world, {0, 1.2f}, {0, -8.0f}, 0);
    crate->GetFixtureList()->SetFriction(0.2f);
    // A sensor overlap has no manifold points.
    b2BodyDef sensorDef;
    sensorDef.position.Set(0, 3);
    b2Body* sensorBody = world.CreateBody(&sensorDef);
    b2PolygonShape sensorShape;
    sensorShape.SetAsBox(1, 1);
    b2FixtureDef sensorFixture;
    sensorFixture.shape = &sensorShape;
    sensorFixture.isSensor = true;
    sensorFixture.friction = 0.2f;
    sensorBody->CreateFixture(&sensorFixture);
    // This box lies inside the sensor from the start, so their overlap is reported without either
    // of them moving.
    makeBody(world, {0, 3}, {0, 0}, 0)->GetFixtureList()->SetFriction(0.2f);

    // The limit of 10 steps keeps a missing contact from looping forever; the size check after it
    // then stops the test before the list is indexed.
    for (int i = 0; i < 10 && listener.heard.size() < 2; ++i) world.Step(1.0f / 60.0f, 8, 3);
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_FLOAT_EQ(listener.heard[0], 0.0f);  // the sensor, at the first step
    EXPECT_NEAR(listener.heard[1], 8.0f * 0.04f, 1e-3f);
    EXPECT_FLOAT_EQ(contactIntensity(nullptr), 0.0f);
}

// A Side result names which of the two bodies a rule means, so reversing a pair must swap kA and
// kB: body against fixed breaks kA, fixed against body breaks kB. kBoth and kNone stay as they
// are.
TEST(ContactGroups, WhichRulesLookAtAPair) {
    struct Case {
        int16_t a, b;
        bool breaks;
        Side breakable;
        bool contactSound, victimSound;
        Side switchSide, killingParts, starBody, starPart, starMovable;
    };
    // A part silences the ordinary contact sound and plays the victim's instead, except against a
    // switch, where neither plays. For a star the side given is the star's own, and a fixed body
    // counts for starAgainstBody but not for starAgainstMovable.
    const Case cases[] = {
        // A fixed body never breaks by impact and never flips a switch.
        {kFixed, kFixed, false, kNone, true, false, kNone, kNone, kNone, kNone, kNone},
        {kBody, kFixed, true, kA, true, false, kNone, kNone, kNone, kNone, kNone},
        {kFixed, kBody, true, kB, true, false, kNone, kNone, kNone, kNone, kNone},
        {kBody, kBody, true, kBoth, true, false, kNone, kNone, kNone, kNone, kNone},
        {kBody, kPart, true, kA, false, true, kNone, kB, kNone, kNone, kNone},
        {kPart, kBody, true, kB, false, true, kNone, kA, kNone, kNone, kNone},
        {kFixed, kPart, false, kNone, false, true, kNone, kB, kNone, kNone, kNone},
        {kPart, kPart, false, kNone, false, true, kNone, kBoth, kNone, kNone, kNone},
        {kSwitch, kBody, false, kNone, true, false, kA, kNone, kNone, kNone, kNone},
        {kPart, kSwitch, false, kNone, false, false, kB, kNone, kNone, kNone, kNone},
        {kSwitch, kStar, false, kNone, true, false, kA, kNone, kNone, kNone, kNone},
        {kSwitch, kFixed, false, kNone, true, false, kNone, kNone, kNone, kNone, kNone},
        {kStar, kFixed, false, kNone, true, false, kNone, kNone, kA, kNone, kNone},
        {kBody, kStar, false, kNone, true, false, kNone, kNone, kB, kNone, kB},
        {kStar, kPart, false, kNone, false, true, kNone, kNone, kNone, kA, kNone},
        {kStar, kStar, false, kNone, true, false, kNone, kNone, kNone, kNone, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "groups " << c.a << ", " << c.b);
        EXPECT_EQ(breaksByImpact(c.a, c.b), c.breaks);
        EXPECT_EQ(breakableSides(c.a, c.b), c.breakable);
        EXPECT_EQ(playsContactSound(c.a, c.b), c.contactSound);
        EXPECT_EQ(playsVictimContactSound(c.a, c.b), c.victimSound);
        EXPECT_EQ(switchSide(c.a, c.b), c.switchSide);
        EXPECT_EQ(killingPartSides(c.a, c.b), c.killingParts);
        EXPECT_EQ(starAgainstBody(c.a, c.b), c.starBody);
        EXPECT_EQ(starAgainstPart(c.a, c.b), c.starPart);
        EXPECT_EQ(starAgainstMovable(c.a, c.b), c.starMovable);
    }
}

// Counts of 0 and 1 both break at the first hit. A count matters only for a breakable body or a
// bomb; the plain body survives every hit tried.
TEST(ContactRules, ABreakableBodyBreaksAtTheHitItsCountAllows) {
    struct Case {
        const char* name;
        int32_t count;
        bool breakable, bomb;
        int breaksAt;  // 0: never
    };
    const Case cases[] = {
        {"no count", 0, true, false, 1},      {"a count of 1", 1, true, false, 1},
        {"a count of 3", 3, true, false, 3},  {"a bomb with a count of 2", 2, false, true, 2},
        {"a plain body", 0, false, false, 0},
    };
    for (const Case& c : cases) {
        CuttableCompatible body;
        body.remainingHits = c.count;
        body.isBreakable = c.breakable;
        body.isBomb = c.bomb;
        int brokeAt = 0;
        // The same body takes all hits, as the count left is kept in it. Five tries exceed the
        // largest count of 3, and hits are numbered from 1 so that 0 can mean never.
        for (int hit = 1; hit <= 5 && brokeAt == 0; ++hit) {
            if (countsDownToBreak(body)) brokeAt = hit;
        }
        EXPECT_EQ(brokeAt, c.breaksAt) << c.name;
    }
}

}  // namespace
