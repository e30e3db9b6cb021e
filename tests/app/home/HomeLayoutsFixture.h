// The two alternative home layouts as a player meets them: the home fixture (HomeFixture.h) with
// the layouts' strings and stand-in pictures, an event manager of the test's own, and factories of
// the test's own for the screens the layouts reach through the registry (shop, skins, operations),
// which record each request and answer an empty card.
#pragma once

#include "app/registry/ScreenRegistry.h"
#include "model/events/EventManager.h"
#include "tests/app/home/HomeFixture.h"
#include "ui/popup/PopupView.h"

#include <memory>
#include <vector>

namespace home_test {

// One call to a recording factory. The fixture registers such factories for three screens, and
// each call adds an entry here before the empty card is returned, so tests can check both which
// screen a tile asked for and what it passed along.
struct Opened {
    ShellScreen screen;
    ScreenRequest request;
};

class HomeLayouts : public Home {
  protected:
    void SetUp() override {
        Home::SetUp();
        // A return inside Home::SetUp() leaves only that function, so a skip or fatal failure has
        // to be checked again here.
        if (IsSkipped() || HasFatalFailure()) return;
        writeStrings(R"({"NEW": "NEW", "level.play": "PLAY", "normal.title": "Classic",
            "grenade.title": "Grenades", "hostages.title": "Hostages", "backfire.title": "Backfire",
            "missions.title": "Missions", "shop.title": "Shop", "skins.title": "Skins",
            "seasons.title": "Seasons", "games.title": "Mini games", "shuriken.title": "Throwing stars",
            "operation.popup": "A new operation has begun", "game.soon": "More levels soon"})");
        using eng::Color4B;
        // The upper 60 rows take one colour and the lower 40 the other, so a dumped frame shows
        // how a picture is cropped. The folder is created first because some names contain a
        // subfolder. A failed ASSERT leaves only the lambda, not SetUp().
        auto striped = [&](const std::string& name, Color4B top, Color4B bottom) {
            std::filesystem::create_directories(std::filesystem::path(tempPath(name)).parent_path());
            ASSERT_TRUE(eng::testkit::writePng(tempPath(name), 200, 100, [=](int, int y) {
                return y < 60 ? top : bottom;
            })) << name;
        };
        // Each picture has its own pair of colours, so a tile showing the wrong one stands out.
        striped("classic_mode_main.png", {200, 60, 50, 255}, {90, 40, 30, 255});
        striped("grenade_mode_main.png", {80, 140, 60, 255}, {40, 70, 30, 255});
        striped("hostage_mode_main.png", {60, 90, 170, 255}, {30, 40, 90, 255});
        striped("backfire_mode_main.png", {230, 150, 40, 255}, {120, 70, 20, 255});
        striped("mission_mode_main.png", {120, 60, 160, 255}, {60, 30, 80, 255});
        striped("shop_mode.png", {250, 210, 60, 255}, {200, 150, 30, 255});
        striped("skin_mode_v2.png", {240, 120, 160, 255}, {170, 60, 100, 255});
        striped("season_mode.png", {40, 20, 70, 255}, {230, 120, 20, 255});
        striped("games_mode.png", {50, 170, 170, 255}, {20, 90, 90, 255});
        striped("operation_default.png", {70, 120, 200, 255}, {190, 50, 40, 255});
        striped("Misc/title.png", {30, 30, 30, 255}, {200, 30, 30, 255});
        // A bullet: a rounded capsule, and its outline.
        auto capsule = [&](const std::string& name, bool outline) {
            ASSERT_TRUE(eng::testkit::writePng(tempPath(name), 16, 40, [=](int x, int y) {
                // Clamping y to 8..32 gives the nearest point on the capsule's spine, so the
                // middle rows are straight and the ends round. Row 0 is 7.5 from the spine: inside
                // the outline's radius of 8 but outside the bullet's 6. The outline is a larger
                // filled shape, not a ring.
                const float cx = 7.5f, cy = std::clamp(y + 0.5f, 8.0f, 32.0f);
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                const bool inside = outline ? d <= 8.0f : d <= 6.0f;
                return inside ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
            }));
        };
        capsule("Misc/bullet.png", false);
        capsule("Misc/bullet_stroke.png", true);
        for (const char* icon : {"IconViewTypeSettings.png", "IconViewTypeNavigationLeft.png",
                                 "IconViewTypeNavigationRight.png", "IconViewTypeGrid.png"}) {
            ASSERT_TRUE(eng::testkit::writePng(tempPath(icon), 32, 32, [](int x, int y) {
                // Adding the two distances makes a diamond: the middle row is white from x = 5 to
                // x = 27.
                return std::abs(x - 16) + std::abs(y - 16) < 12 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
            }));
        }
        events = std::make_unique<EventManager>();
        // The shared instance is a plain pointer; this fixture keeps the ownership.
        EventManager::setSharedInstance(events.get());
        for (ShellScreen screen : {ShellScreen::Shop, ShellScreen::Skin, ShellScreen::Operation}) {
            // The factory captures this fixture, so it must be unregistered before the fixture
            // goes away, which TearDown() does.
            ScreenRegistry::setFactory(screen, [this, screen](const ScreenRequest& request) -> PopupView* {
                opened.push_back({screen, request});
                return PopupView::create();
            });
        }
    }
    void TearDown() override {
        // The factories go first and the event manager last, so it still exists while the home
        // fixture is torn down. The shared pointer is cleared before the object it points to is
        // freed. This also works when SetUp() stopped early and events is null.
        ScreenRegistry::clear();
        Home::TearDown();
        EventManager::setSharedInstance(nullptr);
        events.reset();
    }
    template <typename Kind>
    Kind* shown() const {
        // Looks only at the scene's direct children and returns the first match, subclasses of
        // Kind included, or null.
        for (eng::Node* child : scene()->children())
            if (auto* popup = dynamic_cast<Kind*>(child)) return popup;
        return nullptr;
    }
    size_t popupsShown() const {
        size_t n = 0;
        for (eng::Node* child : scene()->children())
            if (dynamic_cast<PopupView*>(child)) ++n;
        return n;
    }
    // Hides every popup on the scene at once.
    void closePopups() {
        // The popups are collected first because hiding one can change the child list being
        // walked.
        std::vector<PopupView*> popups;
        for (eng::Node* child : scene()->children())
            if (auto* popup = dynamic_cast<PopupView*>(child)) popups.push_back(popup);
        for (PopupView* popup : popups) popup->hideStatic();
    }

    std::unique_ptr<EventManager> events;
    // Requests in the order they were made, across all three screens.
    std::vector<Opened> opened;
};

}  // namespace home_test
