#pragma once

// A 400 × 300 frame with a drawing context covering it (context coordinates are frame pixels), a
// square body of side 200 at (20, 20) with a square hole of side 50 at (140, 140), and a ball of
// radius 60 about (320, 150).
#include "core/colors/ColorManagerColor.h"
#include "core/drawing/UCGContext.h"
#include "core/shapes/VertexArray.h"
#include "engine/core/Scene.h"
#include "engine/testkit/EngineFixture.h"
#include "themes/bodies/BodyTheme.h"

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
    Utils::UCGContext* context_ = nullptr;
};

}  // namespace painter_fixture
