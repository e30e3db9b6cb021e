// A play view at 320 × 568 (level scale 320 ÷ 440, level origin (160, 284)) on which a test
// loads a level and draws blade strokes through the engine's touch injection.
#pragma once

#include "LevelViewFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/event/EventDispatcher.h"
#include "play/elements/CuttableComposedShape.h"
#include "play/elements/CuttablePolygon.h"

#include <cmath>
#include <string>
#include <vector>

namespace stroke_test {

using eng::Vec2;

class StrokeView : public level_test::LevelViewOf<320, 568> {
  protected:
    void SetUp() override {
        LevelViewOf::SetUp();
        theme_ = level_test::markedTheme();
        start(theme_.get());
        // A par: strokes count against a limit.
        view->par = 1;
    }

    // A stroke's streaks are autoreleased, as the frame's pool drains them while the view lives:
    // so here too, before the view goes.
    void TearDown() override {
        eng::AutoreleasePool::current().drain();
        LevelViewOf::TearDown();
    }

    float fs() const { return GameView::finalScale; }
    Vec2 toView(Vec2 level) const { return view->levelOrigin + level * fs(); }

    // A stroke in view points: down, two moves, up.
    void strokeView(Vec2 a, Vec2 b) {
        eng::EventDispatcher* touches = eng::EventDispatcher::instance();
        touches->touchBegan(view->convertToWorldSpace(a));
        touches->touchMoved(view->convertToWorldSpace((a + b) * 0.5f));
        touches->touchMoved(view->convertToWorldSpace(b));
        touches->touchEnded(view->convertToWorldSpace(b));
    }
    // A stroke in level points.
    void stroke(Vec2 a, Vec2 b) { strokeView(toView(a), toView(b)); }

    // With the golden katana armed, touch-up starts its effect, whose strike cuts 0.65 s later
    // through `completeSlice`: this cuts at once, as that strike does, in view points.
    void goldenStrikeView(Vec2 a, Vec2 b) {
        eng::EventDispatcher* touches = eng::EventDispatcher::instance();
        touches->touchBegan(view->convertToWorldSpace(a));
        touches->touchMoved(view->convertToWorldSpace((a + b) * 0.5f));
        touches->touchMoved(view->convertToWorldSpace(b));
        view->bladeVisible = false;
        view->completeSlice();
    }
    void goldenStrike(Vec2 a, Vec2 b) { goldenStrikeView(toView(a), toView(b)); }

    // The level bodies in the world, in the world's order.
    std::vector<CuttableComposedShape*> bodies() const {
        std::vector<CuttableComposedShape*> found;
        if (!view->world) return found;
        for (Shapes::Shape* shape : view->world->shapes) {
            if (auto* body = dynamic_cast<CuttableComposedShape*>(shape)) found.push_back(body);
        }
        return found;
    }
    // The areas of the world's level bodies (view points²), in the world's order.
    std::vector<float> areas() const {
        std::vector<float> found;
        for (CuttableComposedShape* body : bodies()) found.push_back(body->area);
        return found;
    }
    static bool inWorld(const GameView& v, const Shapes::Shape* shape) {
        for (Shapes::Shape* s : v.world->shapes) {
            if (s == shape) return true;
        }
        return false;
    }

    std::unique_ptr<Theme> theme_;
};

// A "poly" element: a textured body of the given pieces (level points, counter-clockwise, y up)
// at `centre` (level points, y up), with extra keys.
inline std::string bodyElement(int index, Vec2 centre, const std::vector<std::vector<Vec2>>& pieces,
                               const std::string& keys = R"("sc": true)") {
    auto number = [](float v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
        return std::string(buffer);
    };
    std::string p, tp;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const auto& piece : pieces) {
        std::string one;
        for (const Vec2& v : piece) {
            // Documents are written with y down.
            one += (one.empty() ? "" : ", ") + number(v.x) + ", " + number(-v.y);
            minX = std::fmin(minX, v.x), maxX = std::fmax(maxX, v.x);
            minY = std::fmin(minY, v.y), maxY = std::fmax(maxY, v.y);
        }
        p += (p.empty() ? "[" : ", [") + one + "]";
    }
    tp = number(minX) + ", " + number(-minY) + ", " + number(minX) + ", " + number(-maxY) + ", " +
         number(maxX) + ", " + number(-maxY) + ", " + number(maxX) + ", " + number(-minY);
    return R"({"t": 0, )" + keys + R"(, "ce": [)" + number(centre.x) + ", " + number(-centre.y) +
           R"(], "p": [)" + p + R"(], "tp": {"p": [)" + tp + R"(]}, "v": [0, 0], "i": )" +
           std::to_string(index) + "}";
}

// A box piece from (x0, y0) to (x1, y1), counter-clockwise.
inline std::vector<Vec2> box(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

inline std::string level(const std::vector<std::string>& polys, const std::vector<std::string>& pins = {}) {
    std::string p, j;
    for (const std::string& s : polys) p += (p.empty() ? "" : ", ") + s;
    for (const std::string& s : pins) j += (j.empty() ? "" : ", ") + s;
    return R"({"poly": [)" + p + R"(], "pins": [)" + j + "]}";
}

}  // namespace stroke_test
