// The season popups as a player meets them: the home fixture (tests/app/home/HomeFixture.h) with
// the seasons' strings and stand-in pictures, fixture seasons of the test's own in the world
// manager's list (the game builds none), and factories of the test's own for the character and
// reward popups, which record what they are asked to show and answer a small card naming it.
#pragma once

#include "app/registry/ScreenRegistry.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/text/Label.h"
#include "model/gifts/RandomGiftDescriptor.h"
#include "model/seasons/SeasonGiftDescriptor.h"
#include "tests/app/home/HomeFixture.h"
#include "ui/popup/PopupView.h"
#include "ui/views/NodeWithTopPadding.h"

#include <memory>
#include <string>
#include <vector>

namespace seasons_test {

// A card that names what it shows in one black line.
class NamingCard : public PopupView {
  public:
    static NamingCard* create(const std::string& text) {
        NamingCard* card = eng::createAutoreleased<NamingCard>();
        if (card) card->text = text;
        return card;
    }
    float layoutContent(float width) override {
        eng::Label* label = ApplicationUtils::createLabel(text, SettingsManager::sharedInstance()->boldFontName, 18,
                                                          eng::Size(0, 0), eng::TextHAlignment::Center,
                                                          eng::TextVAlignment::Center);
        const float height = 0.3f * width;
        if (label) {
            label->setTextColor(eng::Color4B(0, 0, 0, 255));
            label->setPosition(eng::Vec2(width / 2, height / 2));
            contentNode->addChild(label);
        }
        return height;
    }
    std::string text;
};

// What a factory was asked for.
struct Shown {
    ShellScreen screen;
    ScreenRequest request;
    // The gift as it was when the popup was asked for.
    GiftType giftType = GiftTypeCoins;
    int amount = 0;
};

class Seasons : public home_test::Home {
  protected:
    void SetUp() override {
        Home::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        writeStrings(R"({"NEW": "NEW", "level.play": "PLAY", "seasons.title": "Seasons",
            "operation.reward.title": "Season rewards", "normal.title": "Classic"})");
        using eng::Color4B;
        auto solid = [&](const std::string& name, Color4B colour) {
            std::filesystem::create_directories(std::filesystem::path(tempPath(name)).parent_path());
            ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath(name), 64, 64, colour)) << name;
        };
        solid("Shop/shop_coin_pile.png", {240, 200, 40, 255});
        solid("Shop/shop_coins.png", {200, 140, 20, 255});
        solid("Shop/shop_tickets.png", {200, 60, 160, 255});
        solid("Shop/shop_ticket.png", {120, 30, 100, 255});
        ASSERT_TRUE(eng::testkit::writePng(tempPath("normal_reward.png"), 64, 64, [](int x, int y) {
            // A green gift box with a red ribbon.
            return (std::abs(x - 32) < 5 || std::abs(y - 32) < 5) ? Color4B(210, 40, 40, 255)
                                                                  : Color4B(60, 170, 80, 255);
        }));
        ASSERT_TRUE(eng::testkit::writePng(tempPath("pumpkin_season.png"), 200, 120, [](int, int y) {
            return y < 80 ? Color4B(40, 20, 70, 255) : Color4B(230, 120, 20, 255);
        }));
        ASSERT_TRUE(eng::testkit::writePng(tempPath("snow_season.png"), 200, 120, [](int, int y) {
            return y < 80 ? Color4B(120, 170, 230, 255) : Color4B(245, 245, 250, 255);
        }));
        for (ShellScreen screen : {ShellScreen::Character, ShellScreen::Reward}) {
            ScreenRegistry::setFactory(screen, [this, screen](const ScreenRequest& request) -> PopupView* {
                Shown shown{screen, request};
                if (request.gift) {
                    shown.giftType = request.gift->giftType;
                    shown.amount = request.gift->amount;
                }
                shownPopups.push_back(shown);
                std::string text = screen == ShellScreen::Character ? "character " : "reward x";
                if (screen == ShellScreen::Character && request.character)
                    text += request.character->theme->type + (request.markedNew ? " (new)" : "");
                if (request.gift) text += std::to_string(request.gift->amount);
                return NamingCard::create(text);
            });
        }
    }
    void TearDown() override {
        ScreenRegistry::clear();
        if (manager) manager->seasons.clear();
        Home::TearDown();
    }

    // A fixture season at `position` (1000 and up) of one page of `levels` levels, its picture and
    // name, listed in the world manager.
    home_test::TestSeason& addSeason(int position, const std::string& name, const std::string& picture,
                                     int levels = 12) {
        seasons.push_back(std::make_unique<home_test::TestSeason>(1, levels, std::vector<ThemeType>{2}));
        SeasonDescriptor* season = seasons.back()->season.get();
        season->setPosition(position);
        season->name = name;
        season->picture = picture;
        manager->seasons.push_back(season);
        return *seasons.back();
    }
    // Appends a gift to the season's ladder, as the catalogue does.
    static SeasonGiftDescriptor* addGift(SeasonDescriptor* season, GiftType type, int amount, int stars,
                                         const std::string& characterKey = "") {
        SeasonGiftDescriptor* gift = SeasonGiftDescriptor::gift(type, 0, characterKey, amount, stars);
        gift->season = season;
        gift->referenceId = static_cast<int>(season->gifts.size());
        season->gifts.push_back(gift);
        return gift;
    }
    // The season's first `count` levels won with `stars` each.
    static void win(SeasonDescriptor* season, int count, int stars) {
        for (int i = 0; i < count; ++i) season->levels.at(static_cast<size_t>(i))->setStars(stars);
    }
    // The SeasonGifts rows of the season in the progress file.
    int storedGifts(int seasonPosition) {
        return manager->database->intForQuery("SELECT COUNT(*) FROM SeasonGifts WHERE season = " +
                                               std::to_string(seasonPosition));
    }
    template <typename Kind>
    Kind* shown() const {
        for (eng::Node* child : scene()->children())
            if (auto* popup = dynamic_cast<Kind*>(child)) return popup;
        return nullptr;
    }

    std::vector<std::unique_ptr<home_test::TestSeason>> seasons;
    std::vector<Shown> shownPopups;
};

}  // namespace seasons_test
