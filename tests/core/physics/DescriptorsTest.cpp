/*
 * Checks the plain data that physics bodies and fixtures are built from, and the table that says
 * which groups collide. Descriptions are filled in, copied, and turned into Box2D definitions,
 * with values chosen away from the defaults so that a dropped field shows. The collision table is
 * read cell by cell after each change, then with groups outside its range. No Box2D world is
 * needed for any of this.
 */
#include "core/physics/Box2DBodyDescriptor.h"
#include "core/physics/Box2DCollisionMatrix.h"
#include "core/physics/Box2DFixtureDescriptor.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(BodyDescriptor, PresetsDifferFromTheDefaultsOnlyInType) {
    Box2DBodyDescriptor fresh;
    EXPECT_EQ(fresh.type, b2_dynamicBody);
    EXPECT_EQ(fresh.angularDamping, 0.0f);
    EXPECT_EQ(fresh.linearDamping, 0.0f);
    EXPECT_EQ(fresh.gravityScale, 1.0f);
    // Differs from Box2D's own b2BodyDef, which allows sleep unless told otherwise, so bodies made
    // from an untouched description do not fall asleep.
    EXPECT_FALSE(fresh.allowSleep);
    EXPECT_FALSE(fresh.fixedRotation);
    EXPECT_FALSE(fresh.bullet);

    // Holds the preset by counted reference, so it lives as long as the table and the count of 1
    // below can be read.
    struct Case {
        ForwardRefPtr<Box2DBodyDescriptor> preset;
        int32_t type;
    };
    Case cases[] = {{Box2DBodyDescriptor::staticBody(), b2_staticBody},
                    {Box2DBodyDescriptor::dynamicBody(), b2_dynamicBody},
                    {Box2DBodyDescriptor::kinematicBody(), b2_kinematicBody}};
    for (const auto& c : cases) {
        ASSERT_TRUE(c.preset);
        EXPECT_EQ(c.preset->referenceCount(), 1u) << "the reference holds the only count";
        EXPECT_EQ(c.preset->type, c.type);
        EXPECT_EQ(c.preset->gravityScale, 1.0f);
        EXPECT_FALSE(c.preset->allowSleep);
        EXPECT_EQ(c.preset->linearDamping, 0.0f);
    }
}

TEST(BodyDescriptor, CopyAndBodyDefinitionCarryEveryField) {
    // Kinematic is neither the type passed to bodyDefWithType below nor the default, so a
    // definition that took the description's own type would be noticed.
    auto source = Box2DBodyDescriptor::kinematicBody();
    source->angularDamping = 0.5f;
    source->linearDamping = 0.25f;
    source->gravityScale = -2.0f;
    source->allowSleep = true;
    source->fixedRotation = true;
    source->bullet = true;
    auto copy = source->copy();
    ASSERT_NE(copy.get(), source.get());
    // Written to the copy and read from the source: the two must not share storage.
    copy->linearDamping = 9.0f;
    EXPECT_EQ(source->linearDamping, 0.25f);

    b2BodyDef def = source->bodyDefWithType(b2_dynamicBody);
    EXPECT_EQ(def.type, b2_dynamicBody);  // the argument, not the description's type
    EXPECT_EQ(def.angularDamping, 0.5f);
    EXPECT_EQ(def.linearDamping, 0.25f);
    EXPECT_EQ(def.gravityScale, -2.0f);
    EXPECT_TRUE(def.allowSleep);
    EXPECT_TRUE(def.fixedRotation);
    EXPECT_TRUE(def.bullet);
    // The description has no say in the remaining fields; they keep the values Box2D gives a new
    // definition, such as awake, enabled and at the origin.
    EXPECT_TRUE(def.awake);
    EXPECT_TRUE(def.enabled);
    EXPECT_EQ(def.position.x, 0.0f);
    EXPECT_EQ(def.angle, 0.0f);
    EXPECT_EQ(def.linearVelocity.y, 0.0f);
    EXPECT_EQ(def.userData.pointer, 0u);
    EXPECT_EQ(copy->bodyDefWithType(b2_staticBody).type, b2_staticBody);
    EXPECT_TRUE(copy->bodyDefWithType(b2_staticBody).bullet);
}

TEST(FixtureDescriptor, DefaultsAndDeepCopies) {
    Box2DFixtureDescriptor fresh;
    EXPECT_EQ(fresh.friction, 0.2f);
    EXPECT_EQ(fresh.density, 0.0f);
    EXPECT_EQ(fresh.restitution, 0.0f);
    EXPECT_FALSE(fresh.isSensor);
    EXPECT_FALSE(fresh.isChain);
    // The filter exists from construction, so callers can set its bits without creating one. Group
    // 0, category 1 and mask 0xFFFF are also Box2D's defaults, under which a fixture collides with
    // all categories.
    ASSERT_TRUE(fresh.contactFilter);
    EXPECT_EQ(fresh.contactFilter->groupIndex, 0);
    EXPECT_EQ(fresh.contactFilter->categoryBits, 1);
    EXPECT_EQ(fresh.contactFilter->maskBits, 0xFFFF);

    fresh.density = 3;
    fresh.restitution = 0.5f;
    fresh.friction = 0.9f;
    fresh.isSensor = true;
    fresh.isChain = true;
    fresh.contactFilter->groupIndex = 3;
    fresh.contactFilter->categoryBits = 4;
    fresh.contactFilter->maskBits = 5;
    auto copy = fresh.copy();
    EXPECT_EQ(copy->density, 3);
    EXPECT_EQ(copy->restitution, 0.5f);
    EXPECT_EQ(copy->friction, 0.9f);
    EXPECT_TRUE(copy->isSensor);
    EXPECT_TRUE(copy->isChain);
    // The filter is an object of its own behind a reference, so copying the reference alone would
    // leave both descriptions with one filter.
    ASSERT_NE(copy->contactFilter.get(), fresh.contactFilter.get());
    EXPECT_EQ(copy->contactFilter->groupIndex, 3);
    EXPECT_EQ(copy->contactFilter->categoryBits, 4);
    EXPECT_EQ(copy->contactFilter->maskBits, 5);
    copy->contactFilter->groupIndex = 7;
    EXPECT_EQ(fresh.contactFilter->groupIndex, 3);
}

TEST(FixtureDescriptor, FixtureDefinitionTakesShapeAndFilter) {
    Box2DFixtureDescriptor description;
    description.density = 2;
    description.friction = 0.7f;
    description.restitution = 0.1f;
    description.isSensor = true;
    // Negative on purpose: Box2D never lets fixtures of the same negative group collide, so the
    // sign has to survive the conversion.
    description.contactFilter->groupIndex = -2;
    description.contactFilter->categoryBits = 8;
    description.contactFilter->maskBits = 0x00F0;
    b2CircleShape circle;
    b2FixtureDef def = description.fixtureDefWithShape(&circle);
    // The definition points at the caller's shape, which therefore has to live until a fixture has
    // been created from it.
    EXPECT_EQ(def.shape, &circle);
    EXPECT_EQ(def.userData.pointer, 0u);
    EXPECT_EQ(def.density, 2);
    EXPECT_EQ(def.friction, 0.7f);
    EXPECT_EQ(def.restitution, 0.1f);
    EXPECT_TRUE(def.isSensor);
    EXPECT_EQ(def.filter.groupIndex, -2);
    EXPECT_EQ(def.filter.categoryBits, 8);
    EXPECT_EQ(def.filter.maskBits, 0x00F0);
}

// Every cell of an n-group matrix against an expectation.
void expectCells(const Box2DCollisionMatrix& m, bool (*expected)(int, int)) {
    // Reads both orders of a pair, so a change made on one side of the diagonal alone fails. An
    // empty matrix has no cells and passes without a check.
    for (int a = 0; a < m.count; ++a)
        for (int b = 0; b < m.count; ++b) EXPECT_EQ(m.groupIndex(a, b), expected(a, b)) << a << "," << b;
}

TEST(CollisionMatrix, CellsAfterSetShouldCollide) {
    Box2DCollisionMatrix fresh(8);
    expectCells(fresh, [](int, int) { return true; });

    // The play view's own filling: group 0 collides with nothing, group 4 not with itself.
    Box2DCollisionMatrix play(8);
    // With one group given, its whole row and column change, here 15 of the 64 cells.
    play.setShouldCollide(false, 0);
    expectCells(play, [](int a, int b) { return a != 0 && b != 0; });
    play.setShouldCollide(false, 4, 4);
    expectCells(play, [](int a, int b) { return a != 0 && b != 0 && !(a == 4 && b == 4); });

    Box2DCollisionMatrix pair(8);
    // With two groups given, the cell and its mirror change: (2, 5) and (5, 2), with the rest left
    // alone.
    pair.setShouldCollide(false, 2, 5);
    expectCells(pair, [](int a, int b) { return !((a == 2 && b == 5) || (a == 5 && b == 2)); });
    pair.setShouldCollide(true, 2, 5);
    expectCells(pair, [](int, int) { return true; });

    Box2DCollisionMatrix single(1);
    EXPECT_TRUE(single.groupIndex(0, 0));
    single.setShouldCollide(false, 0, 0);
    EXPECT_FALSE(single.groupIndex(0, 0));
}

TEST(CollisionMatrix, GroupsOutsideTheTableAnswerTrueAndAreLoggedOnce) {
    eng::LogCapture log;
    Box2DCollisionMatrix m(4);
    // Group 1 is switched off first, so the true answers below for pairs that include it come from
    // the other index being outside 0 to 3.
    m.setShouldCollide(false, 1);
    EXPECT_TRUE(m.groupIndex(1, 9));
    EXPECT_TRUE(m.groupIndex(-1, 1));
    EXPECT_TRUE(m.groupIndex(4, 4));
    // One index out of range drops the whole call: group 0 is valid here and still collides with
    // group 0 afterwards.
    m.setShouldCollide(false, 4, 0);
    m.setShouldCollide(false, 7);
    m.setShouldCollide(false, -3);
    expectCells(m, [](int a, int b) { return a != 1 && b != 1; });
    // Three reads and three writes went outside the table by now, and together they left one line.
    EXPECT_EQ(log.count("Box2DCollisionMatrix"), 1u);

    Box2DCollisionMatrix empty(0);
    EXPECT_TRUE(empty.groupIndex(0, 0));
    empty.setShouldCollide(false, 0, 0);
    // A negative count is taken as 0, which leaves a table where every group is outside.
    Box2DCollisionMatrix negative(-2);
    EXPECT_EQ(negative.count, 0);
    EXPECT_TRUE(negative.groupIndex(0, 0));
}

TEST(CollisionMatrix, CreatedTablesAreIndependentOfTheMatrix) {
    Box2DCollisionMatrix m(3);
    // The size is the argument's and not the matrix's: 5 x 5 from a matrix of 3, filled with true.
    bool** table = m.createCollisionMatrix(5);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table, m.matrix);
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b) EXPECT_TRUE(table[a][b]);
    table[0][0] = false;
    EXPECT_TRUE(m.groupIndex(0, 0));
    // The caller hands the table back with the size it was created with, since a bool** does not
    // carry its own.
    m.clearCollisionMatrix(table, 5);
}

}  // namespace
