// A play view on a headless screen of a chosen size, set up as the level scene sets it up (the
// device and screen metrics, a theme, the layout), with the test's own folder as the only picture
// folder, and a theme whose painters fill each outline in one colour with a marker square, so
// that pixels show where and which way up every picture lands.
#pragma once

#include "core/drawing/UCGDrawing.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/testkit/ResourceRoot.h"
#include "play/elements/CuttableComposedShape.h"
#include "play/view/GameView.h"
#include "themes/bodies/SolidBodyTheme.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "themes/pictures/ThemePictures.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <memory>
#include <string>

namespace level_test {

using eng::Color4B;
using eng::Color4F;
using eng::Vec2;

// Fills the outline (a fan from its first point) in `fill` and the marker rectangle, given in the
// element's own level points, in `marker`; a ball in `fill` with the marker's colour at its
// centre. Remembers what it was last asked.
class MarkedPainter : public SolidBodyTheme {
  public:
    MarkedPainter(Color4F fill, Color4F marker, eng::Rect markerRect = eng::Rect(0, 0, 0, 0))
        : fill_(fill), marker_(marker), markerRect_(markerRect) {}

    void drawEnvelop(VertexArray* vertices, ForwardRefPtr<Utils::UCGContext> context, const VertexHoles&,
                     eng::Vec2 origin, float scale, eng::Rect bounds) override {
        ++envelopes;
        lastOrigin = origin;
        lastBounds = bounds;
        lastScale = scale;
        if (!vertices || vertices->vertices.empty() || !context) return;
        Utils::UCGContext* c = context.get();
        Utils::UCGContextSetFillColorWithColor(c, fill_);
        Utils::UCGContextBeginPath(c);
        for (const Vec2& v : vertices->vertices) Utils::UCGContextAddLineToPoint(c, origin.x + v.x * scale, origin.y + v.y * scale);
        Utils::UCGContextFillPath(c);
        if (markerRect_.size.width > 0.0f) {
            Utils::UCGContextSetFillColorWithColor(c, marker_);
            Utils::UCGContextFillRect(c, eng::Rect(origin.x + markerRect_.origin.x * scale,
                                                   origin.y + markerRect_.origin.y * scale,
                                                   markerRect_.size.width * scale, markerRect_.size.height * scale));
        }
    }
    void drawBallInContext(ForwardRefPtr<Utils::UCGContext> context, eng::Vec2 center, float radius,
                           float scale) override {
        ++balls;
        lastOrigin = center;
        lastRadius = radius;
        lastScale = scale;
        if (!context) return;
        Utils::UCGContextSetFillColorWithColor(context.get(), fill_);
        Utils::UCGContextFillEllipseInRect(context.get(),
                                           eng::Rect(center.x - radius, center.y - radius, 2 * radius, 2 * radius));
    }

    int envelopes = 0;
    int balls = 0;
    Vec2 lastOrigin;
    eng::Rect lastBounds;
    float lastScale = 0.0f;
    float lastRadius = 0.0f;

  private:
    Color4F fill_, marker_;
    eng::Rect markerRect_;
};

// A level theme of plain colours: black background, every painter slot its own MarkedPainter.
inline std::unique_ptr<Theme> markedTheme(eng::Rect marker = eng::Rect(0, 0, 0, 0)) {
    auto theme = std::make_unique<Theme>();
    theme->backgroundColor = Utils::ColorManagerColor{0, 0, 0, 1};
    theme->pinColor = Utils::ColorManagerColor{1, 1, 1, 1};
    theme->shootIndicatorColor = Color4F(0, 1, 0, 1);
    const Color4F blue(0, 0, 1, 1);
    auto painter = [&](Color4F fill) { return std::make_unique<MarkedPainter>(fill, blue, marker); };
    theme->physicsBodyTheme = painter(Color4F(1, 0, 0, 1));
    theme->cuttablePhysicsBodyTheme = painter(Color4F(1, 0, 0, 1));
    theme->heavyPhysicsBodyTheme = painter(Color4F(1, 0, 0, 1));
    theme->heavyCuttablePhysicsBodyTheme = painter(Color4F(1, 0, 0, 1));
    theme->groundBodyTheme = painter(Color4F(1, 1, 0, 1));
    theme->bulletExclusiveBodyTheme = painter(Color4F(1, 0, 1, 1));
    theme->poisonBodyTheme = painter(Color4F(1, 0, 1, 1));
    theme->balloonBodyTheme = painter(Color4F(1, 0, 1, 1));
    theme->cuttableBalloonBodyTheme = painter(Color4F(1, 0, 1, 1));
    theme->addSwitchThemeWithSwitchColor("00ff00", "0000ff");
    return theme;
}

inline bool sameColour(const Utils::ColorManagerColor& a, const Utils::ColorManagerColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// The catalogue's sword of that number.
inline SwordTheme* swordOfIndex(int index) {
    for (const auto& sword : ThemeManager::sharedInstance()->swords) {
        if (sword->index == index) return sword.get();
    }
    return nullptr;
}

inline MarkedPainter* marked(BodyTheme* painter) {
    return dynamic_cast<MarkedPainter*>(painter);
}

template <int Width, int Height>
class LevelViewOf : public eng::testkit::EngineFixture {
  protected:
    LevelViewOf() : EngineFixture(Width, Height) {}

    void SetUp() override {
        EngineFixture::SetUp();
        eng::AudioEngine::useBackend(std::make_unique<eng::RecordingAudioBackend>());
        // No resource folder: only the test's own pictures (the first tempDir() call adds it).
        eng::Files::shared().setSearchPaths({});
        tempDir();
        ThemePictures::forgetReportedNames();
        DeviceInfo::getInstance()->init(eng::Size(Width, Height));
        // The shared screen metrics keep a short or tall type from a screen measured before, as
        // at launch they are measured once: measured here as at a launch on this screen.
        ScreenManager::sharedInstance()->screenType = ScreenManager::ScreenTypeNormal;
        ScreenManager::sharedInstance()->initialize();
        GameView::finalScale = 1.0f;
        view = makeView();
        ASSERT_TRUE(view);
        scene()->addChild(view.get());
    }
    void TearDown() override {
        view->removeFromParent();
        view.reset();
        ownRoot_.reset();
        EngineFixture::TearDown();
        eng::AudioEngine::end();
        GameView::finalScale = 1.0f;
    }

    virtual ForwardRefPtr<GameView> makeView() { return GameView::create(); }

    // Makes the test's folder the resource root, so that a picture it writes under a name the
    // game's folder holds too ("Misc/finger.png") is the one found; the game's fonts and tables
    // come along, so labels and texts stay as they are.
    void useOwnResourceRoot() {
        ownRoot_ = std::make_unique<eng::testkit::ScopedResourceRoot>(tempDir());
        for (const char* name : {"fonts/hanzi2.TTF", "fonts/HelveticaNeueCondensedBold.ttf",
                                 "fonts/HelveticaNeueCondensedBlack.ttf", "i18n/zh-CN.json", "i18n/en.json"})
            ownRoot_->copyFromGame(name);
    }

    // The theme, then the layout, as the level scene does before it loads a level.
    void start(Theme* theme) {
        view->setCurrentTheme(theme);
        view->layout();
    }
    void load(const std::string& json) {
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        ASSERT_FALSE(doc.HasParseError()) << json;
        view->loadLevel(doc);
    }
    // The body of the world built from the element numbered `index`.
    CuttableComposedShape* body(int index) const {
        if (!view->world) return nullptr;
        for (Shapes::Shape* shape : view->world->shapes) {
            auto* b = dynamic_cast<CuttableComposedShape*>(shape);
            if (b && b->elementIndex == index) return b;
        }
        return nullptr;
    }
    // A level point as a frame pixel.
    std::pair<int, int> at(Vec2 level) const {
        const Vec2 p = view->levelOrigin + level * GameView::finalScale;
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    ::testing::AssertionResult levelPixel(Vec2 level, const Color4B& expected, int tolerance = 3) const {
        const auto [x, y] = at(level);
        return pixelNear(x, y, expected, tolerance);
    }

    ForwardRefPtr<GameView> view;
    std::unique_ptr<eng::testkit::ScopedResourceRoot> ownRoot_;
};

// Level scale 1: 440 / 440 and (570 − 2) / 568, the origin at (220, 285).
using LevelView = LevelViewOf<440, 570>;

const Color4B kBlackPx{0, 0, 0, 255}, kRedPx{255, 0, 0, 255}, kBluePx{0, 0, 255, 255}, kGreenPx{0, 255, 0, 255},
    kYellowPx{255, 255, 0, 255}, kWhitePx{255, 255, 255, 255};

}  // namespace level_test
