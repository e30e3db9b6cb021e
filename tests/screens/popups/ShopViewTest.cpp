// The shop: its two rows of cards, the crediting of a card, the video card, the price buttons that
// buy nothing (no store) and the restore button.
#include "engine/core/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "model/shop/BundleDescriptor.h"
#include "model/shop/BundleManager.h"
#include "screens/shop/ShopView.h"
#include "screens/shop/ShopViewItem.h"
#include "tests/app/screens/TextContrast.h"
#include "tests/screens/popups/EconomyFixture.h"
#include "ui/bars/HeaderBarView.h"
#include "ui/bars/ShopViewFactory.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/IconSpriteMaskedButtonWithBackground.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/counters/ElementCountView.h"
#include "ui/views/BackgroundColorView.h"

#include <filesystem>

namespace {

using eng::Color4B;

// Fixture for the shop, with known strings, plain coloured pictures and a bundle list of its own,
// so that a test may hide a bundle without touching the launch's list. Its helpers read counters
// and analytics events as text, which lets the tests compare them with tables of strings.
class Shop : public economy_test::Economy {
  protected:
    void SetUp() override {
        Economy::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Written before the bundles are initialised below, since the tests expect the bundles to
        // carry these names.
        writeStrings(R"({"shop.title": "Shop", "shop.restore": "Restore", "shop.bundle.starter": "STARTER",
            "shop.bundle.bullet": "BULLET", "shop.bundle.killer": "KILLER", "shop.bundle.assassin": "ASSASSIN"})");
        writeFixturePictures();
        // An ASSERT inside a lambda leaves only the lambda. SetUp goes on, but the fatal failure
        // is recorded and the test's body does not run.
        auto solid = [&](const std::string& name, Color4B colour) {
            ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath(name), 32, 32, colour));
        };
        // The Picture test looks for exactly this red on the video card.
        solid("Shop/shop_ticket.png", {200, 40, 40, 255});
        solid("Shop/shop_coin_bag.png", {200, 120, 40, 255});
        solid("Shop/shop_coin_suitcase.png", {120, 80, 40, 255});
        solid("Shop/shop_coin_safe.png", {90, 90, 110, 255});
        // The launch's bundles, the test's own copy.
        saved_ = BundleManager::sharedInstance()->bundles;
        BundleManager::sharedInstance()->bundles.clear();
        BundleManager::sharedInstance()->initialize();
    }
    void TearDown() override {
        // The cards point to their bundles, so the nodes leave the scene before the bundles are
        // deleted.
        scene()->removeAllChildren();
        for (BundleDescriptor* bundle : BundleManager::sharedInstance()->bundles) delete bundle;
        BundleManager::sharedInstance()->bundles = saved_;
        Economy::TearDown();
    }

    ShopView* openShop() { return static_cast<ShopView*>(open(ShellScreen::Shop, ScreenRequest())); }
    // A missing counter and a counter without a label both give an empty text, so a table can
    // write "" for "no counter here".
    static std::string countText(const ElementCountView* count) {
        return count && count->label ? count->label->string() : "";
    }
    // The events gathered since the sink was last cleared, in the order in which they were
    // reported.
    std::vector<AnalyticsEvent> economy() const { return sink->eventsNamed("game_economy"); }
    // A missing parameter gives an empty text instead of a null access, and numbers are compared
    // as text, such as "8000".
    static std::string parameter(const AnalyticsEvent& event, const char* key) {
        const eng::Value* value = event.parameter(key);
        return value ? value->asString() : "";
    }
    // Tells an update of the stored user from the adding of a second row.
    int userRows() { return manager->database->intForQuery("SELECT COUNT(*) FROM Users"); }

  private:
    std::vector<BundleDescriptor*> saved_;
};

TEST_F(Shop, ThePackRowLeadsWithTheVideoTicketThenTheFourPacks) {
    ShopView* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->packCards.size(), 5u);
    struct Case {
        const char* coins;
        const char* tickets;
        const char* picture;
    };
    // An empty coins text marks the card that has no coin counter at all, which is the video
    // ticket's.
    const Case cases[] = {{"", "+1", "Shop/shop_ticket.png"},
                          {"+8000", "+7", "Shop/shop_coin_pile.png"},
                          {"+18000", "+15", "Shop/shop_coin_bag.png"},
                          {"+40000", "+40", "Shop/shop_coin_suitcase.png"},
                          {"+100000", "+100", "Shop/shop_coin_safe.png"}};
    // The height of the row, from which the other measures of a card follow. At 432 a card is
    // 475.2 wide with corners of 64.8.
    const float R = shop->packCards[0]->getFrame().size.height;
    float previousRight = 0;
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const ShopViewItem* card = shop->packCards[i];
        // Tests the first character of the expected text: for "" it is the terminating zero, so no
        // counter is expected.
        EXPECT_EQ(card->coinCount != nullptr, *cases[i].coins != 0);
        EXPECT_EQ(countText(card->coinCount), cases[i].coins);
        EXPECT_EQ(countText(card->ticketCount), cases[i].tickets);
        EXPECT_EQ(card->pictureName, cases[i].picture);
        EXPECT_EQ(card->video, i == 0);
        EXPECT_EQ(card->videoButton != nullptr, i == 0);
        EXPECT_EQ(card->priceButton != nullptr, i != 0);
        EXPECT_FLOAT_EQ(card->getFrame().size.width, 1.1f * R);
        EXPECT_FLOAT_EQ(card->cornerRadius, 0.15f * R);
        // The counts stand in the top fifth of the card.
        if (card->ticketCount) {
            // A frame's y is its upper edge measured upwards from the parent's bottom, so a y of R
            // puts the counts flush with the top of the card.
            EXPECT_FLOAT_EQ(card->ticketCount->getFrame().origin.y, R);
        }
        if (i > 0) {
            // Half of the 33.75 margin, that is 16.875, lies between the right edge of one card
            // and the left edge of the next.
            EXPECT_NEAR(card->getFrame().origin.x - previousRight, 0.5f * 33.75f, 1e-3);
        }
        previousRight = card->getFrame().origin.x + card->getFrame().size.width;
    }
}

TEST_F(Shop, BundleCardsLeaveOutHiddenBundlesAndTakeTheColourOfTheirPosition) {
    struct Case {
        const char* what;
        bool starterHidden;
        std::vector<std::string> names;
        std::vector<const char*> colours;
    };
    // The colour goes with the bundle's place in the whole list, not in the visible row. With the
    // starter hidden, the bullet bundle moves to the first card but keeps 2ad832 and does not take
    // over the starter's 1bc7f7.
    const Case cases[] = {
        {"the launch's list", false, {"STARTER", "BULLET", "KILLER", "ASSASSIN"},
         {"1bc7f7", "2ad832", "eed60a", "f7ac1b"}},
        {"starter hidden", true, {"BULLET", "KILLER", "ASSASSIN"}, {"2ad832", "eed60a", "f7ac1b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The starter is at index 1 of the manager's list, although it is the first card of the
        // row. The flag is set before the shop opens, because the cards are made from the list
        // then.
        BundleManager::sharedInstance()->bundles[1]->hidden = c.starterHidden;
        ShopView* shop = openShop();
        ASSERT_NE(shop, nullptr);
        ASSERT_EQ(shop->bundleCards.size(), c.names.size());
        // Card i is matched with the i-th expected name, so this checks the order of the row as
        // well as its content.
        for (size_t i = 0; i < c.names.size(); ++i) {
            const ShopViewItem* card = shop->bundleCards[i];
            ASSERT_NE(card->bundle, nullptr);
            EXPECT_EQ(card->bundle->name, c.names[i]);
            const eng::Color4F colour = Utils::ColorManager::colorForHex(c.colours[i]);
            EXPECT_FLOAT_EQ(card->cardColor.r, colour.r);
            EXPECT_FLOAT_EQ(card->cardColor.g, colour.g);
            EXPECT_FLOAT_EQ(card->cardColor.b, colour.b);
            // The bare amounts of the bundle; the bought overlay never shows.
            EXPECT_EQ(countText(card->coinCount), std::to_string(card->bundle->coins));
            EXPECT_EQ(countText(card->ticketCount), std::to_string(card->bundle->tickets));
            // The overlay is built for every bundle card but stays hidden, and the price button
            // remains in view.
            ASSERT_NE(card->boughtOverlay, nullptr);
            EXPECT_FALSE(card->boughtOverlay->isVisible());
            ASSERT_NE(card->priceButton, nullptr);
            EXPECT_TRUE(card->priceButton->isVisible());
            EXPECT_FLOAT_EQ(card->getFrame().size.width, 1.6f * card->getFrame().size.height);
        }
        // Closed so that the next case builds its cards anew from the changed list.
        shop->hideStatic();
        step();
    }
}

// The height is the smaller of two values. For 1700, (1700 - 1) / 3.5 is about 485, so the cap of
// 432 holds. For 1000 it is about 285.4, which is used as it stands. The two meet at 1513.
TEST_F(Shop, RowHeightIsCappedOnATallScreenAndFollowsTheSpaceLeftOnAShortOne) {
    // 128 points at 3.375 pixels a point, or (A - 1) / 3.5.
    EXPECT_FLOAT_EQ(ShopView::rowHeight(1700), 432);
    EXPECT_FLOAT_EQ(ShopView::rowHeight(1000), 999 / 3.5f);
    ShopView* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // The screen of the tests is tall enough for the cap, so both rows are 432 high.
    EXPECT_FLOAT_EQ(shop->packCards[0]->getFrame().size.height, 432);
    EXPECT_FLOAT_EQ(shop->bundleRow->contentSize().height, 432);
    // The pack row one row and a gap of 10 points under the bundle row.
    EXPECT_NEAR(shop->bundleRow->position().y - shop->packRow->position().y, 432 + 33.75f, 1e-3);
}

// Calls applyReward on a card that belongs to no shop, with its amounts set by hand, so that only
// the crediting, the reporting and the storing are at work.
TEST_F(Shop, ApplyingARewardCreditsReportsAndAlwaysStoresTheUser) {
    struct Case {
        const char* what;
        const char* source;
        int coins;
        int tickets;
        std::vector<std::vector<std::string>> reports;  // context, type, item, quantity
    };
    // An empty source means the reward came from a video: the context is incentive_video and the
    // type "earned". A named source becomes the context itself, with the type "purchase". Coins
    // are reported before tickets, and an amount of 0 is not reported.
    const Case cases[] = {
        {"watched video", "", 8000, 7,
         {{"incentive_video", "earned", "cash", "8000"}, {"incentive_video", "earned", "tickets", "7"}}},
        {"store purchase", "fistful", 8000, 7, {{"fistful", "purchase", "cash", "8000"}, {"fistful", "purchase", "tickets", "7"}}},
        {"the video ticket", "", 0, 1, {{"incentive_video", "earned", "tickets", "1"}}},
        {"an empty card", "", 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopViewItem* card = ShopViewItem::create();
        ASSERT_NE(card, nullptr);
        card->coins = c.coins;
        card->tickets = c.tickets;
        sink->clear();
        // Starting from 100 shows that the coins are added to the balance: 8000 more must give
        // 8100, not 8000.
        user.coins = 100;
        user.tickets = 0;
        card->applyReward(c.source);
        EXPECT_EQ(user.coins, 100 + c.coins);
        EXPECT_EQ(user.tickets, c.tickets);
        const auto reports = economy();
        // An assertion, since the loop below uses one index for both lists.
        ASSERT_EQ(reports.size(), c.reports.size());
        for (size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(parameter(reports[i], "context"), c.reports[i][0]);
            EXPECT_EQ(parameter(reports[i], "transaction_type"), c.reports[i][1]);
            EXPECT_EQ(parameter(reports[i], "item_name"), c.reports[i][2]);
            EXPECT_EQ(parameter(reports[i], "item_quantity"), c.reports[i][3]);
        }
        // The row holds the balances of now, also after a card that credited nothing.
        EXPECT_EQ(userRows(), 1);
        // Read back from the database, because a reward that changed only the user in memory would
        // be lost at the next launch.
        EXPECT_EQ(manager->database->intForQuery("SELECT coins FROM Users"), 100 + c.coins);
        EXPECT_EQ(manager->database->intForQuery("SELECT tickets FROM Users"), c.tickets);
    }
}

TEST_F(Shop, TheVideoCardPaysOneTicketOnlyWhenTheVideoWasWatched) {
    struct Case {
        const char* answer;
        int tickets;
    };
    // The ticket count of a case is also its number of economy events: a watched video pays one
    // ticket and reports it once, an unwatched one does neither.
    for (const Case& c : {Case{"skin_mfzs#0", 0}, Case{"skin_mfzs#1", 1}}) {
        SCOPED_TRACE(c.answer);
        user.tickets = 0;
        sink->clear();
        ShopView* shop = openShop();
        ASSERT_NE(shop, nullptr);
        // Must be in place before the tap that asks for the video.
        videoWillAnswer("skin_mfzs", c.answer);
        tap(shop->packCards[0]->videoButton);
        deliver();
        step();
        EXPECT_EQ(user.tickets, c.tickets);
        // The fixture's starting balance: the video ticket brings no coins.
        EXPECT_EQ(user.coins, 120);
        EXPECT_EQ(economy().size(), static_cast<size_t>(c.tickets));
        shop->hideStatic();
        step();
        // The second case asks for the same video again, so the request of the first is cleared.
        QuarixSdk::sharedInstance()->clearVideoRequests();
    }
}

TEST_F(Shop, AVideoAnsweredAfterTheShopClosedCreditsNothing) {
    ShopView* shop = openShop();
    ASSERT_NE(shop, nullptr);
    videoWillAnswer("skin_mfzs", "skin_mfzs#1");
    // Called directly instead of by a tap, which leaves the request pending while the shop is
    // closed.
    shop->packCards[0]->videoPurchase();
    shop->hideStatic();
    step();
    // The order is the point of this test: the answer says "watched", but it arrives when the card
    // that asked is no longer shown, and neither a ticket nor a report may follow.
    deliver();
    step();
    EXPECT_EQ(user.tickets, 0);
    EXPECT_TRUE(economy().empty());
}

// A price tap used to raise the input block for a store that never answers, leaving every button
// of the game dead.
TEST_F(Shop, APriceTapBuysNothingAndLeavesInputFree) {
    ShopView* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // Taken with the shop already open, so the checks below compare with this count and do not
    // assume that it is zero.
    const int blocksBefore = blocks();
    // One card from each row. The pack row is entered at index 1, because its first card has a
    // video button and no price button.
    for (ShopViewItem* card : {shop->packCards[1], shop->bundleCards[0]}) {
        tap(card->priceButton);
        EXPECT_EQ(blocks(), blocksBefore);
    }
    EXPECT_EQ(user.coins, 120);
    EXPECT_EQ(user.tickets, 0);
    EXPECT_TRUE(economy().empty());
    // Shows that the taps did reach the price handler. Without this line, unchanged balances could
    // also mean that the taps missed.
    EXPECT_TRUE(logs().contains("ShopViewItem: no store is available; nothing is bought"));
    // The restore button changes nothing either; the close button still works.
    tap(shop->restoreButton);
    EXPECT_EQ(user.coins, 120);
    EXPECT_EQ(blocks(), blocksBefore);
    ASSERT_NE(shop->header->titleBar->rightButton, nullptr);
    // Closes the shop by its own button, which would not respond if one of the taps before had
    // left the input blocked.
    tap(shop->header->titleBar->rightButton);
    step(25);
    EXPECT_FALSE(onScene(shop));
}

TEST_F(Shop, TheTitleBarsCoinActionOpensTheShopInTheFirstLevelTheme) {
    ASSERT_NE(TitleBarView::shopViewFactory, nullptr);
    TitleBarView* bar = TitleBarView::create();
    ASSERT_NE(bar, nullptr);
    // The bar is in no scene and needs none: the action goes through the registered factory, which
    // opens the shop.
    bar->coinAction();
    step(25);
    ShopView* shop = shown<ShopView>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->theme, levelTheme(0));
    EXPECT_TRUE(shop->fullScreen);
    EXPECT_TRUE(shop->onTop);
    EXPECT_EQ(shop->header->titleLabel->string(), "Shop");
    // Unregistering takes back both ways in, the title bar's factory and the registry's entry. It
    // comes last, since the checks above depend on the registration.
    unregisterEconomyScreens();
    EXPECT_EQ(TitleBarView::shopViewFactory, nullptr);
    EXPECT_FALSE(ScreenRegistry::hasFactory(ShellScreen::Shop));
}

TEST_F(Shop, Picture) {
    ShopView* shop = openShop();
    ASSERT_NE(shop, nullptr);
    savePicture("screens_shop");
    // The video card's picture shows in the middle of the card, above its button.
    const ShopViewItem* card = shop->packCards[0];
    // The point is worked out in the card's own space, halfway across and a little above the
    // middle, then turned into screen coordinates for reading the pixel.
    const eng::Vec2 at = card->convertToWorldSpace(eng::Vec2(0.5f * card->contentSize().width,
                                                             0.55f * card->contentSize().height));
    EXPECT_TRUE(eng::testkit::colorNear(pixel(static_cast<int>(at.x), static_cast<int>(at.y)),
                                        Color4B{200, 40, 40, 255}, 3));
}

// The pack row with the game's own pictures: the white amounts ("+1", "+8000 / +7" ...) stand on
// the card's picture, which covers the white card behind them, so each reads at 3 : 1 at least.
TEST_F(Shop, PackAmountsReadOnTheGamesPictures) {
    // The fixture's plain pictures are removed before the shop opens, so that the card pictures
    // are not taken from them.
    for (const char* name : {"Shop/shop_ticket.png", "Shop/shop_coin_pile.png", "Shop/shop_coin_bag.png",
                             "Shop/shop_coin_suitcase.png", "Shop/shop_coin_safe.png"})
        std::filesystem::remove(tempPath(name));
    ShopView* shop = openShop();
    ASSERT_NE(shop, nullptr);
    std::vector<eng::Label*> amounts;
    for (const ShopViewItem* card : shop->packCards)
        for (const ElementCountView* count : {card->coinCount, card->ticketCount})
            if (count && count->label) amounts.push_back(count->label);
    // One label on the video card and two on each of the four packs: 1 + 4 * 2 = 9.
    ASSERT_EQ(amounts.size(), 9u);
    // The labels are hidden for one frame, so the pixels read next are the bare picture. With the
    // text in place its own white would enter the measured background.
    for (eng::Label* label : amounts) label->setVisible(false);
    step();
    const screens_test::FramePixels behind = screens_test::FramePixels::read(frameWidth(), frameHeight());
    for (eng::Label* label : amounts) label->setVisible(true);
    int measured = 0;
    for (const eng::Label* label : amounts) {
        const eng::Rect box = screens_test::screenBox(label);
        // Only a label wholly outside the screen to the left or right is passed over. One that is
        // cut by the edge is still measured.
        if (box.origin.x + box.size.width <= 0 || box.origin.x >= frameWidth()) continue;  // scrolled away
        SCOPED_TRACE(label->string());
        ++measured;
        // The median stands for the picture under the text, so a few very bright or dark pixels do
        // not decide the result.
        EXPECT_GE(screens_test::contrastRatio(label->textColor(), behind.medianUnder(box)), 3.0);
    }
    // At 1080 x 1920 the first cards of the row are on screen.
    EXPECT_GE(measured, 3);
}

}  // namespace
