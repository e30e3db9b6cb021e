/*
 * Checks pictures that a callback paints once into a texture and that a sprite inside a holder
 * node then shows. Creation paints the texture and sets up the polygon, whose turn, mirroring and
 * offset shape the sprite; draw() hangs the holder under the parent layer, and stopDrawing() takes
 * it away again. The fixture supplies that layer, and tests count its children to see whether
 * holders are reused or left behind. Pixel probes confirm the placement after step() has rendered
 * a frame.
 */
#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGDrawing.h"
#include "core/graphics/OpenGLPolygonTexture.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

const float kPi = 3.14159265358979f;
const eng::Color4B kRed{255, 0, 0, 255};
const eng::Color4B kBlue{0, 0, 255, 255};
const eng::Color4B kGreen{0, 255, 0, 255};
const eng::Color4B kWhite{255, 255, 255, 255};
const eng::Color4B kBlack{0, 0, 0, 255};

// 40 × 20 in four colours, as drawn (y up): red bottom-left, blue bottom-right, green top-left,
// white top-right.
void drawQuadrants(ForwardRefPtr<Utils::UCGContext> context) {
    const struct {
        eng::Rect rect;
        eng::Color4B colour;
    } parts[] = {{{0, 0, 20, 10}, kRed},
                 {{20, 0, 20, 10}, kBlue},
                 {{0, 10, 20, 10}, kGreen},
                 {{20, 10, 20, 10}, kWhite}};
    for (const auto& p : parts) {
        // The fill colour is state of the context and applies to the fills that follow, so it is
        // set before each rectangle.
        Utils::UCGContextSetFillColorWithColor(context.get(), eng::Color4F::fromBytes(p.colour));
        Utils::UCGContextFillRect(context.get(), p.rect);
    }
}

class PolygonTextureTest : public eng::testkit::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        layer = eng::Node::create();
        scene()->addChild(layer);
    }

    // Held by the test as owners hold theirs.
    ForwardRefPtr<OpenGLPolygonTexture> makeQuadrants() {
        ForwardRefPtr<OpenGLPolygonTexture> texture = OpenGLPolygonTexture::create();
        // The parent has to be known before draw(), which attaches the holder to it.
        texture->parent = layer;
        texture->createPolygonAndTextureWithSize({40, 20}, true, drawQuadrants);
        return texture;
    }

    // A plain pointer for comparing and counting; the scene holds the node as its child.
    eng::Node* layer = nullptr;
};

// Where the four quadrant centres land, for a picture placed at (100, 100).
TEST_F(PolygonTextureTest, PlacedAndTurnedByItsPolygonAndHolder) {
    // The picture is centred on its position, so at (100,100) it covers x 80 to 120 and y 90 to
    // 110, and upright quadrant centres lie 10 across and 5 up or down. Red starts at (-10,-5): a
    // counter-clockwise quarter turn takes it to (5,-10), so (105,90), and a clockwise one to
    // (-5,10), so (95,110).
    const struct {
        const char* name;
        float angle;            // holder, radians
        float polygonRotation;  // radians
        float scaleX;
        eng::Vec2 offset;
        eng::Vec2 red, blue, green, white;
    } cases[] = {
        {"upright", 0, 0, 1, {0, 0}, {90, 95}, {110, 95}, {90, 105}, {110, 105}},
        {"mirrored", 0, 0, -1, {0, 0}, {110, 95}, {90, 95}, {110, 105}, {90, 105}},
        // The polygon turns counter-clockwise.
        {"polygon_quarter_turn", 0, kPi / 2, 1, {0, 0}, {105, 90}, {105, 110}, {95, 90}, {95, 110}},
        // The holder takes the angle as an engine rotation (clockwise).
        {"holder_quarter_turn", kPi / 2, 0, 1, {0, 0}, {95, 110}, {95, 90}, {105, 110}, {105, 90}},
        {"offset", 0, 0, 1, {30, 0}, {120, 95}, {140, 95}, {120, 105}, {140, 105}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ForwardRefPtr<OpenGLPolygonTexture> texture = makeQuadrants();
        // The sprite does not exist until draw(), so turn, mirroring and offset are set on the
        // polygon first and reach the sprite from there.
        texture->polygon->rotation = c.polygonRotation;
        texture->polygon->scaleX = c.scaleX;
        texture->polygon->position = c.offset;
        texture->setPosition({100, 100}, c.angle);
        texture->draw();
        step();
        dumpFrame(std::string("polygon_texture_") + c.name);
        const struct {
            eng::Vec2 at;
            eng::Color4B colour;
        } probes[] = {{c.red, kRed}, {c.blue, kBlue}, {c.green, kGreen}, {c.white, kWhite}};
        for (const auto& p : probes) {
            EXPECT_TRUE(pixelNear(static_cast<int>(p.at.x), static_cast<int>(p.at.y), p.colour))
                << "at " << p.at.x << ", " << p.at.y;
        }
        EXPECT_EQ(texture->sprite->scaleX(), c.scaleX);
        // The sprite is flipped vertically in every case, yet red, drawn at the bottom, also
        // appears at the bottom: the flip makes up for the row order of the rendered texture.
        EXPECT_EQ(texture->sprite->scaleY(), -1.0f);
        texture->stopDrawing();
    }
}

TEST_F(PolygonTextureTest, SizesTruncateToWholePoints) {
    const struct {
        eng::Size size;
        int width, height;
    } cases[] = {{{100.9f, 50.2f}, 100, 50}, {{64.7f, 32.2f}, 64, 32}, {{1, 1}, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << " x " << c.size.height);
        OpenGLPolygonTexture* texture = OpenGLPolygonTexture::create();
        eng::Size drawnSize;
        int calls = 0;
        texture->createPolygonAndTextureWithSize(c.size, false,
                                                 [&](ForwardRefPtr<Utils::UCGContext> context) {
                                                     // The callback runs during creation, exactly once,
                                                     // so capturing local variables by reference works
                                                     // here.
                                                     ++calls;
                                                     drawnSize = context->contentSize();
                                                 });
        EXPECT_EQ(calls, 1);
        // The context reports the truncated size, so the callback sees 100 × 50 for a request of
        // 100.9 × 50.2.
        EXPECT_EQ(drawnSize, eng::Size(c.width, c.height));
        EXPECT_EQ(texture->size, c.size);
        EXPECT_EQ(texture->textureImage->width, c.width);
        EXPECT_EQ(texture->textureImage->height, c.height);
        EXPECT_EQ(texture->textureImage->renderTarget->pixelsWide(), c.width);
        EXPECT_EQ(texture->textureImage->renderTarget->pixelsHigh(), c.height);
        // The polygon keeps the exact size; only the texture is whole.
        EXPECT_FLOAT_EQ(texture->polygon->containingBox().size.width, c.size.width);
        // Painting is finished by the time creation returns.
        EXPECT_FALSE(texture->textureImage->drawing);
    }
}

TEST_F(PolygonTextureTest, OneHolderAndSpriteAcrossDrawsAndStops) {
    ForwardRefPtr<OpenGLPolygonTexture> texture = makeQuadrants();
    texture->zOrder = -1;
    EXPECT_FALSE(texture->isVisible());
    texture->setVisible(false);  // no holder yet: nothing to hide
    texture->setPosition({50, 60}, 0);
    texture->draw();
    // Kept as plain pointers to tell later whether the same nodes are reused or new ones were
    // made.
    eng::Node* holder = texture->container.get();
    eng::Sprite* sprite = texture->sprite.get();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(texture->isVisible());
    EXPECT_EQ(holder->parent(), layer);
    EXPECT_EQ(holder->localZOrder(), -1);
    EXPECT_EQ(sprite->parent(), holder);
    // The picture's colours count as already multiplied by alpha; ordinary alpha blending would
    // apply it a second time and darken translucent parts.
    EXPECT_EQ(sprite->blendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);

    texture->setPosition({70, 80}, 1.0f);
    // A second draw() updates the existing nodes, so the layer still has one child.
    texture->draw();
    EXPECT_EQ(texture->container.get(), holder);
    EXPECT_EQ(texture->sprite.get(), sprite);
    EXPECT_EQ(layer->childrenCount(), 1u);
    EXPECT_EQ(holder->position(), eng::Vec2(70, 80));
    // The angle is given in radians but the node stores degrees: 1 radian is 57.29578 degrees.
    EXPECT_FLOAT_EQ(holder->rotation(), 57.29578f);

    texture->setVisible(false);
    EXPECT_FALSE(texture->isVisible());

    texture->stopDrawing();
    EXPECT_FALSE(texture->container);
    EXPECT_FALSE(texture->isVisible());
    EXPECT_EQ(layer->childrenCount(), 0u);
    // Stopping gives up the holder but keeps the sprite, ready for the next draw().
    EXPECT_EQ(texture->sprite.get(), sprite);
    texture->stopDrawing();  // twice is harmless

    texture->draw();
    ASSERT_TRUE(texture->container);
    EXPECT_EQ(layer->childrenCount(), 1u);
    EXPECT_EQ(texture->sprite.get(), sprite);
    EXPECT_EQ(sprite->parent(), texture->container.get());
    // Hiding does not outlast stopDrawing(): the picture was hidden before it, and the new holder
    // is visible.
    EXPECT_TRUE(texture->isVisible());
}

TEST_F(PolygonTextureTest, DestructionLeavesTheScene) {
    ForwardRefPtr<OpenGLPolygonTexture> texture = makeQuadrants();
    texture->draw();
    step();
    ASSERT_EQ(layer->childrenCount(), 1u);
    // The scene keeps no reference to the picture object itself, so this destroys it, and its
    // holder must leave the layer with it.
    texture.reset();  // the last reference
    EXPECT_EQ(layer->childrenCount(), 0u);
}

TEST_F(PolygonTextureTest, CopySharesThePictureButNotTheTurn) {
    ForwardRefPtr<OpenGLPolygonTexture> source = makeQuadrants();
    source->zOrder = 3;
    source->offset = {7, 8};
    source->polygon->rotation = 1.0f;
    source->polygon->position = {0, 0};
    source->polygon->scaleX = -1;
    source->polygon->color = {0.1f, 0.2f, 0.3f, 0.4f};
    source->setPosition({60, 50}, 0);
    source->draw();

    // The copy shares the painted texture but gets a polygon of its own. Mirroring, colour, depth,
    // parent, position and size carry over, while the polygon's turn and the offset start again at
    // zero.
    ForwardRefPtr<OpenGLPolygonTexture> twin = source->copy();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->textureImage.get(), source->textureImage.get());
    EXPECT_NE(twin->polygon.get(), source->polygon.get());
    EXPECT_EQ(twin->polygon->rotation, 0.0f);
    EXPECT_EQ(twin->polygon->scaleX, -1.0f);
    EXPECT_EQ(twin->polygon->color.blue, 0.3f);
    EXPECT_EQ(twin->offset, eng::Vec2(0, 0));
    EXPECT_EQ(twin->zOrder, 3);
    EXPECT_EQ(twin->parent, layer);
    EXPECT_EQ(twin->position, eng::Vec2(60, 50));
    EXPECT_EQ(twin->size, eng::Size(40, 20));
    // Nodes are not copied, so a copy stays off screen until its own draw().
    EXPECT_FALSE(twin->container);
    EXPECT_FALSE(twin->sprite);

    source->stopDrawing();
    twin->setPosition({200, 100}, 0);
    twin->draw();
    ASSERT_TRUE(twin->sprite);
    EXPECT_NE(twin->sprite.get(), source->sprite.get());
    step();
    dumpFrame("polygon_texture_copy");
    // Mirrored, unturned.
    EXPECT_TRUE(pixelNear(210, 95, kRed));
    EXPECT_TRUE(pixelNear(190, 105, kWhite));
}

TEST_F(PolygonTextureTest, EmptyDrawFunctionGivesATransparentPicture) {
    // The white background makes an uncleared or opaque texture visible: only a fully transparent
    // picture leaves the probe white.
    layer->addChild(eng::ColorLayer::create(kWhite, 320, 240));
    ForwardRefPtr<OpenGLPolygonTexture> texture = OpenGLPolygonTexture::create();
    texture->parent = layer;
    // Creation accepts a missing callback and still makes a texture, so draw() has something to
    // build its sprite from.
    texture->createPolygonAndTextureWithSize({40, 40}, false, nullptr);
    texture->setPosition({100, 100}, 0);
    texture->draw();
    ASSERT_TRUE(texture->sprite);
    step();
    EXPECT_TRUE(pixelNear(100, 100, kWhite));
}

TEST_F(PolygonTextureTest, SizeUnderOnePointDrawsNothing) {
    // Each size has one side that truncates to less than one whole point: 0, 0.9 and -3. A side of
    // exactly 1 is still accepted, as the truncation test shows.
    const eng::Size sizes[] = {{0, 20}, {40, 0.9f}, {-3, 5}};
    for (const eng::Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        // Clears earlier messages so that the count below covers this size alone.
        logs().clear();
        ForwardRefPtr<OpenGLPolygonTexture> texture = OpenGLPolygonTexture::create();
        texture->parent = layer;
        bool called = false;
        texture->createPolygonAndTextureWithSize(s, true,
                                                 [&](ForwardRefPtr<Utils::UCGContext>) { called = true; });
        EXPECT_FALSE(called);
        EXPECT_EQ(logs().lines().size(), 1u);
        // The polygon exists even without a texture, so code that sets its turn or offset needs no
        // special case.
        ASSERT_TRUE(texture->polygon);
        texture->setPosition({100, 100}, 0);
        texture->draw();
        // Drawing twice shows that repeated calls cope with the missing texture: the holder is
        // made, but no sprite ever is.
        texture->draw();
        EXPECT_FALSE(texture->sprite);
        EXPECT_TRUE(texture->container);
        // Copies of it draw nothing either.
        ForwardRefPtr<OpenGLPolygonTexture> twin = texture->copy();
        twin->draw();
        EXPECT_FALSE(twin->sprite);
        step();
        EXPECT_TRUE(pixelNear(100, 100, kBlack));
        texture->stopDrawing();
        twin->stopDrawing();
    }
}

}  // namespace
