// The economy screens as a player meets them: the shell screens' fixture
// (tests/app/screens/ScreensFixture.h) on a 1080 x 1920 screen (one point is 3.375 pixels), the
// economy screens registered, the texts they show, and fixture pictures of the test's own for the
// ray, the power-ups and the shop (found before the game's), so that pixels the tests read do not
// depend on the game's art.
#pragma once

#include "app/registry/ScreenRegistry.h"
#include "model/gifts/GiftPresenter.h"
#include "model/gifts/RandomGiftDescriptor.h"
#include "screens/registration/EconomyScreens.h"
#include "tests/app/screens/ScreensFixture.h"

#include <filesystem>

namespace economy_test {

using screens_test::bridgeCall;
using screens_test::Calls;
using eng::Color4B;

class Economy : public screens_test::Screens {
  protected:
    Economy() : Screens(1080, 1920) {}

    void SetUp() override {
        Screens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ScreenRegistry::clear();
        registerEconomyScreens();
        writeStrings(R"({"skins.title": "Skins", "character.select": "Select", "character.new": "New skin!",
            "sword.new": "New sword!", "reward.claim": "Claim", "NEW": "NEW", "shop.title": "Shop",
            "shop.specialoffer": "Special offer", "daily.reward.title": "Daily reward",
            "powerups.5": "Golden katana", "powerups.6": "Golden star", "vip.popup.powerup": "Golden gun",
            "powerups.2": "Reload", "powerups.3": "Rocket", "powerups.4": "Grenade"})");
        for (const char* sound : {"win-star.ogg", "UseItemGood.ogg"}) audio->addSound(sound, 0.2f);
        writeFixturePictures();
        manager->updateCurrentCharacter();
        manager->updateCurrentSword();
        javaCalls();
    }
    void TearDown() override {
        scene()->removeAllChildren();
        unregisterEconomyScreens();
        ScreenRegistry::clear();
        Screens::TearDown();
    }

    // A white ray, a gold katana and star, coin and ticket piles in their own colours, the banner.
    void writeFixturePictures() {
        auto solid = [&](const std::string& name, int w, int h, Color4B colour) {
            std::filesystem::create_directories(std::filesystem::path(tempPath(name)).parent_path());
            ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath(name), w, h, colour));
        };
        solid("VIP/vip_ray.png", 64, 8, {255, 255, 255, 255});
        solid("PowerUps/golden_katana_powerups.png", 32, 32, {230, 180, 20, 255});
        solid("PowerUps/golden_shuriken_powerups.png", 32, 32, {200, 150, 40, 255});
        solid("PowerUps/golden_gun_2.png", 32, 32, {180, 140, 0, 255});
        solid("PowerUps/shop_image.png", 64, 24, {120, 40, 160, 255});
        solid("Shop/shop_coin_pile.png", 32, 32, {250, 200, 0, 255});
        solid("Shop/shop_coins.png", 32, 32, {240, 160, 0, 255});
    }

    // Shows through the registry, then lets the slide end.
    PopupView* open(ShellScreen screen, ScreenRequest request) {
        if (!request.theme) request.theme = levelTheme(0);
        PopupView* popup = ScreenRegistry::open(screen, request);
        step(25);
        return popup;
    }
    template <typename Kind>
    Kind* shown() const {
        for (eng::Node* child : scene()->children())
            if (auto* popup = dynamic_cast<Kind*>(child)) return popup;
        return nullptr;
    }
    template <typename Kind>
    int countShown() const {
        int n = 0;
        for (eng::Node* child : scene()->children()) n += dynamic_cast<Kind*>(child) ? 1 : 0;
        return n;
    }
    // The video of `placement` is ready and will end with `answer` ("<placement>#1" watched).
    void videoWillAnswer(const std::string& placement, const std::string& answer) {
        standin::answer("isAdReady:" + placement, std::string("true"));
        standin::videoResults(placement, {answer});
    }
    void savePicture(const std::string& name) {
        step();
        dumpFrame(name);
    }
    std::unique_ptr<RandomGiftDescriptor> gift(GiftType type, int powerUp, int amount,
                                               const std::string& key = "") const {
        return std::unique_ptr<RandomGiftDescriptor>(RandomGiftDescriptor::gift(type, powerUp, amount, 1, key));
    }
};

}  // namespace economy_test
