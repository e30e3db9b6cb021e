// The mini games as a player meets them: the shell's popup fixture (tests/app/popups/ShellPopups.h)
// on a 1080 x 1920 screen (size factor 3.375), with the games' strings, sounds and stand-in pictures
// written into the test's own folder (the only resources it finds), the shared random engine seeded
// and taps injected through the engine's touch dispatcher.
#pragma once

#include "core/metrics/ScreenManager.h"
#include "engine/base/SharedRandom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/testkit/EngineFixture.h"
#include "minigames/nophysics/NoPhysicsGameViewDelegate.h"
#include "tests/app/popups/ShellPopups.h"
#include "themes/manager/ThemeManager.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace arcade_test {

// The owner of a game view: counts what the view tells it and answers the second-chance question
// with `offer`.
class RecordingOwner : public NoPhysicsGameViewDelegate {
  public:
    void noPhysicsGameViewQuit(NoPhysicsGameView*) override { ++quits; }
    void noPhysicsGameViewGameOver(NoPhysicsGameView*) override { ++gameOvers; }
    bool noPhysicsGameViewShouldDisplaySecondChance(NoPhysicsGameView*) override {
        ++asked;
        return offer;
    }
    int quits = 0, gameOvers = 0, asked = 0;
    bool offer = false;
};

inline constexpr const char* kGameSounds[] = {
    "shoot.ogg", "empty.ogg",  "ricochet.ogg", "white.ogg", "UseItemGood.ogg", "restart.ogg",
    "pelnoq-jump-1.ogg", "pelnoq-gameover.ogg", "open.ogg", "close.ogg", "Poum-1.ogg"};

class Arcade : public shell_test::ShellPopupsWithJava {
  protected:
    Arcade(int width = 1080, int height = 1920) : ShellPopupsWithJava(width, height) {}

    void SetUp() override {
        ShellPopupsWithJava::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The metrics keep a short screen's type once measured: measured afresh for this screen.
        ScreenManager::sharedInstance()->screenType = ScreenManager::ScreenTypeNormal;
        ScreenManager::sharedInstance()->initialize();
        writeStrings(R"({"games.tutorial.shoot": "Tap to shoot", "games.tutorial.flap": "Tap to fly",
            "games.title": "Mini games", "games.best": "Best: %d", "level.play": "Play",
            "games.record": "New record"})");
        for (const char* sound : kGameSounds) audio->addSound(sound, 0.2f);
        writeGamePictures();
        eng::SharedRandom::seed(1);
    }

    // Stand-ins for the games' pictures: a bullet and its stroke, a coin, the shot's trail, the two
    // flappy bullets, the three card pictures and one background for every level theme.
    void writeGamePictures() {
        using eng::Color4B;
        const Color4B clear{0, 0, 0, 0};
        std::filesystem::create_directories(tempPath("Misc"));
        auto solid = [&](const std::string& name, int w, int h, Color4B colour) {
            ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath(name), w, h, colour));
        };
        solid("Misc/bullet.png", 12, 36, {255, 255, 255, 255});
        solid("Misc/bullet_stroke.png", 16, 40, {255, 255, 255, 255});
        ASSERT_TRUE(eng::testkit::writePng(tempPath("Misc/coin.png"), 32, 32, [&](int x, int y) {
            return std::hypot(x - 15.5f, y - 15.5f) < 15.0f ? Color4B{250, 200, 30, 255} : clear;
        }));
        solid("Misc/bullet_trail.png", 32, 8, {255, 240, 180, 200});
        solid("Misc/flappy_bullet.png", 40, 28, {200, 40, 40, 255});
        solid("Misc/flappy_bullet_2.png", 40, 28, {240, 140, 30, 255});
        ASSERT_TRUE(eng::testkit::writeQuadrantsPng(tempPath("Misc/flip_game.png"), 200, 160, {60, 120, 200, 255},
                                                    {90, 150, 220, 255}, {40, 90, 160, 255}, {70, 130, 210, 255}));
        ASSERT_TRUE(eng::testkit::writeQuadrantsPng(tempPath("Misc/flappy_game.png"), 200, 160, {80, 170, 80, 255},
                                                    {110, 190, 100, 255}, {50, 130, 60, 255}, {90, 170, 90, 255}));
        ASSERT_TRUE(eng::testkit::writeQuadrantsPng(tempPath("Misc/bbtan_game.png"), 200, 160, {170, 80, 80, 255},
                                                    {190, 110, 100, 255}, {130, 50, 60, 255}, {170, 90, 90, 255}));
        for (const auto& theme : ThemeManager::sharedInstance()->themes) {
            const std::string& name = theme->backgroundPicture;
            if (name.empty() || std::filesystem::exists(tempPath(name))) continue;
            std::filesystem::create_directories(std::filesystem::path(tempPath(name)).parent_path());
            // A sky that darkens towards a horizon, 540 x 480 points.
            ASSERT_TRUE(eng::testkit::writePng(tempPath(name), 540, 480, [](int x, int y) {
                const uint8_t shade = static_cast<uint8_t>(230 - y / 4);
                return Color4B{shade, static_cast<uint8_t>(shade - 20), static_cast<uint8_t>(200 + (x % 54) / 2), 255};
            }));
        }
    }

    // A tap at a point of the screen, as the player's finger gives it.
    static void tapScreen(eng::Vec2 at = eng::Vec2(540, 700)) {
        eng::EventDispatcher::instance()->touchBegan(at);
        eng::EventDispatcher::instance()->touchEnded(at);
    }
    static Theme* levelTheme(int type) { return ThemeManager::sharedInstance()->themeForType(type); }
    int blocks() const { return InteractionsManager::sharedInstance()->ignoreCount; }
    // Lets `seconds` of frames pass (60 a second, rounded up).
    void wait(float seconds) { step(static_cast<int>(std::ceil(seconds * 60.0f - 1e-3f))); }
};

}  // namespace arcade_test
