// The experience-shop offer: the draws by world and balance, the cards' places, buying with coins
// and by video, and its picture.
#include "engine/base/SharedRandom.h"
#include "model/database/Database.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "screens/rewards/CharacterPopupView.h"
#include "screens/rewards/RewardShopPopupView.h"
#include "tests/screens/popups/EconomyFixture.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/MaskedButtonWithBackground.h"

#include <set>

namespace {

using economy_test::Calls;
using eng::Color4B;

// Fixture for the experience shop. It has two worlds at positions 0 and 1, each with one level at
// position 4, so a test picks a world by passing a level, or none by passing null. Tests that need
// a live popup use openAfter. Those that only judge what was drawn use drawAfter, which can be
// repeated many times within a test.
class RewardShop : public economy_test::Economy {
  protected:
    void SetUp() override {
        Economy::SetUp();
        // A skip or fatal failure inside the base SetUp only leaves that function, so it has to be
        // asked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        for (int i = 0; i < 2; ++i) {
            worlds[i].setPosition(i);
            levels[i].world = &worlds[i];
            levels[i].setPosition(4);
        }
        // A fixed seed, so that the expectations about what turns up within a few draws do not
        // change from run to run.
        eng::SharedRandom::seed(7);
    }
    // A null level is allowed and stands for opening the shop without a world. The cast is
    // unchecked and relies on the registry giving this popup for RewardShop.
    RewardShopPopupView* openAfter(LevelDescriptor* level) {
        ScreenRequest request;
        request.level = level;
        return static_cast<RewardShopPopupView*>(open(ShellScreen::RewardShop, request));
    }
    // The offers and prices of one popup drawn at its layout, without letting it slide in.
    struct Draw {
        // Copies owned by the draw, because the popup is already hidden when they are examined.
        std::vector<std::unique_ptr<RandomGiftDescriptor>> offers;
        std::vector<int> prices;
    };
    // Opens the popup straight through the registry, copies its result and hides it again. If no
    // popup comes, the draw is empty, so callers assert the sizes before they index.
    Draw drawAfter(LevelDescriptor* level) {
        ScreenRequest request;
        request.level = level;
        request.theme = levelTheme(0);
        auto* popup = static_cast<RewardShopPopupView*>(ScreenRegistry::open(ShellScreen::RewardShop, request));
        Draw draw;
        if (!popup) return draw;
        // The popup holds its offers by plain pointer, so each is rebuilt field by field before
        // hideStatic.
        for (const RandomGiftDescriptor* offer : popup->offers)
            draw.offers.emplace_back(RandomGiftDescriptor::gift(offer->giftType, offer->powerUpType, offer->amount,
                                                                offer->weight, offer->identifier));
        draw.prices = popup->prices;
        popup->hideStatic();
        return draw;
    }
    // Being a set, this drops duplicates: its size tells how many kinds of power-up are offered,
    // not how many cards.
    static std::set<int> powerUpsOffered(const RewardShopPopupView* popup) {
        std::set<int> found;
        for (const RandomGiftDescriptor* offer : popup->offers)
            if (offer->giftType == GiftTypePowerUp) found.insert(offer->powerUpType);
        return found;
    }
    WorldDescriptor worlds[2];
    LevelDescriptor levels[2];
};

TEST_F(RewardShop, ThePowerUpFollowsTheLevelsWorldAndComesTwoOrThree) {
    struct Case {
        const char* what;
        int world;  // -1: no level
        std::set<int> allowed;
    };
    // World position 0 allows only power-up 5 and position 1 only power-up 6. Without a level
    // either may come.
    const Case cases[] = {{"classic", 0, {5}}, {"throwing star", 1, {6}}, {"no level", -1, {5, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gathered over all eight draws and compared for equality at the end. For "no level" this
        // means that both 5 and 6 must turn up at least once, not merely that nothing else does.
        std::set<int> seen;
        for (int run = 0; run < 8; ++run) {
            const Draw draw = drawAfter(c.world < 0 ? nullptr : &levels[c.world]);
            ASSERT_EQ(draw.offers.size(), 3u);
            int powerUps = 0;
            for (const auto& offer : draw.offers) {
                if (offer->giftType != GiftTypePowerUp) continue;
                ++powerUps;
                EXPECT_TRUE(c.allowed.count(offer->powerUpType));
                EXPECT_GE(offer->amount, 2);
                EXPECT_LE(offer->amount, 3);
                seen.insert(offer->powerUpType);
            }
            EXPECT_EQ(powerUps, 1);
            // No item is offered twice.
            EXPECT_NE(draw.offers[0]->identifier + "#" + std::to_string(draw.offers[0]->giftType),
                      draw.offers[1]->identifier + "#" + std::to_string(draw.offers[1]->giftType));
        }
        step();
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST_F(RewardShop, TheCardsStandInThreeColumnsOfTheCardsWidth) {
    RewardShopPopupView* popup = openAfter(&levels[0]);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->buttons.size(), 3u);
    // Each column starts one card and one gap after the last: 33.75 + 243 + 33.75 = 310.5, and
    // 310.5 + 276.75 = 587.25.
    const float xs[] = {33.75f, 310.5f, 587.25f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const eng::Rect frame = popup->buttons[i]->getFrame();
        EXPECT_NEAR(frame.origin.x, xs[i], 1e-3);
        EXPECT_NEAR(frame.size.width, 243, 1e-3);
        EXPECT_NEAR(frame.size.height, 0.4f * 243, 1e-3);
        EXPECT_EQ(popup->buttons[i]->FrameCompatible::tag, i);
    }
}

TEST_F(RewardShop, ThePricesFollowTheBalance) {
    struct Case {
        const char* what;
        int coins;
        bool free;
    };
    // With 7000 coins all three cards are priced. With none the third card is free, while the
    // first two keep prices the player cannot pay.
    const Case cases[] = {{"rich", 7000, false}, {"poor", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int run = 0; run < 6; ++run) {
            // Set before the popup opens, because the prices are drawn at its layout.
            user.coins = c.coins;
            const Draw draw = drawAfter(&levels[0]);
            ASSERT_EQ(draw.prices.size(), 3u);
            for (int i = 0; i < 3; ++i) {
                const int price = draw.prices[i];
                if (c.free && i == 2) {
                    EXPECT_EQ(price, 0);
                    continue;
                }
                // Together with the step of 200 this leaves sixteen possible prices: 4000, 4200
                // and so on up to 7000.
                EXPECT_GE(price, 4000);
                EXPECT_LE(price, 7000);
                EXPECT_EQ(price % 200, 0);
            }
        }
        step();
    }
}

TEST_F(RewardShop, APricedPurchaseSpendsStoresPresentsTheItemAndDisablesItsButton) {
    // Enough for two purchases at the highest price of 7000, so the second tap below cannot fail
    // for want of coins. Only the disabled button can stop it.
    user.coins = 20000;
    RewardShopPopupView* popup = nullptr;
    int index = -1;
    // A draw whose first card is a skin or sword.
    for (int run = 0; run < 10 && index < 0; ++run) {
        popup = openAfter(&levels[0]);
        ASSERT_NE(popup, nullptr);
        // Only the first two cards are considered. With one power-up among the three offers, at
        // least one of these two is a skin or sword.
        if (popup->offers[0]->giftType != GiftTypePowerUp) index = 0;
        else if (popup->offers[1]->giftType != GiftTypePowerUp) index = 1;
        if (index < 0) {
            // A rejected popup is taken away before the next is opened, so that the taps and the
            // checks meet one shop only.
            popup->hideStatic();
            step();
        }
    }
    ASSERT_GE(index, 0);
    // Gives the popup time to come in before its button is tapped.
    wait(3.4f);
    const int price = popup->prices[index];
    tap(popup->buttons[index]);
    step(25);
    EXPECT_EQ(user.coins, 20000 - price);
    // The balance must reach the database as well, not only the user in memory.
    EXPECT_EQ(manager->database->intForQuery("SELECT coins FROM Users"), 20000 - price);
    EXPECT_FALSE(popup->buttons[index]->isEnabled());
    EXPECT_TRUE(onScene(popup));
    CharacterPopupView* presented = shown<CharacterPopupView>();
    ASSERT_NE(presented, nullptr);
    // The item is already paid for, so it is presented as new but with nothing left to claim.
    EXPECT_FALSE(presented->claimable);
    EXPECT_TRUE(presented->markedNew);
    // The presentation is closed before the second tap. Any CharacterPopupView counted afterwards
    // could then only come from a second purchase.
    presented->hideStatic();
    step();
    // A second tap does nothing.
    tap(popup->buttons[index]);
    step(25);
    EXPECT_EQ(user.coins, 20000 - price);
    EXPECT_EQ(countShown<CharacterPopupView>(), 0);
}

TEST_F(RewardShop, APriceThePlayerCannotPayShakesTheCoinsAndChangesNothing) {
    // 4100 lies between the two lowest prices, 4000 and 4200, so a card priced at 4200 or more is
    // out of reach.
    user.coins = 4100;
    RewardShopPopupView* popup = openAfter(&levels[0]);
    ASSERT_NE(popup, nullptr);
    int index = -1;
    for (int i = 0; i < 3; ++i)
        if (popup->prices[i] > user.coins) index = i;
    // Fails here, rather than tapping a card that can be paid, if the draw holds no price above
    // the balance.
    ASSERT_GE(index, 0);
    wait(3.4f);
    // Counted before the tap, so that the check is on one more start of the sound and not on a
    // total.
    const size_t noCoins = started("NoCoin.ogg");
    tap(popup->buttons[index]);
    step();
    EXPECT_EQ(user.coins, 4100);
    EXPECT_EQ(started("NoCoin.ogg"), noCoins + 1);
    EXPECT_TRUE(popup->buttons[index]->isEnabled());
}

TEST_F(RewardShop, AFreeOfferIsReceivedByVideoOnly) {
    struct Case {
        const char* what;
        const char* answer;
        bool granted;
    };
    // The answer is the request's name, a "#" and a digit: 1 for a video watched to its reward, 0
    // for one that was not.
    const Case cases[] = {{"not watched", "gift_mfzs#0", false}, {"watched", "gift_mfzs#1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty balance is what makes the third card free. It is set again for each case.
        user.coins = 0;
        RewardShopPopupView* popup = openAfter(&levels[0]);
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->prices[2], 0);
        wait(3.4f);
        // The answer is arranged before the tap and reaches the popup only at deliver().
        videoWillAnswer("gift_mfzs", c.answer);
        tap(popup->buttons[2]);
        deliver();
        step(25);
        EXPECT_EQ(popup->buttons[2]->isEnabled(), !c.granted);
        EXPECT_EQ(sink->eventsNamed("RV Shop Claim").size(), c.granted ? 1u : 0u);
        EXPECT_EQ(user.coins, 0);
        scene()->removeAllChildren();
        step();
        // Requests left from this case must not be counted or answered in the next.
        QuarixSdk::sharedInstance()->clearVideoRequests();
    }
}

// Opens locks until a single experience item is left, then looks at how the three cards are
// filled.
TEST_F(RewardShop, WithOneSwordAndNoCharacterTheSecondOfferComesFromThePowerUps) {
    // Every experience item but one sword opens.
    SwordDescriptor* kept = nullptr;
    // Keeps the first sword with this lock type. The test on kept stops later ones from replacing
    // it.
    for (SwordDescriptor* sword : manager->swords)
        if (sword->lock && sword->lock->unlockType == 8 && !kept) kept = sword;
    ASSERT_NE(kept, nullptr);
    for (CharacterDescriptor* item : manager->characters)
        if (item->lock) item->lock->forceUnlocked(false);
    for (SwordDescriptor* item : manager->swords)
        if (item->lock && item != kept) item->lock->forceUnlocked(false);
    // The one item left is the kept sword, so no character can be drawn.
    ASSERT_EQ(manager->XPAvailableSwords().size() + manager->XPAvailableCharacters().size(), 1u);
    // The shop is not to be offered with so few items, yet opening it directly still works. The
    // test uses that to see how the missing item is replaced.
    EXPECT_FALSE(RewardShopPopupView::canShowShop());
    RewardShopPopupView* popup = openAfter(nullptr);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->offers.size(), 3u);
    int swords = 0;
    for (const RandomGiftDescriptor* offer : popup->offers) swords += offer->giftType == GiftTypeSword ? 1 : 0;
    EXPECT_EQ(swords, 1);
    // One sword leaves two cards, and two different power-ups fill them, so the replacement does
    // not repeat the power-up already offered.
    EXPECT_EQ(powerUpsOffered(popup), (std::set<int>{5, 6}));
}

TEST_F(RewardShop, APictureOfTheOffer) {
    // Without coins the picture holds both kinds of card: two with a price and the free one.
    user.coins = 0;
    RewardShopPopupView* popup = openAfter(nullptr);
    ASSERT_NE(popup, nullptr);
    wait(3.5f);
    savePicture("screens_reward_shop_popup");
    ASSERT_NE(popup->titleBar, nullptr);
    EXPECT_NE(popup->titleBar->coinCounter, nullptr);
}

}  // namespace
