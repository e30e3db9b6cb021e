/*
 * Launches the game to its home screen on a headless display and checks the frames, pixels, advert
 * calls, counters and popups found there. The screen tests store progress if the case needs it,
 * call launchToHome and take the view from homeView; the two pattern tests skip the launch and
 * draw into the fixture's scene. Input and scene changes go through the shared EventDispatcher,
 * and wait lets frames pass in between. Bridge calls are read with javaCalls, which empties the
 * log, so a reading covers what happened since the one before.
 */
#include "tests/app/launch/LaunchedGame.h"

#include "app/common/BulletPattern.h"
#include "app/exit/ExitView.h"
#include "app/home/GameModeView.h"
#include "app/home/SkinMenuModeView.h"
#include "core/colors/ColorManager.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "services/consent/GDPRManager.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/counters/ElementCountView.h"
#include "ui/popup/PopupView.h"
#include "ui/views/ScrollViewContainerWithBottomPadding.h"
#include "themes/manager/ThemeManager.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace launch_test {
namespace {

// The string stops after the first argument, with no closing bracket, so it matches an opening
// whatever arguments follow.
constexpr const char* kNativeAdOpen = "com.zentaro.game.AndroidBridge.openYsAd(\"mini_video\"";

class HomeView : public LaunchedGame {
  protected:
    static size_t opensOfNativeAd(const Calls& calls) {
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind(kNativeAdOpen, 0) == 0;
        }));
    }
    static size_t closesOfNativeAd(const Calls& calls) { return count(calls, bridgeCall("closeAd", "\"mini_video\"")); }
    // Compares by the largest deviation among x, y, width and height, so one bad coordinate is
    // enough to fail. Against 951.40625, a value of 951.4063 passes and 951.41 does not.
    static ::testing::AssertionResult frameIs(const eng::Rect& actual, const eng::Rect& expected) {
        const float d = std::max({std::fabs(actual.origin.x - expected.origin.x), std::fabs(actual.origin.y - expected.origin.y),
                                  std::fabs(actual.size.width - expected.size.width),
                                  std::fabs(actual.size.height - expected.size.height)});
        if (d <= 1e-3f) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << actual.origin.x << ", " << actual.origin.y << ", "
                                             << actual.size.width << ", " << actual.size.height << ")";
    }
    // Presses and releases at the node's centre in world space. No frame runs between the two, so
    // a caller can check the result at once.
    void tap(const eng::Node* node) {
        const eng::Size size = node->contentSize();
        const eng::Vec2 at = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        eng::EventDispatcher::instance()->touchBegan(at);
        eng::EventDispatcher::instance()->touchEnded(at);
    }
    // Looks only at direct children of the running scene. A popup counts until it has left the
    // scene, so after hide a test has to let the closing run before it expects an empty list.
    std::vector<ExitView*> exitPopups() const {
        std::vector<ExitView*> found;
        for (eng::Node* child : director()->runningScene()->children())
            if (auto* popup = dynamic_cast<ExitView*>(child)) found.push_back(popup);
        return found;
    }
};

// On 540 x 960 (a normal screen, scale 540/320): bar 75.9375, inset 1, border 5.0625, margin and gap
// 16.875, tiles 506.25 x 303.75, skin tile 283.5 x 135, the area below the bar from 867.875.
TEST_F(HomeView, TheLayoutOnA540By960Screen) {
    storeWonLevels(1);  // no first-run start
    ASSERT_TRUE(launchToHome());
    MainScreenViewModes* view = homeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->contentSize().width, 540.0f);
    EXPECT_EQ(view->contentSize().height, 960.0f);
    // The expected y values are top edges with y growing upwards: as a bottom edge, the bar's
    // 951.40625 plus its height of 75.9375 would pass 960.
    EXPECT_TRUE(frameIs(view->titleBar->getFrame(), eng::Rect(0, 951.40625f, 540, 75.9375f)));
    ASSERT_EQ(view->modeTiles.size(), 2u);
    // The tiles are listed from the bottom up: world 1 has its top at 320.625, one tile and one
    // gap (303.75 + 16.875), and the classic tile sits at twice that.
    EXPECT_EQ(view->modeTiles[1], view->classicTile);
    EXPECT_EQ(view->modeTiles[0]->world, world()->worldAtIndex(1));
    EXPECT_EQ(view->classicTile->world, world()->worldAtIndex(0));
    EXPECT_TRUE(frameIs(view->modeTiles[0]->getFrame(), eng::Rect(16.875f, 320.625f, 506.25f, 303.75f)));
    EXPECT_TRUE(frameIs(view->classicTile->getFrame(), eng::Rect(16.875f, 641.25f, 506.25f, 303.75f)));
    EXPECT_TRUE(frameIs(view->settingsButton->getFrame(), eng::Rect(10, 950, 75.9375f, 75.9375f)));
    EXPECT_TRUE(frameIs(view->skinTile->getFrame(), eng::Rect(76.95f, 867.875f, 283.5f, 135)));
    EXPECT_EQ(view->tileScroll->contentSize().width, 540.0f);
    // What remains under the skin tile: 867.875 - 135 - 16.875 = 716. The two tiles with their
    // gaps need 641.25 of it, so they fit without scrolling.
    EXPECT_NEAR(view->tileScroll->contentSize().height, 716.0f, 1e-3f);
    EXPECT_NEAR(view->tileScroll->position().y, 716.0f, 1e-3f);
    EXPECT_NEAR(view->tileScroll->contentHeight, 641.25f, 1e-3f);
    EXPECT_EQ(view->modeTiles[0]->badgeKey, "SHURIKEN_MODE_BADGE");
    EXPECT_EQ(view->modeTiles[0]->contentLock, world()->shurikenContentLocked);
    EXPECT_NE(view->modeTiles[0]->lockLayer, nullptr);  // 3 stars of 80
    EXPECT_TRUE(view->classicTile->themed);
    wait(0.2f);
    // The classic counter shows the bare star count; the closed world's counter stays hidden at 0.
    ASSERT_NE(view->classicTile->countView, nullptr);
    EXPECT_TRUE(view->classicTile->countView->isVisible());
    EXPECT_FALSE(view->modeTiles[0]->countView->isVisible());
    dumpFrame("home_view");
    // Probes: the red pattern beside the tiles, the white borders of the tiles.
    const eng::Color4B probe = pixel(3, 500);
    EXPECT_GT(probe.r, 150);
    EXPECT_LT(probe.g, 120);
    EXPECT_TRUE(pixelNear(static_cast<int>(16.875f + 2), 500, {255, 255, 255, 255}, 8));
}

// Fixture pictures: each stroke picture an opaque square in a clear frame, each fill picture a
// smaller one, so that the background, stroke and fill colours show apart by pixels.
TEST_F(HomeView, ThePatternDrawsStrokeUnderFillOverTheBackground) {
    const eng::Color4B clear{0, 0, 0, 0}, white{255, 255, 255, 255};
    // Writes a centred opaque square into the test's own resource root, which is searched ahead of
    // the game's pictures. 2 * x + 1 - w is twice the distance of a pixel's centre from the
    // middle, which keeps the test in whole numbers: with w = 16 and halfW = 2, |2x - 15| < 4
    // holds for x = 6 to 9, four pixels.
    auto square = [&](const std::string& name, int w, int h, int halfW, int halfH) {
        std::filesystem::create_directories(root->path() + "Misc");
        ASSERT_TRUE(eng::testkit::writePng(root->path() + name, w, h, [=](int x, int y) {
            return std::abs(2 * x + 1 - w) < 2 * halfW && std::abs(2 * y + 1 - h) < 2 * halfH ? white : clear;
        }));
    };
    square("Misc/bullet.png", 16, 8, 2, 1);
    square("Misc/bullet_stroke.png", 16, 8, 4, 2);
    square("Misc/shuriken.png", 20, 20, 2, 2);
    square("Misc/shuriken_stroke.png", 20, 20, 5, 5);
    eng::Node* node = eng::Node::create();
    node->setContentSize(eng::Size(400, 320));
    scene()->addChild(node);
    const eng::Color4F back(0.2f, 0.4f, 0.8f, 1), fill(1, 0.9f, 0.1f, 1), stroke(0.1f, 0.6f, 0.2f, 1);
    MainScreenViewModes::createBulletPatternBackground(node, back, fill, stroke);
    ASSERT_EQ(node->children().size(), 1u);
    step();
    dumpFrame("home_pattern");
    // The same three colours in bytes, each channel times 255 and rounded: 0.9 gives 229.5 and so
    // 230.
    const eng::Color4B B{51, 102, 204, 255}, F{255, 230, 26, 255}, S{26, 153, 51, 255};
    // Cell size 40: pictures every 20 points; bullets where column and row have the same parity.
    EXPECT_TRUE(pixelNear(40, 40, F, 3));   // a bullet's centre
    EXPECT_TRUE(pixelNear(20, 40, F, 3));   // a throwing star's centre
    // Three points off the star's centre: past the fill's half width of 2, within the stroke's 5.
    EXPECT_TRUE(pixelNear(23, 40, S, 3));   // its stroke beside the fill
    // Midway between picture centres on both axes, 10 points from each, as is (250, 290) below.
    EXPECT_TRUE(pixelNear(50, 50, B, 3));   // between the pictures
    EXPECT_TRUE(pixelNear(250, 290, B, 3));
}

// The home's rays, drawn once into the pattern's texture, give the very pixels they gave as a
// full-screen picture drawn over the pattern in every frame (the game's own pictures).
TEST_F(HomeView, TheRaysDrawnIntoThePatternGiveThePixelsOfTheRaysDrawnOverIt) {
    const eng::Size screen(540, 960);
    const eng::Color4F back = Utils::ColorManager::colorForHex("ec1a0d");
    const eng::Color4F fill = Utils::ColorManager::addUIColorToUIColorWithAlpha({1, 1, 1, 1}, back, 0.3f);
    const eng::Color4F stroke = Utils::ColorManager::addUIColorToUIColorWithAlpha({0, 0, 0, 1}, back, 0.35f);
    // Renders one full-screen picture and returns its bytes. Both variants use the same colours,
    // sizes and position, and differ only in whether the rays go into the pattern's texture or are
    // added as a child above it.
    auto frame = [&](bool intoPattern) {
        std::vector<uint8_t> pixels(static_cast<size_t>(screen.width * screen.height * 4));
        eng::Node* node = eng::Node::create();
        node->setContentSize(screen);
        scene()->addChild(node);
        eng::RenderTarget* pattern = MainScreenViewModes::createBulletPatternBackground(node, back, fill, stroke);
        eng::Sprite* rays = eng::Sprite::create("image/bg.png");
        EXPECT_NE(pattern, nullptr);
        EXPECT_NE(rays, nullptr);
        // The checks above are EXPECTs because an ASSERT needs a function that returns void; if
        // either object is null, the zeroed buffer goes back.
        if (!pattern || !rays) return pixels;
        rays->setContentSize(screen);
        rays->setPosition(eng::Vec2(screen.width / 2, screen.height / 2));
        if (intoPattern) {
            EXPECT_TRUE(BulletPattern::drawOver(pattern, rays));
            EXPECT_EQ(node->children().size(), 1u);
        } else {
            node->addChild(rays);
        }
        step();
        // Reads the frame that step has just drawn. A row is 540 x 4 = 2160 bytes, a multiple of
        // 4, so GL's default packing adds no padding and the buffer fits exactly.
        glReadPixels(0, 0, static_cast<int>(screen.width), static_cast<int>(screen.height), GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        node->removeFromParent();
        return pixels;
    };
    const std::vector<uint8_t> over = frame(false);
    const std::vector<uint8_t> into = frame(true);
    size_t differ = 0;
    for (size_t i = 0; i < over.size(); i += 4)
        differ += std::memcmp(&over[i], &into[i], 4) != 0 ? 1 : 0;
    EXPECT_EQ(differ, 0u);
    // The rays show: the pattern alone is another picture.
    const std::vector<uint8_t> bare = [&] {
        std::vector<uint8_t> pixels(over.size());
        eng::Node* node = eng::Node::create();
        node->setContentSize(screen);
        scene()->addChild(node);
        MainScreenViewModes::createBulletPatternBackground(node, back, fill, stroke);
        step();
        glReadPixels(0, 0, static_cast<int>(screen.width), static_cast<int>(screen.height), GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        node->removeFromParent();
        return pixels;
    }();
    // Without this check the comparison above would also pass if the rays drew nothing in either
    // variant.
    EXPECT_NE(over, bare);
}

// Follows one launch through the things that cover the home screen. The steps build on one
// another: the log is emptied at each reading, while visibilityCount carries over, going down when
// the level scene covers the view and up again when it leaves.
TEST_F(HomeView, TheBannerOnceAndTheNativeAdFollowsWhatCoversTheScreen) {
    storeWonLevels(1);
    ASSERT_TRUE(launchToHome());
    MainScreenViewModes* view = homeView();
    ASSERT_NE(view, nullptr);
    Calls calls = javaCalls();
    EXPECT_EQ(count(calls, bridgeCall("openAd", "\"banner\"")), 1u);
    EXPECT_EQ(opensOfNativeAd(calls), 0u);
    // 54 frames without an opening, then 12 more with one, place it between 0.9 and 1.1 s after
    // the home scene starts to run.
    wait(0.9f);
    EXPECT_EQ(opensOfNativeAd(javaCalls()), 0u);
    wait(0.2f);
    EXPECT_EQ(opensOfNativeAd(javaCalls()), 1u);
    EXPECT_EQ(view->visibilityCount, 0);  // the first opening is not counted

    // The level scene: closed when it is shown, opened 0.3 s after it has gone.
    eng::EventDispatcher* events = eng::EventDispatcher::instance();
    events->dispatchCustomEvent("game_scene_will_be_shown_notification");
    EXPECT_EQ(closesOfNativeAd(javaCalls()), 1u);
    EXPECT_EQ(view->visibilityCount, -1);
    events->dispatchCustomEvent("game_scene_will_be_hidden_notification");
    // 15 frames, then 6 more: the two waits bracket the 18 frames of the 0.3 s delay.
    wait(0.25f);
    EXPECT_EQ(opensOfNativeAd(javaCalls()), 0u);
    wait(0.1f);
    EXPECT_EQ(opensOfNativeAd(javaCalls()), 1u);
    EXPECT_EQ(view->visibilityCount, 0);

    // While the play view's switch is set the bridge is not asked.
    GameLogic::instance()->miniVideoDisabled = true;
    events->dispatchCustomEvent("game_scene_will_be_hidden_notification");
    // Longer than the 0.3 s delay, so an empty log means that the call was held back and not
    // merely still to come.
    wait(0.4f);
    EXPECT_EQ(opensOfNativeAd(javaCalls()), 0u);
    GameLogic::instance()->miniVideoDisabled = false;

    // Consent settings: closed when they open, opened 0.3 s after they changed.
    events->dispatchCustomEvent("varo_GDPR_did_open_settings_notification");
    EXPECT_EQ(closesOfNativeAd(javaCalls()), 1u);
    events->dispatchCustomEvent(GDPRManager::DID_UPDATE_SETTINGS_NOTIFICATION);
    wait(0.4f);
    EXPECT_EQ(opensOfNativeAd(javaCalls()), 1u);

    // A popup of the view: closed as it is about to show, opened once it has hidden; the count
    // comes back where it was.
    const int before = view->visibilityCount;
    view->openSettings();
    EXPECT_EQ(closesOfNativeAd(javaCalls()), 1u);
    wait(0.5f);
    PopupView* settings = nullptr;
    for (eng::Node* child : director()->runningScene()->children())
        if (auto* popup = dynamic_cast<PopupView*>(child)) settings = popup;
    ASSERT_NE(settings, nullptr);
    settings->hide();
    wait(0.6f);
    EXPECT_EQ(opensOfNativeAd(javaCalls()), 1u);
    EXPECT_EQ(view->visibilityCount, before);
    EXPECT_EQ(count(javaCalls(), bridgeCall("openAd", "\"banner\"")), 0u);
}

TEST_F(HomeView, CountersAreRefreshedAtOnceWhenTheLevelSceneGoes) {
    storeWonLevels(1);
    ASSERT_TRUE(launchToHome());
    MainScreenViewModes* view = homeView();
    ASSERT_NE(view, nullptr);
    ElementCountView* counter = view->classicTile->countView;
    ASSERT_NE(counter, nullptr);
    // Level 0 is stored with 3 stars, so 2 more on level 1 make the 5 expected below. No frame
    // runs after the dispatch, so the checks prove that the notification itself refreshes the
    // tile.
    world()->worldAtIndex(0)->levels[1]->setStars(2);
    eng::EventDispatcher::instance()->dispatchCustomEvent("game_scene_will_be_hidden_notification");
    EXPECT_EQ(static_cast<int>(view->classicTile->getCount()), 5);
    EXPECT_TRUE(counter->isVisible());
    EXPECT_FALSE(view->modeTiles[0]->countView->isVisible());
    EXPECT_EQ(counter->text, "5");
}

TEST_F(HomeView, OneExitPopupPerBackKeyNoneWhileOneIsUp) {
    storeWonLevels(1);
    ASSERT_TRUE(launchToHome());
    wait(0.2f);
    eng::EventDispatcher::instance()->keyReleased(eng::KeyCode::Enter);
    EXPECT_TRUE(exitPopups().empty());
    eng::EventDispatcher::instance()->keyReleased(eng::KeyCode::Back);
    ASSERT_EQ(exitPopups().size(), 1u);
    EXPECT_EQ(exitPopups()[0]->name(), "exitview");
    wait(0.5f);
    eng::EventDispatcher::instance()->keyReleased(eng::KeyCode::Back);
    EXPECT_EQ(exitPopups().size(), 1u);
    exitPopups()[0]->hide();
    wait(0.6f);
    EXPECT_TRUE(exitPopups().empty());
    // Once the old popup has left the scene the key works again, so the guard is not a one-time
    // switch.
    eng::EventDispatcher::instance()->keyReleased(eng::KeyCode::Back);
    EXPECT_EQ(exitPopups().size(), 1u);
}

TEST_F(HomeView, AFirstRunStartsTheFirstLevelAndAReturningPlayerStartsNothing) {
    struct Case {
        const char* name;
        int won;
        bool loadable;
        bool starts;
    };
    for (const Case& c : {Case{"first run", 0, true, true}, Case{"first level not loadable", 0, false, true},
                          Case{"returning player, level 2 open", 1, true, false}}) {
        SCOPED_TRACE(c.name);
        // The cases share one test body, so the fixture is rebuilt by hand for each. SetUp brings
        // the block count back to 0, empties `started` and installs the recording factory.
        TearDown();
        SetUp();
        if (c.won) storeWonLevels(c.won);
        if (!c.loadable) {
            // Has to come after SetUp, which installs its own factory. This one still records the
            // request but returns no scene, so the stack below stays at 1 where a loadable level
            // makes it 2.
            LevelLauncher::setSceneFactory([this](LevelDescriptor* level, bool) -> eng::Scene* {
                started.push_back(level);
                return nullptr;
            });
        }
        ASSERT_TRUE(launchToHome());
        // The home scene runs the frame after the launch: the block is already taken.
        EXPECT_EQ(blocks(), c.starts ? 1 : 0);
        EXPECT_TRUE(started.empty());
        wait(0.1f);
        ASSERT_EQ(started.size(), c.starts ? 1u : 0u);
        if (c.starts) {
            EXPECT_EQ(started[0], world()->worldAtIndex(0)->levels[0]);
            EXPECT_EQ(director()->sceneStack().size(), c.loadable ? 2u : 1u);
        }
        wait(0.5f);
        EXPECT_EQ(blocks(), 0);  // every block released: the home screen stays usable
    }
}

TEST_F(HomeView, TheSkinTileOpensTheSkinPopupThroughTheRegistry) {
    storeWonLevels(1);
    ASSERT_TRUE(launchToHome());
    wait(1.2f);
    MainScreenViewModes* view = homeView();
    ASSERT_NE(view, nullptr);
    logs().clear();
    tap(view->skinTile);
    EXPECT_TRUE(logs().contains("ScreenRegistry: the skin screen is not available"));
    std::vector<ScreenRequest> requests;
    // The factory captures a local by reference, so it must not be called after the test body;
    // TearDown clears the registry before the scenes go.
    ScreenRegistry::setFactory(ShellScreen::Skin, [&](const ScreenRequest& request) -> PopupView* {
        requests.push_back(request);
        return PopupView::create();
    });
    tap(view->skinTile);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].owner, view);
    // The cast matters: the delegate is a base of the view, and its pointer may hold another
    // address than the view's own.
    EXPECT_EQ(requests[0].delegate, static_cast<PopupViewDelegate*>(view));
    EXPECT_EQ(requests[0].theme, ThemeManager::sharedInstance()->themeForType(1));
}

}  // namespace
}  // namespace launch_test
