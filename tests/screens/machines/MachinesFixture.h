// The gashapon and the slot machine as a player meets them: the economy screens' fixture
// (tests/screens/popups/EconomyFixture.h) with the machines' texts and sounds, and fixture pictures
// of the test's own for the machine (a red body with a clear window over its glass), the capsule
// (a blue disc) and the coin and ticket tiles, so that pixels the tests read do not depend on the
// game's art.
#pragma once

#include "engine/base/SharedRandom.h"
#include "tests/screens/popups/EconomyFixture.h"

namespace machines_test {

using eng::Color4B;

class Machines : public economy_test::Economy {
  protected:
    void SetUp() override {
        Economy::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        writeStrings(R"({"reward.claim": "Claim", "level.play": "Play", "NEW": "NEW",
            "gift.slot.tutorial": "Tap to stop the reels", "character.new": "New skin!",
            "character.select": "Select"})");
        audio->addSound("pelnoq-jump-1.ogg", 0.1f);
        const Color4B clear{0, 0, 0, 0};
        picture("Gashapon/gashapon.png", 64, 64, [=](int x, int y) {
            // y counts rows from the top: the window is the upper half, 0.28 to 0.72 across.
            return (x >= 18 && x < 46 && y < 32) ? clear : kMachineRed;
        });
        picture("Gashapon/gashapon_ball.png", 32, 32, [=](int x, int y) {
            return std::hypot(x - 15.5f, y - 15.5f) < 15.0f ? kBallBlue : clear;
        });
        picture("Misc/coins.png", 32, 32, [](int, int) { return kCoinGold; });
        picture("Misc/tickets.png", 32, 32, [](int, int) { return kTicketGreen; });
        picture("Shop/shop_tickets.png", 32, 32, [](int, int) { return kTicketGreen; });
        eng::SharedRandom::seed(46);
    }

    template <typename Colour>
    void picture(const std::string& name, int w, int h, Colour colour) {
        std::filesystem::create_directories(std::filesystem::path(tempPath(name)).parent_path());
        ASSERT_TRUE(eng::testkit::writePng(tempPath(name), w, h, colour));
    }
    // Shows the machine with the level theme of type 0 on the running scene and lets it slide in.
    template <typename Machine>
    Machine* openMachine() {
        Machine* machine = Machine::create();
        EXPECT_NE(machine, nullptr);
        if (!machine) return nullptr;
        machine->setTheme(levelTheme(0));
        machine->show(nullptr);
        step(25);
        return machine;
    }
    // The user record's row as another reader sees it.
    int storedTickets() { return manager->database->intForQuery("SELECT tickets FROM Users"); }
    int storedCoins() { return manager->database->intForQuery("SELECT coins FROM Users"); }
    std::vector<AnalyticsEvent> economyReports() const { return sink->eventsNamed(VaroManager::GAME_ECONOMY_EVENT); }
    static std::string text(const AnalyticsEvent& event, const char* key) {
        const eng::Value* value = event.parameter(key);
        return value ? value->asString() : std::string("<none>");
    }
    static int number(const AnalyticsEvent& event, const char* key) {
        const eng::Value* value = event.parameter(key);
        return value ? value->asInt() : -999;
    }

    static constexpr Color4B kMachineRed{200, 40, 40, 255};
    static constexpr Color4B kBallBlue{40, 90, 220, 255};
    static constexpr Color4B kCoinGold{250, 200, 0, 255};
    static constexpr Color4B kTicketGreen{40, 180, 90, 255};
};

}  // namespace machines_test
