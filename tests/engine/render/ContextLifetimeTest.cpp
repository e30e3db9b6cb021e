// Textures and render targets kept past the end of their GL context (held by a long-lived record
// while the view is replaced) must not delete what the next context made under the same numbers.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/testkit/EngineFixture.h"

namespace {

using eng::Color4B;

eng::Texture* solid(const Color4B& c) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    eng::Texture* t = eng::Texture::createWithData(rgba.data(), 4, 4, false);
    if (t) t->retain();
    return t;
}

TEST(ContextLifetime, ObjectsOfAnEndedContextLeaveTheNextContextsNamesAlone) {
    const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    // A red texture and a target made in the first context; green and a blue clear in the second.
    eng::Texture* old = nullptr;
    eng::RenderTarget* oldTarget = nullptr;
    {
        eng::testkit::HeadlessSession first(64, 64);
        ASSERT_TRUE(first.ok());
        old = solid(red);
        oldTarget = eng::RenderTarget::create(8, 8);
        ASSERT_NE(old, nullptr);
        ASSERT_NE(oldTarget, nullptr);
        oldTarget->retain();
    }
    eng::testkit::HeadlessSession second(64, 64);
    ASSERT_TRUE(second.ok());
    eng::Texture* now = solid(green);
    ASSERT_NE(now, nullptr);
    eng::RenderTarget* nowTarget = eng::RenderTarget::create(8, 8);
    ASSERT_NE(nowTarget, nullptr);
    nowTarget->retain();
    // The long-lived holder lets go while the second context runs.
    old->release();
    oldTarget->release();

    EXPECT_TRUE(glIsTexture(now->glName()));
    nowTarget->beginWithClear(0, 0, 1, 1);
    nowTarget->end();
    eng::Sprite* picture = eng::Sprite::createWithTexture(now);
    eng::Sprite* drawn = eng::Sprite::createWithTexture(nowTarget->texture());
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(drawn, nullptr);
    for (eng::Sprite* s : {picture, drawn}) {
        s->setAnchorPoint({0, 0});
        s->setScale(4);
        second.scene()->addChild(s);
    }
    picture->setPosition(0, 0);
    drawn->setPosition(32, 0);
    second.step();
    const Color4B a = eng::testkit::readPixel(8, 8), b = eng::testkit::readPixel(40, 8);
    EXPECT_EQ(int(a.r), int(green.r));
    EXPECT_EQ(int(a.g), int(green.g));
    EXPECT_EQ(int(b.b), int(blue.b));
    EXPECT_EQ(int(b.r), 0);
    now->release();
    nowTarget->release();
}

}  // namespace
