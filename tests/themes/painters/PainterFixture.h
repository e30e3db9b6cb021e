#pragma once

// The painters' one fixture: a 400 × 300 frame with a drawing context covering it (context
// coordinates are frame pixels), a square body of side 200 at (20, 20) with a square hole of side
// 50 at (140, 140), and a ball of radius 60 about (320, 150); and a smaller square body of side
// 100 at (110, 70), with or without a hole of side 30 in its middle.
#include "core/colors/ColorManager.h"
#include "core/colors/ColorManagerColor.h"
#include "core/drawing/UCGContext.h"
#include "core/shapes/VertexArray.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/testkit/EngineFixture.h"
#include "themes/bodies/BodyTheme.h"
#include "themes/bodies/SolidBodyTheme.h"
#include "themes/manager/ThemeManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace painter_fixture {

using eng::Color4B;
using Utils::ColorManagerColor;

const ColorManagerColor kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kCyan{0, 1, 1, 1},
    kYellow{1, 1, 0, 1}, kWhite{1, 1, 1, 1};
const Color4B kBlackPx{0, 0, 0, 255}, kRedPx{255, 0, 0, 255}, kGreenPx{0, 255, 0, 255},
    kBluePx{0, 0, 255, 255}, kCyanPx{0, 255, 255, 255}, kYellowPx{255, 255, 0, 255},
    kWhitePx{255, 255, 255, 255};
// Red darkened by 0.15 (the border colour) and by 0.25 (the pattern ground colour).
const Color4B kBorderRedPx{216, 0, 0, 255}, kGroundRedPx{191, 0, 0, 255};

const eng::Vec2 kOrigin{20, 20};
const eng::Vec2 kBallCenter{320, 150};
constexpr float kBallRadius = 60.0f;

struct Probe {
    int x, y;
    Color4B colour;
    const char* what;
};

inline VertexArray* outline(std::initializer_list<eng::Vec2> points) {
    VertexArray* vertices = VertexArray::create();
    for (const eng::Vec2& p : points) vertices->addVertex(p);
    return vertices;
}

inline VertexArray* square(float x, float y, float side) {
    return outline({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

inline ColorManagerColor hex(const char* text) {
    return Utils::ColorManager::colorStructForHex(text);
}

// The pixel a colour gives, rounded.
inline Color4B bytes(const eng::Color4F& c) {
    return Color4B(static_cast<uint8_t>(c.r * 255 + 0.5f), static_cast<uint8_t>(c.g * 255 + 0.5f),
                   static_cast<uint8_t>(c.b * 255 + 0.5f), 255);
}
inline Color4B bytes(const ColorManagerColor& c) {
    return bytes(Utils::ColorManager::colorForColorStruct(c));
}

// `top` over `under` with the top's alpha.
inline Color4B over(const ColorManagerColor& top, float alpha, const Color4B& under) {
    const auto mix = [&](float t, uint8_t u) { return static_cast<uint8_t>(t * 255 * alpha + u * (1 - alpha) + 0.5f); };
    return Color4B(mix(top.red, under.r), mix(top.green, under.g), mix(top.blue, under.b), 255);
}

// The sprites of the context's drawable that show the picture.
inline std::vector<eng::Sprite*> spritesOf(Utils::UCGContext* context, const std::string& picture) {
    eng::Texture* texture = eng::Director::instance()->textureCache()->addImage(picture);
    std::vector<eng::Sprite*> found;
    for (eng::Node* child : context->getDrawable()->children()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (sprite && sprite->texture() == texture) found.push_back(sprite);
    }
    return found;
}

class PainterDrawing : public eng::testkit::EngineFixture {
  protected:
    PainterDrawing() : EngineFixture(400, 300) {}

    void SetUp() override {
        EngineFixture::SetUp();
        body_ = square(0, 0, 200);
        holes_.pushBack(square(120, 120, 50));
    }

    Utils::UCGContext* context() {
        if (!context_) {
            scene()->setContentSize({float(frameWidth()), float(frameHeight())});
            context_ = Utils::UCGContext::createWithParent(scene());
        }
        return context_;
    }

    // The polygon body with its hole at scale 1, bounds = the whole frame.
    void drawBody(BodyTheme& painter) {
        painter.drawEnvelop(body_.get(), context(), holes_, kOrigin, 1.0f,
                            {0, 0, float(frameWidth()), float(frameHeight())});
    }
    void drawBall(BodyTheme& painter) {
        painter.drawBallInContext(context(), kBallCenter, kBallRadius, 1.0f);
    }
    // The 100 × 100 body at (110, 70), bounds its own square; with a 30 × 30 hole in its middle.
    void drawSquare(BodyTheme& painter, bool withHole) {
        smallHoles_ = VertexHoles();
        if (withHole) smallHoles_.pushBack(square(35, 35, 30));
        eng::RefPtr<VertexArray> body = square(0, 0, 100);
        painter.drawEnvelop(body.get(), context(), smallHoles_, eng::Vec2(110, 70), 1.0f,
                            eng::Rect(110, 70, 100, 100));
    }
    // A new empty context in place of the one drawn so far.
    void freshContext() {
        scene()->removeAllChildren();
        context_ = nullptr;
    }
    // Colours of five distinct hues, with the style and pattern kind.
    static void solid(SolidBodyTheme& painter, int style, int kind) {
        painter.borderStyle = style;
        painter.patternKind = kind;
        painter.mainColor = hex("3060c0");
        painter.secondColor = hex("20a040");
        painter.thirdColor = hex("f0e020");
        painter.fourthColor = hex("e03030");
        painter.fifthColor = hex("ffffff");
    }
    ::testing::AssertionResult at(float x, float y, const Color4B& expected, int tolerance = 3) {
        return pixelNear(static_cast<int>(x), static_cast<int>(y), expected, tolerance);
    }
    // Dots drawn into the context so far (each dot is a filled circle of the same triangles).
    size_t dots() {
        if (perDot_ == 0) {
            Utils::UCGContext* probe = Utils::UCGContext::createWithParent(scene());
            ThemeManager::drawCirleOfRadius(1.0f, eng::Vec2(), probe, true);
            perDot_ = probe->triangleCount();
            probe->removeFromParent();
        }
        return perDot_ ? context()->triangleCount() / perDot_ : 0;
    }

    void expectProbes(const std::vector<Probe>& probes, const std::string& label = "") {
        for (const auto& p : probes)
            EXPECT_TRUE(pixelNear(p.x, p.y, p.colour))
                << label << ": " << p.what << " at " << p.x << "," << p.y;
    }

    // A fixture picture under the test's own folder, loadable by `name`.
    void writePicture(const std::string& name, int width, int height, const Color4B& colour) {
        const std::string path = tempPath(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(eng::testkit::writeSolidPng(path, width, height, colour));
    }

    eng::RefPtr<VertexArray> body_;
    VertexHoles holes_;
    VertexHoles smallHoles_;
    Utils::UCGContext* context_ = nullptr;
    size_t perDot_ = 0;
    const Color4B background{0, 0, 0, 255};
};

}  // namespace painter_fixture
