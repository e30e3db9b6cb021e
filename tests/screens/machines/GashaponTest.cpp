// The gashapon: the machine's layout and capsules, a play step by step (the ticket spent and
// stored first, the shake, the drop, the input block, the gift), the draw without gashapon
// characters, the character draw, a machine removed mid-play, and pictures.
#include "app/preview/ThemeView.h"
#include "engine/draw2d/Sprite.h"
#include "model/database/Database.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "screens/gashapon/VendingMachineView.h"
#include "screens/rewards/CharacterPopupView.h"
#include "screens/rewards/RewardPopupView.h"
#include "tests/screens/machines/MachinesFixture.h"
#include "themes/character/CharacterTheme.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/CountMaskedButtonWithBackground.h"
#include "ui/views/MaskedView.h"

#include <cmath>

namespace {

using eng::Color4B;
using eng::Vec2;

// Experience locks open with experience; gashapon locks only by force.
constexpr int kGashaponLock = 4;

class Gashapon : public machines_test::Machines {
  protected:
    VendingMachineView* openGashapon() { return openMachine<VendingMachineView>(); }

    // Gives the catalogue's first character a closed gashapon lock of its own.
    CharacterDescriptor* makeGashaponCharacter() {
        CharacterDescriptor* character = manager->characters.at(3);
        ContentLockedDescriptor* lock = ContentLockedDescriptor::create(kGashaponLock, 0, 9001);
        manager->contentLocks.push_back(lock);
        character->lock = lock;
        return character;
    }
    // Plays through `getNewCharacter` (the draw and the grant alone) until a character popup
    // shows; at most 40 draws.
    CharacterPopupView* drawUntilCharacter(VendingMachineView* machine) {
        for (int i = 0; i < 40; ++i) {
            machine->getNewCharacter();
            if (CharacterPopupView* popup = shown<CharacterPopupView>()) return popup;
            while (RewardPopupView* reward = shown<RewardPopupView>()) reward->hideStatic();
        }
        return nullptr;
    }
    // The machine picture's x offset during the shake, t seconds after the tap (x its step).
    static float shakeAt(float t, float x) {
        // Steps of -x (0.025 s), +2x, -2x, +2x, -2x, +2x (0.05 s each), -x (0.025 s).
        const float durations[7] = {0.025f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.025f};
        const float moves[7] = {-x, 2 * x, -2 * x, 2 * x, -2 * x, 2 * x, -x};
        float at = 0, offset = 0;
        for (int i = 0; i < 7; ++i) {
            if (t <= at + durations[i]) return offset + moves[i] * (t - at) / durations[i];
            at += durations[i];
            offset += moves[i];
        }
        return offset;
    }
    // The dropping capsule's y offset, t seconds after the shake ended (h the chute's height).
    static float dropAt(float t, float h) {
        if (t <= 0.1f) return -h * t / 0.1f;
        if (t <= 0.15f) return -h + 0.5f * h * (t - 0.1f) / 0.05f;
        if (t <= 0.18f) return -0.5f * h - 0.5f * h * (t - 0.15f) / 0.03f;
        return -h;
    }
};

TEST_F(Gashapon, TheMachineStandsOnTheSceneryWithEighteenCapsulesInRowsOfFiveAndFour) {
    eng::SharedRandom::seed(7);
    VendingMachineView* machine = openGashapon();
    ASSERT_NE(machine, nullptr);
    ASSERT_NE(machine->scenery, nullptr);
    const float W = 1080, H = machine->contentNode->contentSize().height;
    const float m = 0.7f * W, panel = 1.6f * m, bar = TitleBarView::barHeight();
    EXPECT_TRUE(shell_test::near(machine->machinePanel->position(), Vec2((W - m) / 2, 0.95f * H - bar)));
    EXPECT_TRUE(shell_test::near(machine->machinePanel->contentSize(), eng::Size(m, panel)));
    EXPECT_FLOAT_EQ(machine->scenery->scale, 1.25f);
    EXPECT_FLOAT_EQ(machine->scenery->bottomInset, 0.1f * panel);
    const float b = panel - machine->scenery->groundLine;
    EXPECT_TRUE(shell_test::near(machine->machine->position(), Vec2(0, b)));
    EXPECT_TRUE(shell_test::near(machine->machine->contentSize(), eng::Size(m, m)));
    EXPECT_EQ(machine->machine->localZOrder(), 10);
    EXPECT_TRUE(shell_test::near(machine->balls->position(), Vec2(0.28f * m, b + 0.5f * m)));
    EXPECT_TRUE(shell_test::near(machine->chute->position(), Vec2(0.42f * m, b + 0.285f * m)));
    EXPECT_EQ(machine->chute->localZOrder(), 20);

    // c = 0.2 × 0.44 m: rows 0 and 2 hold five, rows 1 and 3 four, 0.9 c apart.
    const float c = 0.088f * m;
    std::vector<Vec2> expected;
    for (int row = 0; row < 4; ++row) {
        const float y = c / 2 + 0.9f * c * static_cast<float>(row);
        if (row % 2 == 0) {
            for (float k : {0.5f, 1.5f, 2.5f, 3.5f, 4.5f}) expected.emplace_back(k * c, y);
        } else {
            for (float k : {1.0f, 2.0f, 3.0f, 4.0f}) expected.emplace_back(k * c, y);
        }
    }
    const auto& capsules = machine->balls->children();
    ASSERT_EQ(capsules.size(), 18u);
    for (size_t i = 0; i < capsules.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shell_test::near(capsules[i]->position(), expected[i]));
        EXPECT_TRUE(shell_test::near(capsules[i]->contentSize(), eng::Size(c, c)));
        // k / 100 of a turn, k a whole number.
        const float k = capsules[i]->rotation() / 3.6f;
        EXPECT_NEAR(k, std::round(k), 1e-3);
        EXPECT_GE(k, -1e-3);
        EXPECT_LE(k, 99 + 1e-3);
    }

    // The same seed turns the capsules the same way.
    std::vector<float> turns;
    for (eng::Node* capsule : capsules) turns.push_back(capsule->rotation());
    machine->hideStatic();
    eng::SharedRandom::seed(7);
    VendingMachineView* again = openGashapon();
    ASSERT_NE(again, nullptr);
    for (size_t i = 0; i < turns.size(); ++i) EXPECT_FLOAT_EQ(again->balls->children()[i]->rotation(), turns[i]);
    std::set<float> distinct(turns.begin(), turns.end());
    EXPECT_GT(distinct.size(), 1u);

    // The capsule waiting in the chute is out of sight, turned over.
    ASSERT_NE(again->droppingBall, nullptr);
    EXPECT_FALSE(again->droppingBall->isVisible());
    EXPECT_TRUE(shell_test::near(again->droppingBall->position(), Vec2(0.08f * m, 0.16f * m + c / 2)));
    EXPECT_FLOAT_EQ(again->droppingBall->rotation(), 180);

    // The price button: one ticket, 1.5 F high, a gap below the panel.
    const float F = 35 * 3.375f;
    ASSERT_NE(again->playButton, nullptr);
    EXPECT_EQ(again->playButton->priceType, ElementViewTypeTicket);
    EXPECT_EQ(again->playButton->priceAmount, 1);
    EXPECT_FLOAT_EQ(again->playButton->contentSize().height, 1.5f * F);
    EXPECT_NEAR(again->playButton->getFrame().origin.y, 0.95f * H - bar - panel - 33.75f, 1e-3);
    EXPECT_NEAR(again->playButton->getFrame().origin.x + again->playButton->contentSize().width / 2, W / 2, 1e-3);
}

TEST_F(Gashapon, APlaySpendsAndStoresTheTicketFirstThenShakesDropsAndGrantsWithInputBlockedThroughout) {
    user.tickets = 1;
    user.coins = 0;
    manager->persistUserDescriptor(&user);
    VendingMachineView* machine = openGashapon();
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(blocks(), 0);
    sink->clear();
    const Vec2 machineStart = machine->machine->position();
    const Vec2 ballsStart = machine->balls->position();
    const Vec2 ballStart = machine->droppingBall->position();

    tap(machine->playButton);
    // Before any step of the shake: spent, reported and stored.
    EXPECT_EQ(user.tickets, 0);
    EXPECT_EQ(storedTickets(), 0);
    const auto spent = economyReports();
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_EQ(text(spent[0], "context"), "random_gift");
    EXPECT_EQ(text(spent[0], "transaction_type"), "consumed");
    EXPECT_EQ(text(spent[0], "item_name"), "tickets");
    EXPECT_EQ(number(spent[0], "item_quantity"), -1);
    EXPECT_EQ(blocks(), 1);
    EXPECT_TRUE(machine->playing());
    EXPECT_TRUE(shell_test::near(machine->machine->position(), machineStart));

    // The shake: 0.3 s, the capsules against the machine, both back where they began.
    const float x = 0.05f * machine->machine->contentSize().width;
    for (int frame = 1; frame <= 18; ++frame) {
        SCOPED_TRACE(frame);
        step();
        const float t = static_cast<float>(frame) / 60.0f;
        EXPECT_NEAR(machine->machine->position().x - machineStart.x, shakeAt(t, x), 1e-2);
        EXPECT_NEAR(machine->balls->position().x - ballsStart.x, -shakeAt(t, x), 1e-2);
        EXPECT_FLOAT_EQ(machine->machine->position().y, machineStart.y);
        EXPECT_EQ(blocks(), 1);
    }
    EXPECT_TRUE(shell_test::near(machine->machine->position(), machineStart));
    EXPECT_TRUE(shell_test::near(machine->balls->position(), ballsStart));

    // The drop: 0.23 s down the chute and back out of sight.
    EXPECT_TRUE(machine->droppingBall->isVisible());
    const float h = machine->chute->contentSize().height;
    for (int frame = 1; frame <= 13; ++frame) {
        SCOPED_TRACE(frame);
        step();
        const float t = static_cast<float>(frame) / 60.0f;
        EXPECT_NEAR(machine->droppingBall->position().y - ballStart.y, dropAt(t, h), 1e-2);
        EXPECT_TRUE(machine->droppingBall->isVisible());
        EXPECT_EQ(shown<RewardPopupView>(), nullptr);
        EXPECT_EQ(blocks(), 1);
    }
    step();
    EXPECT_FALSE(machine->droppingBall->isVisible());
    EXPECT_TRUE(shell_test::near(machine->droppingBall->position(), ballStart));

    // With the built-in catalogue the gift is coins or tickets, granted and shown.
    RewardPopupView* reward = shown<RewardPopupView>();
    ASSERT_NE(reward, nullptr);
    ASSERT_NE(reward->gift, nullptr);
    EXPECT_FALSE(machine->playing());
    EXPECT_EQ(machine->gifts[0].get() == reward->gift.get() || machine->gifts[1].get() == reward->gift.get() ||
                  machine->gifts[2].get() == reward->gift.get(),
              true);
    EXPECT_EQ(reward->theme, levelTheme(0));
    const bool coins = reward->gift->giftType == GiftTypeCoins;
    EXPECT_EQ(user.coins, coins ? reward->gift->amount : 0);
    EXPECT_EQ(user.tickets, coins ? 0 : reward->gift->amount);
    EXPECT_EQ(storedCoins(), user.coins);
    const auto earned = economyReports();
    ASSERT_EQ(earned.size(), 2u);
    EXPECT_EQ(text(earned[1], "transaction_type"), "earned");
    EXPECT_EQ(text(earned[1], "context"), "random_gift");
    // The reward popup's own slide holds the only block left; then input is free.
    EXPECT_EQ(blocks(), 1);
    step(25);
    EXPECT_EQ(blocks(), 0);
}

TEST_F(Gashapon, WithoutATicketAPlayOnlyShakesTheTicketCounter) {
    user.tickets = 0;
    VendingMachineView* machine = openGashapon();
    ASSERT_NE(machine, nullptr);
    sink->clear();
    const size_t noCoin = started("NoCoin.ogg");
    tap(machine->playButton);
    EXPECT_EQ(started("NoCoin.ogg"), noCoin + 1);
    EXPECT_TRUE(economyReports().empty());
    EXPECT_EQ(blocks(), 0);
    EXPECT_FALSE(machine->playing());
    step(40);
    EXPECT_EQ(shown<RewardPopupView>(), nullptr);
    EXPECT_EQ(user.tickets, 0);
}

// The catalogue holds no gashapon character: the character draw is left out and every play ends
// with coins or tickets, input free again.
TEST_F(Gashapon, WithoutGashaponCharactersEveryPlayGivesCoinsOrTicketsAndEndsUnblocked) {
    ASSERT_TRUE(manager->gashaponCharacters(false).empty());
    const int plays = 12;
    user.tickets = plays;
    user.coins = 0;
    VendingMachineView* machine = openGashapon();
    ASSERT_NE(machine, nullptr);
    int coins = 0, tickets = 0;
    std::set<int> amounts;
    for (int play = 0; play < plays; ++play) {
        SCOPED_TRACE(play);
        const int ticketsBefore = user.tickets;
        tap(machine->playButton);
        ASSERT_TRUE(machine->playing());
        step(33);
        ASSERT_FALSE(machine->playing());
        EXPECT_EQ(shown<CharacterPopupView>(), nullptr);
        RewardPopupView* reward = shown<RewardPopupView>();
        ASSERT_NE(reward, nullptr);
        const RandomGiftDescriptor& gift = *reward->gift;
        ASSERT_TRUE(gift.giftType == GiftTypeCoins || gift.giftType == GiftTypeTickets);
        amounts.insert(gift.amount);
        if (gift.giftType == GiftTypeCoins) coins += gift.amount;
        else tickets += gift.amount;
        EXPECT_EQ(user.tickets, ticketsBefore - 1 + (gift.giftType == GiftTypeTickets ? gift.amount : 0));
        step(25);
        EXPECT_EQ(blocks(), 0);
        reward->hideStatic();
    }
    EXPECT_EQ(user.coins, coins);
    EXPECT_EQ(user.tickets, tickets);
    // The seed gives all three gifts.
    EXPECT_EQ(amounts, (std::set<int>{2, 100, 500}));
    EXPECT_TRUE(logs().contains("VendingMachineView: the catalogue holds no gashapon character"));
}

TEST_F(Gashapon, ACharacterDrawUnlocksAClosedGashaponCharacterAndShowsItAsNew) {
    struct Case {
        const char* what;
        bool openedBefore;
        bool ribbon;
        size_t reports;
    };
    const Case cases[] = {{"closed", false, true, 1}, {"every one open", true, false, 0}};
    CharacterDescriptor* character = makeGashaponCharacter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.openedBefore) manager->unlockCharacter(character);
        ASSERT_EQ(character->lock->locked(), !c.openedBefore);
        VendingMachineView* machine = openGashapon();
        ASSERT_NE(machine, nullptr);
        sink->clear();
        const size_t purchase = started("win-star.ogg");
        CharacterPopupView* popup = drawUntilCharacter(machine);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->character, character);
        EXPECT_EQ(popup->markedNew, c.ribbon);
        EXPECT_EQ(popup->theme, machine->theme);
        step(25);
        EXPECT_EQ(popup->ribbon != nullptr, c.ribbon);
        EXPECT_EQ(sink->eventsNamed("UNLOCK_CHARACTER").size(), c.reports);
        EXPECT_FALSE(character->lock->locked());
        EXPECT_GE(started("win-star.ogg"), purchase + 1);
        popup->hideStatic();
        machine->hideStatic();
        step();
    }
    EXPECT_EQ(VendingMachineView::unlockedCharacter(manager->gashaponCharacters(false)).size(), 1u);
    EXPECT_TRUE(VendingMachineView::lockedCharacter(manager->gashaponCharacters(false)).empty());
}

// Removed at any moment of a play, the machine gives back the block it raised, once.
TEST_F(Gashapon, AMachineRemovedMidPlayLeavesTheBlockCountAsItWas) {
    struct Case {
        const char* what;
        int frames;
    };
    const Case cases[] = {{"at the tap", 0}, {"mid-shake", 9}, {"mid-drop", 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user.tickets = 1;
        VendingMachineView* machine = openGashapon();
        ASSERT_NE(machine, nullptr);
        // Another block of someone else's stays in force throughout.
        InteractionsManager::sharedInstance()->beginIgnoringInteractionEvents();
        ASSERT_EQ(blocks(), 1);
        machine->OnPlayButtonClicked(nullptr);
        ASSERT_EQ(blocks(), 2);
        step(c.frames);
        EXPECT_EQ(blocks(), 2);
        machine->removeFromParent();
        EXPECT_EQ(blocks(), 1);
        step(40);
        EXPECT_EQ(blocks(), 1);
        EXPECT_EQ(shown<RewardPopupView>(), nullptr);
        InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
        ASSERT_EQ(blocks(), 0);
    }
}

TEST_F(Gashapon, PicturesOfTheIdleMachineAndOfTheDrop) {
    user.tickets = 3;
    VendingMachineView* machine = openGashapon();
    ASSERT_NE(machine, nullptr);
    savePicture("screens_gashapon_idle");
    // A capsule shows through the machine's clear window, behind the glass.
    const eng::Vec2 capsule = machine->balls->convertToWorldSpace(machine->balls->children()[2]->position());
    const Color4B seen = pixel(static_cast<int>(capsule.x), static_cast<int>(capsule.y));
    EXPECT_GT(seen.b, seen.r) << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
    // The machine's body is the fixture's red.
    const eng::Vec2 body = machine->machine->convertToWorldSpace(eng::Vec2(0.5f * machine->machine->contentSize().width,
                                                                           0.2f * machine->machine->contentSize().width));
    EXPECT_TRUE(eng::testkit::colorNear(pixel(static_cast<int>(body.x), static_cast<int>(body.y)), kMachineRed, 3));

    tap(machine->playButton);
    step(18 + 6);
    savePicture("screens_gashapon_drop");
    const eng::Vec2 drop = machine->droppingBall->convertToWorldSpace(
        eng::Vec2(machine->droppingBall->contentSize().width / 2, machine->droppingBall->contentSize().height / 2));
    EXPECT_TRUE(eng::testkit::colorNear(pixel(static_cast<int>(drop.x), static_cast<int>(drop.y)), kBallBlue, 8));
    step(30);
    savePicture("screens_gashapon_gift");
}

}  // namespace
