// Pictures and render targets that outlive the view they were made under (a cache that lives as
// long as the process, while the view and its context are made anew) must not delete what the new
// context has since made under the same GL names.
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/core/ColorLayer.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "engine/testkit/EngineFixture.h"

#include <vector>

namespace {

using eng::Color4B;

constexpr int kPictures = 4;
constexpr int kSide = 16;

std::vector<uint8_t> solid(const Color4B& c) {
    std::vector<uint8_t> rgba(kSide * kSide * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = c.r;
        rgba[i + 1] = c.g;
        rgba[i + 2] = c.b;
        rgba[i + 3] = c.a;
    }
    return rgba;
}

class TextureContextTest : public eng::testkit::EngineFixture {
  protected:
    TextureContextTest() : EngineFixture(120, 60) {}
    // The same pictures in the same order, as each new view's first screen makes them.
    std::vector<eng::RefPtr<eng::Texture>> pictures(const Color4B& colour) {
        const std::vector<uint8_t> rgba = solid(colour);
        std::vector<eng::RefPtr<eng::Texture>> list;
        for (int i = 0; i < kPictures; ++i)
            list.emplace_back(eng::Texture::createWithData(rgba.data(), kSide, kSide, false));
        return list;
    }
};

TEST_F(TextureContextTest, AnOldViewsPicturesFreedLaterLeaveTheNewViewsAlone) {
    std::vector<eng::RefPtr<eng::Texture>> old = pictures({255, 0, 0, 255});
    eng::RefPtr<eng::RenderTarget> oldTarget(eng::RenderTarget::create(kSide, kSide));
    ASSERT_TRUE(oldTarget);
    // A new view and its context, while the old pictures are still held.
    TearDown();
    SetUp();
    std::vector<eng::RefPtr<eng::Texture>> fresh = pictures({0, 200, 0, 255});
    eng::RefPtr<eng::RenderTarget> freshTarget(eng::RenderTarget::create(kSide, kSide));
    ASSERT_TRUE(freshTarget);
    freshTarget->beginWithClear(0, 0, 1, 1);
    freshTarget->end();
    // The new context hands out the old names again: that is what makes the old ones dangerous.
    bool reused = false;
    for (const auto& o : old)
        for (const auto& f : fresh) reused = reused || o->glName() == f->glName();
    ASSERT_TRUE(reused) << "the new context made other names; this scene cannot show the fault";

    scene()->addChild(eng::ColorLayer::create({255, 255, 255, 255}), -1);
    for (int i = 0; i < kPictures; ++i) {
        eng::Sprite* s = eng::Sprite::createWithTexture(fresh[static_cast<size_t>(i)].get());
        s->setAnchorPoint({0, 0});
        s->setPosition(static_cast<float>(4 + 20 * i), 4);
        scene()->addChild(s);
    }
    eng::Sprite* blue = eng::Sprite::createWithTexture(freshTarget->texture());
    blue->setAnchorPoint({0, 0});
    blue->setPosition(4, 30);
    scene()->addChild(blue);

    old.clear();
    oldTarget = nullptr;
    step(2);
    for (int i = 0; i < kPictures; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pixelNear(12 + 20 * i, 12, {0, 200, 0, 255}));
    }
    EXPECT_TRUE(pixelNear(12, 38, {0, 0, 255, 255}));
}

}  // namespace
