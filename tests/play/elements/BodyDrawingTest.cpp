// How level bodies are drawn: flat ones once into a cached node, textured ones through their
// picture, clipped to their pieces, with their hit count. PNGs go to the test output.
#include "play/elements/CuttableComposedShape.h"
#include "play/elements/CuttablePolygon.h"
#include "play/elements/TexturedCuttableComposedShape.h"

#include "core/drawing/UCGDrawing.h"
#include "core/physics/Box2DCircle.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/draw2d/VectorNode.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using eng::Color4B;
using eng::Vec2;

const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
const Color4B kBlack{0, 0, 0, 255};

CuttablePolygon* boxPiece(float left, float bottom, float right, float top) {
    CuttablePolygon* piece = CuttablePolygon::create();
    piece->setAsBoxOfSizeAtCenter(eng::Size(right - left, top - bottom),
                                  Vec2(0.5f * (left + right), 0.5f * (bottom + top)));
    return piece;
}

class BodyDrawing : public eng::testkit::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        layer = eng::Node::create();
        scene()->addChild(layer);
    }

    // An L of two pieces (the bottom half and the top-left quadrant of an 80 × 80 square at the
    // body's origin) with the quadrant picture of that square, at (160, 120) turned by `angle`.
    ForwardRefPtr<TexturedCuttableComposedShape> pictureBody(bool clipped, float angle) {
        ForwardRefPtr<TexturedCuttableComposedShape> body = TexturedCuttableComposedShape::create();
        body->addShape(boxPiece(-40, -40, 40, 0));
        body->addShape(boxPiece(-40, 0, 0, 40));
        body->position = Vec2(160, 120);
        body->rotation = angle;
        body->openGLView = layer;
        body->clipsTextureToPieces = clipped;
        const eng::Rect box = body->containingBox();
        body->texture = OpenGLPolygonTexture::create();
        body->texture->parent = layer;
        body->texture->createPolygonAndTextureWithSize(
            box.size, Vec2(box.midX(), box.midY()), true, [&](ForwardRefPtr<Utils::UCGContext> context) {
                Utils::UCGContextDrawImage(context.get(), eng::Rect(0, 0, 80, 80),
                                           eng::Sprite::create("quads.png"));
            });
        return body;
    }

    // The colours at the middles of the square's four quadrants, as the screen shows them:
    // top-left, top-right, bottom-left, bottom-right.
    std::vector<Color4B> quadrants() {
        return {pixel(140, 140), pixel(180, 140), pixel(140, 100), pixel(180, 100)};
    }

    eng::Node* layer = nullptr;
};

TEST_F(BodyDrawing, AFlatBodyIsDrawnOnceIntoItsNodeAndAfterwardsOnlyMoved) {
    ForwardRefPtr<CuttableComposedShape> body = CuttableComposedShape::create();
    body->addShape(boxPiece(-40, -10, 0, 10));
    body->addShape(boxPiece(0, -20, 20, 20));
    Box2DCircle* ball = Box2DCircle::create();
    ball->radius = 15.0f;
    ball->center = Vec2(50, 0);
    body->addShape(ball);
    body->color = Utils::ColorManagerColor{1, 0, 0, 1};
    body->position = Vec2(100, 120);
    body->openGLView = layer;
    body->draw();
    step();
    dumpFrame("body_flat");
    ASSERT_TRUE(body->context);
    EXPECT_EQ(body->context->parent(), layer);
    eng::VectorNode* node = body->flatDrawNode.get();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->parent(), body->context.get());
    EXPECT_TRUE(pixelNear(80, 120, kRed)) << "the first piece";
    EXPECT_TRUE(pixelNear(110, 135, kRed)) << "the second piece";
    EXPECT_TRUE(pixelNear(165, 120, kRed)) << "the circle's outline, at its radius";
    EXPECT_TRUE(pixelNear(150, 135, kRed)) << "the outline's top";
    EXPECT_TRUE(pixelNear(150, 120, kBlack)) << "inside the outline";
    EXPECT_TRUE(pixelNear(130, 120, kBlack)) << "between the pieces and the circle";
    const size_t triangles = node->triangleCount();
    EXPECT_GE(triangles, 4u + 32u) << "two fans of two triangles and 32 strokes";

    // Turned a quarter counter-clockwise and moved: the same node, not drawn again.
    body->position = Vec2(200, 120);
    body->rotation = static_cast<float>(M_PI / 2);
    body->draw();
    step();
    dumpFrame("body_flat_turned");
    EXPECT_EQ(body->flatDrawNode.get(), node);
    EXPECT_EQ(node->triangleCount(), triangles);
    EXPECT_TRUE(pixelNear(200, 100, kRed)) << "the first piece, now below the body's origin";
    EXPECT_TRUE(pixelNear(80, 120, kBlack)) << "nothing left where it was";
    EXPECT_TRUE(pixelNear(200, 185, kRed)) << "the circle's outline, now above";

    // A changed body builds its drawing again; the old one leaves the scene.
    body->markShapeAsChanged(nullptr);
    body->draw();
    ASSERT_TRUE(body->flatDrawNode);
    EXPECT_NE(body->flatDrawNode.get(), node);
    EXPECT_EQ(body->context->children().size(), 1u);
}

TEST_F(BodyDrawing, AClippedPictureShowsOnlyUnderItsPiecesAndTurnsWithThem) {
    ASSERT_TRUE(eng::testkit::writeQuadrantsPng(tempPath("quads.png"), 80, 80, kRed, kGreen, kBlue, kWhite));
    for (float angle : {0.0f, static_cast<float>(M_PI / 2)}) {
        SCOPED_TRACE(angle);
        ForwardRefPtr<TexturedCuttableComposedShape> whole = pictureBody(false, angle);
        whole->draw();
        step();
        dumpFrame(angle == 0.0f ? "body_picture_whole" : "body_picture_whole_turned");
        const std::vector<Color4B> full = quadrants();
        for (const Color4B& c : full) EXPECT_NE(c, kBlack) << "the whole picture shows, whatever its pieces";
        EXPECT_NE(full[0], full[1]);
        EXPECT_NE(full[0], full[2]);
        EXPECT_NE(full[1], full[3]);
        whole.reset();
        step();

        ForwardRefPtr<TexturedCuttableComposedShape> clipped = pictureBody(true, angle);
        clipped->draw();
        EXPECT_TRUE(clipped->pieceTrianglesBuilt);
        EXPECT_TRUE(clipped->hasTextureFrame);
        EXPECT_EQ(clipped->textureFrame, eng::Rect(-40, -40, 80, 80));
        step();
        dumpFrame(angle == 0.0f ? "body_picture_clipped" : "body_picture_clipped_turned");
        const std::vector<Color4B> shown = quadrants();
        // The piece missing from the L is the square's top-right quadrant, which a quarter turn
        // counter-clockwise brings to the top left.
        const size_t missing = angle == 0.0f ? 1 : 0;
        for (size_t q = 0; q < 4; ++q) {
            EXPECT_TRUE(eng::testkit::colorNear(shown[q], q == missing ? kBlack : full[q]))
                << "quadrant " << q;
        }
        clipped->draw();  // built once: a later draw only places the picture
        EXPECT_TRUE(clipped->pieceTrianglesBuilt);
    }
}

TEST_F(BodyDrawing, TheHitCountReadsTheNumberFromTheFirstDrawOn) {
    ASSERT_TRUE(eng::testkit::writeQuadrantsPng(tempPath("quads.png"), 80, 80, kRed, kGreen, kBlue, kWhite));
    ForwardRefPtr<TexturedCuttableComposedShape> body = pictureBody(false, 0.0f);
    body->showsHitCount = true;
    body->remainingHits = 3;
    EXPECT_EQ(body->hitCountLabel, nullptr);
    body->draw();
    ASSERT_NE(body->hitCountLabel, nullptr);
    EXPECT_EQ(body->hitCountLabel->string(), "3");
    EXPECT_EQ(body->shownHitCount, 3);
    EXPECT_EQ(body->hitCountLabel->fontSize(), 40.0f) << "half the smaller side of the 80 × 80 box";
    EXPECT_EQ(body->hitCountLabel->textColor(), kWhite);
    EXPECT_EQ(body->hitCountLabel->parent(), body->texture->container.get());
    EXPECT_EQ(body->hitCountLabel->position(), body->texture->polygon->position);
    EXPECT_EQ(body->hitCountLabel->anchorPoint(), Vec2(0.5f, 0.5f));
    body->remainingHits = 2;
    body->draw();
    EXPECT_EQ(body->hitCountLabel->string(), "2");
    step();
    dumpFrame("body_hit_count");

    // The label is made with "?": a count that already equals the last one written keeps it.
    ForwardRefPtr<TexturedCuttableComposedShape> unknown = pictureBody(false, 0.0f);
    unknown->showsHitCount = true;
    unknown->remainingHits = -1;
    unknown->draw();
    ASSERT_NE(unknown->hitCountLabel, nullptr);
    EXPECT_EQ(unknown->hitCountLabel->string(), "?");

    ForwardRefPtr<TexturedCuttableComposedShape> plain = pictureBody(false, 0.0f);
    plain->remainingHits = 3;
    plain->draw();
    EXPECT_EQ(plain->hitCountLabel, nullptr) << "no label without showsHitCount";
}

}  // namespace
