/*
 * Checks a point list that answers out-of-range reads with (0, 0) and decides whether a path can
 * be drawn from its kind and declared count, not from the points it stores.
 */
#include "core/shapes/VertexArray.h"
#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

namespace {

TEST(VertexArray, PointsKeepTheirOrder) {
    eng::AutoreleasePool::Scope pool;
    VertexArray* list = VertexArray::create();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->vertices.empty());
    list->addVertex({1, 2});
    list->addVertex({3, 4});
    EXPECT_EQ(list->getVertex(0), eng::Vec2(1, 2));
    EXPECT_EQ(list->getVertex(1), eng::Vec2(3, 4));
    // Reads past either end give the zero point, which looks the same as a stored (0, 0), so
    // callers that care must check the size first.
    EXPECT_EQ(list->getVertex(2), eng::Vec2(0, 0));
    EXPECT_EQ(list->getVertex(-1), eng::Vec2(0, 0));
    list->declaredCount = 9;
    list->kind = 2;
    ASSERT_TRUE(list->init());
    EXPECT_EQ(list->declaredCount, 0);
    EXPECT_EQ(list->kind, 0);
    EXPECT_EQ(list->vertices.size(), 2u) << "init leaves the points";
}

TEST(VertexArray, CanDrawPathByKindAndDeclaredCount) {
    eng::AutoreleasePool::Scope pool;
    struct Case {
        int kind, declared;
        bool canDraw;
    };
    // Kinds 1 and 2 need a declared count of at least 2; the other kinds tried, -1 included, need
    // 3.
    const Case cases[] = {{0, 0, false},  {1, 2, true},  {1, 1, false}, {2, 2, true},
                          {2, -5, false}, {0, 2, false}, {0, 3, true},  {3, 2, false},
                          {3, 3, true},   {-1, 3, true}, {-1, 2, false}};
    for (const auto& c : cases) {
        VertexArray* list = VertexArray::create();
        for (int i = 0; i < 5; ++i) list->addVertex({float(i), 0});  // stored points play no part
        list->kind = c.kind;
        list->declaredCount = c.declared;
        EXPECT_EQ(list->canDrawPath(), c.canDraw) << c.kind << "/" << c.declared;
    }
}

}  // namespace
