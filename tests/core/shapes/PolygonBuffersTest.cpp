/*
 * Checks the float arrays a polygon prepares for drawing: positions, texture coordinates and
 * outline, stored as two floats per vertex. A calculate call fills them from the current vertices,
 * and later vertex changes show only after another call. Texture coordinates come from the vertex
 * position relative to a box, divided by a texture size, with an optional shift that aligns the
 * pattern. Offsets act on coordinates that have already been built.
 */
#include "core/shapes/Polygon.h"
#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Shapes::Polygon;

struct PolygonBuffers : testing::Test {
    eng::AutoreleasePool::Scope pool;
    // Takes the corner first and the size second, the reverse of the setter's argument order.
    Polygon* box(float x, float y, float w, float h) {
        Polygon* polygon = Polygon::create();
        polygon->setAsBoxOfSizeAtOrigin({w, h}, {x, y});
        return polygon;
    }
};

void expectFloats(const std::vector<float>& actual, const std::vector<float>& expected) {
    // A size mismatch returns from this helper before the loop can index past the shorter list;
    // the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "float " << i;
}

TEST_F(PolygonBuffers, TextureCoordinateFlavours) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*build)(Polygon*);
        std::vector<float> texture;
    };
    // Box (0, 0, 4, 3); vertices (0,0), (4,0), (4,3), (0,3).
    const Case cases[] = {
        {"stretched over the bounding box",
         [](Polygon* p) { p->calculateOpenGLVertices(); },
         {0, 0, 1, 0, 1, 1, 0, 1}},
        {"repeating, unaligned",
         [](Polygon* p) {
             // Position over texture size: 4 / 2 = 2 repeats across and 3 / 2 = 1.5 up.
             p->calculateOpenGLVerticesWithRepeatingTextureSizeFromTop({2, 2}, false);
         },
         {0, 0, 2, 0, 2, 1.5f, 0, 1.5f}},
        {"repeating from the top: every v lowered by 0.5",
         [](Polygon* p) {
             // The shift puts the top edge on a whole repeat: v = 1.5 becomes 1, and the cut-off
             // half tile falls at the bottom.
             p->calculateOpenGLVerticesWithRepeatingTextureSizeFromTop({2, 2}, true);
         },
         {0, -0.5f, 2, -0.5f, 2, 1, 0, 1}},
        {"repeating centred: offset (-0.5, -0.25)",
         [](Polygon* p) {
             // The box centre is at (1, 0.75) in repeats; moving it to the tile centre (0.5, 0.5)
             // gives the offset.
             p->calculateOpenGLVerticesWithRepeatingTextureSizeCentered({2, 2}, true);
         },
         {-0.5f, -0.25f, 1.5f, -0.25f, 1.5f, 1.25f, -0.5f, 1.25f}},
        {"explicit box and texture size",
         [](Polygon* p) {
             // Measured from the box origin: u = (0 + 4) / 8 = 0.5 and (4 + 4) / 8 = 1.
             p->calculateOpenGLVerticesWithContainingBox({-4, 0, 8, 6}, {8, 3});
         },
         {0.5f, 0, 1, 0, 1, 1, 0.5f, 1}},
        {"explicit box, its own size",
         [](Polygon* p) {
             p->calculateOpenGLVerticesWithContainingBox({0, -3, 8, 6});
         },
         {0, 0.5f, 0.5f, 0.5f, 0.5f, 1, 0, 1}},
        {"repeating from the top of a given box",
         [](Polygon* p) {
             // The alignment follows the given box, not the polygon: 5 / 4 = 1.25 repeats, so v
             // drops by 0.25 and the polygon's top lands at 0.75 - 0.25 = 0.5.
             p->calculateOpenGLVerticesWithRepeatingTextureSizeFromTop({2, 4}, {0, 0, 4, 5}, true);
         },
         {0, -0.25f, 2, -0.25f, 2, 0.5f, 0, 0.5f}},
        {"repeating centred in a given box",
         [](Polygon* p) {
             p->calculateOpenGLVerticesWithRepeatingTextureSizeCentered({4, 3}, {0, 0, 8, 3}, true);
         },
         {-0.5f, 0, 0.5f, 0, 0.5f, 1, -0.5f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Polygon* polygon = box(0, 0, 4, 3);
        c.build(polygon);
        expectFloats(polygon->openGLVertices, {0, 0, 4, 0, 4, 3, 0, 3});
        expectFloats(polygon->openGLTextureVertices, c.texture);
    }
}

TEST_F(PolygonBuffers, CentredBoxCentreMapsToTheTextureCentre) {
    Polygon* polygon = Polygon::create();
    polygon->setAsBoxOfSizeAtOrigin({4, 3}, {0, 0});
    polygon->addVertex({2, 1.5f});  // the box centre, as an extra vertex
    polygon->calculateOpenGLVerticesWithRepeatingTextureSizeCentered({2, 2}, true);
    // Floats 8 and 9 are the u and v of the fifth vertex: 2 / 2 - 0.5 and 1.5 / 2 - 0.25.
    EXPECT_NEAR(polygon->openGLTextureVertices[8], 0.5f, 1e-6f);
    EXPECT_NEAR(polygon->openGLTextureVertices[9], 0.5f, 1e-6f);
}

TEST_F(PolygonBuffers, StorageIsReusedUntilTheVertexCountChanges) {
    Polygon* polygon = box(0, 0, 1, 1);
    polygon->calculateOpenGLVertices();
    const float* positions = polygon->openGLVertices.data();
    const float* texture = polygon->openGLTextureVertices.data();
    // Replacing a vertex keeps the count at four, so the rebuild writes new values into the same
    // storage and the pointers taken above stay valid.
    polygon->replaceVertexAtIndex(2, {2, 2});
    polygon->calculateOpenGLVertices();
    EXPECT_EQ(polygon->openGLVertices.data(), positions);
    EXPECT_EQ(polygon->openGLTextureVertices.data(), texture);
    EXPECT_EQ(polygon->openGLVertices[4], 2.0f);

    polygon->addVertex({0, 3});
    polygon->calculateOpenGLVertices();
    EXPECT_EQ(polygon->openGLVertices.size(), 10u);
    EXPECT_EQ(polygon->openGLTextureVertices.size(), 10u);
    // This field counts floats, not vertices: five vertices give 10.
    EXPECT_EQ(polygon->previousOpenGLVertexCount, 10);

    polygon->vertices.clear();
    polygon->calculateOpenGLVertices();
    EXPECT_TRUE(polygon->openGLVertices.empty());
    EXPECT_TRUE(polygon->openGLTextureVertices.empty());
}

TEST_F(PolygonBuffers, OutlineHasTwoFloatsPerVertexWithoutClosingPoint) {
    Polygon* triangle = Polygon::create();
    triangle->addVertex({0, 0});
    triangle->addVertex({3, 0});
    triangle->addVertex({0, 2});
    triangle->calculateOpenGLLineVertices();
    // The first point is not repeated at the end, so whatever draws the outline has to close the
    // loop itself.
    expectFloats(triangle->openGLLineVertices, {0, 0, 3, 0, 0, 2});
    triangle->addVertex({-1, 1});
    triangle->calculateOpenGLLineVertices();
    EXPECT_EQ(triangle->openGLLineVertices.size(), 8u);
}

TEST_F(PolygonBuffers, OffsetsNeverWritePastAStaleBuffer) {
    Polygon* polygon = box(0, 0, 2, 2);
    polygon->addOffsetToOpenGLTextureVertices({1, 1});  // nothing built yet
    EXPECT_TRUE(polygon->openGLTextureVertices.empty());
    polygon->calculateOpenGLVertices();
    // Five vertices now face eight texture floats; the offset must go by the array's own length,
    // and the fifth vertex gets nothing until a rebuild.
    polygon->addVertex({1, 3});
    polygon->addOffsetYToOpenGLTextureVertices(0.5f);
    expectFloats(polygon->openGLTextureVertices, {0, 0.5f, 1, 0.5f, 1, 1.5f, 0, 1.5f});
}

}  // namespace
