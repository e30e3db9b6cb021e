#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGDrawing.h"
#include "core/graphics/ComposedTexture.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

namespace {

const eng::Color4B kRed{255, 0, 0, 255};
const eng::Color4B kBlue{0, 0, 255, 255};
const eng::Color4B kGreen{0, 255, 0, 255};
const eng::Color4B kBlack{0, 0, 0, 255};
const eng::Color4B kWhite{255, 255, 255, 255};

class TextureImageTest : public eng::testkit::EngineFixture {
  protected:
    OpenGL2TextureImage* makeImage(int width, int height) {
        OpenGL2TextureImage* image = OpenGL2TextureImage::create();
        image->width = width;
        image->height = height;
        return image;
    }

    // Shows `texture` with its bottom-left corner at `origin`; `upright` mirrors it vertically
    // as owners do, so that the drawing shows as drawn.
    eng::Sprite* show(eng::Texture* texture, eng::Vec2 origin, bool upright = true) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
        const eng::Size size = sprite->contentSize();
        sprite->setPosition({origin.x + size.width / 2, origin.y + size.height / 2});
        if (upright) sprite->setScaleY(-1);
        scene()->addChild(sprite);
        return sprite;
    }

    static void fill(Utils::UCGContext* context, const eng::Rect& rect, const eng::Color4B& c) {
        Utils::UCGContextSetFillColorWithColor(context, eng::Color4F::fromBytes(c));
        Utils::UCGContextFillRect(context, rect);
    }
};

TEST_F(TextureImageTest, RendersOnceFromOneContextAndTarget) {
    OpenGL2TextureImage* image = makeImage(40, 20);
    EXPECT_FALSE(image->drawing);
    auto context = image->getContextToDrawTexture();
    ASSERT_TRUE(context);
    EXPECT_TRUE(image->drawing);
    eng::RenderTarget* target = image->renderTarget.get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(context->parent(), target);

    // A second request answers the same context on the same target.
    auto again = image->getContextToDrawTexture();
    EXPECT_EQ(again.get(), context.get());
    EXPECT_EQ(image->renderTarget.get(), target);
    EXPECT_EQ(context->contentSize(), eng::Size(40, 20));
    EXPECT_EQ(context->height, 20.0f);

    fill(context.get(), {0, 0, 40, 20}, kRed);
    image->createTexture();
    EXPECT_FALSE(image->drawing);

    // Drawing added after the render, and a second render, never reach the texture.
    fill(context.get(), {0, 0, 40, 20}, kBlue);
    image->createTexture();
    image->createRepeatingTexture();
    image->getBitmapFromRenderTexture();
    EXPECT_EQ(image->getContextToDrawTexture().get(), context.get());
    EXPECT_FALSE(image->drawing);

    show(target->texture(), {10, 10});
    step();
    EXPECT_TRUE(pixelNear(15, 15, kRed));
    EXPECT_TRUE(pixelNear(45, 25, kRed));
    EXPECT_TRUE(pixelNear(55, 15, kBlack));
    dumpFrame("texture_image_render_once");
}

TEST_F(TextureImageTest, RenderBeforeAnyContextDoesNothing) {
    OpenGL2TextureImage* image = makeImage(10, 10);
    image->createTexture();
    EXPECT_FALSE(image->drawing);
    EXPECT_FALSE(image->renderTarget);
    EXPECT_FALSE(image->context);
    // The image can still be drawn afterwards.
    auto context = image->getContextToDrawTexture();
    ASSERT_TRUE(context);
    fill(context.get(), {0, 0, 10, 10}, kGreen);
    image->createTexture();
    show(image->renderTarget->texture(), {0, 0});
    step();
    EXPECT_TRUE(pixelNear(5, 5, kGreen));
}

// The texture holds the drawing bottom row first: shown as it is, the drawing is upside down;
// mirrored vertically, it is upright.
TEST_F(TextureImageTest, TextureHoldsTheDrawingBottomFirst) {
    OpenGL2TextureImage* image = makeImage(20, 40);
    auto context = image->getContextToDrawTexture();
    fill(context.get(), {0, 0, 20, 10}, kRed);  // bottom quarter (y up)
    fill(context.get(), {0, 30, 20, 10}, kBlue);
    image->createTexture();

    show(image->renderTarget->texture(), {0, 0}, true);
    show(image->renderTarget->texture(), {100, 0}, false);
    step();
    dumpFrame("texture_image_orientation");
    EXPECT_TRUE(pixelNear(10, 5, kRed));
    EXPECT_TRUE(pixelNear(10, 35, kBlue));
    EXPECT_TRUE(pixelNear(10, 20, kBlack));
    EXPECT_TRUE(pixelNear(110, 5, kBlue));
    EXPECT_TRUE(pixelNear(110, 35, kRed));
}

TEST_F(TextureImageTest, ImagesAndClipsAndNestedContextsReachTheTexture) {
    const std::string picture = tempPath("quad.png");
    ASSERT_TRUE(eng::testkit::writeSolidPng(picture, 8, 8, kGreen));

    OpenGL2TextureImage* image = makeImage(60, 30);
    auto context = image->getContextToDrawTexture();
    fill(context.get(), {0, 0, 60, 30}, kBlue);
    // A picture in the top-left corner (rect measured from the top).
    Utils::UCGContextDrawImage(context.get(), {0, 0, 8, 8}, eng::Sprite::create(picture));
    // A clip to the right half of the texture, then a red fill over everything.
    Utils::UCGContextBeginPath(context.get());
    Utils::UCGContextAddRect(context.get(), {30, 0, 30, 30});
    Utils::UCGContextClip(context.get());
    fill(context.get(), {0, 0, 60, 30}, kRed);
    image->createTexture();

    show(image->renderTarget->texture(), {0, 0});
    step();
    dumpFrame("texture_image_children");
    EXPECT_TRUE(pixelNear(4, 26, kGreen));
    EXPECT_TRUE(pixelNear(15, 5, kBlue));
    EXPECT_TRUE(pixelNear(45, 15, kRed));
}

TEST_F(TextureImageTest, ClearContextStartsAFreshTransparentTexture) {
    OpenGL2TextureImage* image = makeImage(20, 20);
    auto first = image->getContextToDrawTexture();
    fill(first.get(), {0, 0, 20, 20}, kRed);
    image->createTexture();
    eng::RenderTarget* firstTarget = image->renderTarget.get();

    image->clearContext();
    EXPECT_FALSE(image->context);
    // The node stays under its target.
    EXPECT_EQ(first->parent(), firstTarget);

    auto second = image->getContextToDrawTexture();
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), first.get());
    EXPECT_NE(image->renderTarget.get(), firstTarget);
    EXPECT_TRUE(image->drawing);
    image->createTexture();

    auto* white = eng::ColorLayer::create(kWhite, 100, 100);
    scene()->addChild(white);
    show(image->renderTarget->texture(), {0, 0});
    step();
    // Nothing was drawn into the new texture: the white behind it shows through.
    EXPECT_TRUE(pixelNear(10, 10, kWhite));
}

// Two images drawn side by side, rendered in the opposite order, each get only their own drawing;
// and an image that is never rendered leaves the screen's frames alone.
TEST_F(TextureImageTest, InterleavedImagesKeepTheirOwnDrawing) {
    OpenGL2TextureImage* a = makeImage(10, 10);
    OpenGL2TextureImage* b = makeImage(10, 10);
    OpenGL2TextureImage* abandoned = makeImage(10, 10);
    auto ca = a->getContextToDrawTexture();
    auto cb = b->getContextToDrawTexture();
    auto cc = abandoned->getContextToDrawTexture();
    fill(ca.get(), {0, 0, 10, 10}, kRed);
    fill(cb.get(), {0, 0, 10, 10}, kBlue);
    fill(cc.get(), {0, 0, 10, 10}, kGreen);
    b->createTexture();
    a->createTexture();

    scene()->addChild(eng::ColorLayer::create(kWhite, 5, 5));
    show(a->renderTarget->texture(), {20, 0});
    show(b->renderTarget->texture(), {40, 0});
    step();
    EXPECT_TRUE(pixelNear(2, 2, kWhite));
    EXPECT_TRUE(pixelNear(25, 5, kRed));
    EXPECT_TRUE(pixelNear(45, 5, kBlue));
}

// Sizes the engine cannot make are refused with one line; the image stays empty and harmless.
TEST_F(TextureImageTest, RefusesEmptySizes) {
    const struct { int width, height; } cases[] = {{0, 10}, {10, 0}, {-5, 10}, {10, -1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        logs().clear();
        OpenGL2TextureImage* image = makeImage(c.width, c.height);
        EXPECT_FALSE(image->getContextToDrawTexture());
        EXPECT_FALSE(image->renderTarget);
        EXPECT_FALSE(image->drawing);
        image->createTexture();
        EXPECT_EQ(logs().lines().size(), 1u);
        EXPECT_EQ(logs().count("OpenGL2TextureImage: refused texture"), 1u);
    }
}

class ComposedTextureTest : public TextureImageTest {};

TEST_F(ComposedTextureTest, DrawsOverItsClearColour) {
    ComposedTexture* composed = ComposedTexture::create();
    ASSERT_NE(composed, nullptr);
    Utils::UCGContext* context = composed->createContext(30.7f, 20.2f, eng::Color4F::fromBytes(kGreen));
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->parent(), composed->renderTarget);
    EXPECT_EQ(composed->renderTarget->pixelsWide(), 30);
    EXPECT_EQ(composed->renderTarget->pixelsHigh(), 20);
    EXPECT_EQ(context->contentSize(), eng::Size(30, 20));
    fill(context, {0, 0, 10, 20}, kRed);
    composed->finalise();

    eng::Texture* clamped = composed->getTexture2D();
    ASSERT_NE(clamped, nullptr);
    EXPECT_EQ(clamped->texParameters().wrapS, static_cast<uint32_t>(GL_CLAMP_TO_EDGE));
    eng::Texture* repeating = composed->getRepeatingTexture2D();
    // One texture: the last call's parameters stay.
    EXPECT_EQ(repeating, clamped);
    EXPECT_EQ(clamped->texParameters().wrapS, static_cast<uint32_t>(GL_REPEAT));
    EXPECT_EQ(clamped->texParameters().wrapT, static_cast<uint32_t>(GL_REPEAT));
    EXPECT_EQ(clamped->texParameters().minFilter, static_cast<uint32_t>(GL_LINEAR));

    show(clamped, {0, 0});
    step();
    EXPECT_TRUE(pixelNear(5, 10, kRed));
    EXPECT_TRUE(pixelNear(20, 10, kGreen));
}

TEST_F(ComposedTextureTest, RefusesEmptySizes) {
    ComposedTexture* composed = ComposedTexture::create();
    EXPECT_EQ(composed->createContext(0.9f, 10, eng::Color4F::fromBytes(kRed)), nullptr);
    EXPECT_EQ(logs().count("ComposedTexture: refused texture of 0 x 10"), 1u);
    EXPECT_EQ(logs().lines().size(), 1u);
    composed->finalise();
    EXPECT_EQ(composed->getTexture2D(), nullptr);
    EXPECT_EQ(composed->getRepeatingTexture2D(), nullptr);
}

}  // namespace
