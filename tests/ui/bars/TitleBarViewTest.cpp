#include "../world/WidgetWorld.h"
#include "BarPictures.h"

#include "core/input/InteractionsManager.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/text/Label.h"
#include "themes/manager/ThemeManager.h"
#include "ui/bars/ShopViewFactory.h"
#include "ui/bars/TitleBarView.h"
#include "ui/bars/TitleBarViewDelegate.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/MaskedButtonWithBackground.h"
#include "ui/counters/ElementCountView.h"
#include "ui/popup/PopupView.h"
#include "ui/views/BackgroundColorView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using widget_test::WidgetWorld;

class TitleBar : public WidgetWorld {
  protected:
    void SetUp() override {
        WidgetWorld::SetUp();
        widget_test::writeBarPictures(tempDir());
        InteractionsManager::sharedInstance()->ignoreCount = 0;
        user.coins = 1250;
        user.tickets = 7;
    }
    void TearDown() override {
        TitleBarView::shopViewFactory = nullptr;
        WidgetWorld::TearDown();
    }

    // A bar on the scene, `height` high across the screen's top.
    TitleBarView* makeBar(float height, bool shop, bool coins, bool tickets) {
        TitleBarView* bar = TitleBarView::create();
        scene()->addChild(bar);
        if (shop) bar->addShopButton();
        if (coins) bar->addCoins();
        if (tickets) bar->addTickets();
        bar->setFrame(eng::Rect(0, 568, 320, height));
        return bar;
    }
    static float width(ElementCountView* counter) { return counter->minimumSize().width; }
};

// Each counter takes the area's whole height; the pair is centred with a gap of a quarter of the
// bar's height between them, none for one counter alone.
TEST_F(TitleBar, CountersAreCentredWithAGapOnlyBetweenTwo) {
    struct Case {
        const char* what;
        bool coins, tickets;
    };
    for (const Case c : {Case{"coins", true, false}, Case{"tickets", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.what);
        TitleBarView* bar = makeBar(45, false, c.coins, c.tickets);
        const float wc = c.coins ? width(bar->coinCounter) : 0;
        const float wt = c.tickets ? width(bar->ticketCounter) : 0;
        const float gap = c.coins && c.tickets ? 11.25f : 0;
        float x = (320 - (wc + wt + gap)) / 2;
        for (ElementCountView* counter : {bar->coinCounter, bar->ticketCounter}) {
            if (!counter) continue;
            EXPECT_EQ(counter->parent(), bar);
            EXPECT_EQ(counter->fontName, "fonts/hanzi2.TTF");
            EXPECT_FLOAT_EQ(counter->fontSize, 22.5f);
            EXPECT_NEAR(counter->getFrame().origin.x, x, 1e-4);
            EXPECT_FLOAT_EQ(counter->getFrame().origin.y, 45);
            EXPECT_FLOAT_EQ(counter->getFrame().size.height, 45);
            EXPECT_FLOAT_EQ(counter->getFrame().size.width, width(counter));
            x += width(counter) + gap;
        }
        if (c.coins) {
            EXPECT_EQ(bar->coinCounter->label->string(), "1250");
        }
        if (c.tickets) {
            EXPECT_EQ(bar->ticketCounter->label->string(), "7");
        }
        EXPECT_EQ(bar->coinCounter != nullptr, c.coins);
        EXPECT_EQ(bar->ticketCounter != nullptr, c.tickets);
        bar->removeFromParent();
    }
}

// The pill: 0.7 of the bar high, a quarter of the bar height of margin each side, corner radius
// 0.7 × 0.49 of the bar height, centred on the bar; the counters inside it, in white.
TEST_F(TitleBar, TheShopBackingHoldsTheCounters) {
    TitleBarView* bar = makeBar(50, true, true, true);
    MaskedButtonWithBackground* pill = bar->shopButton;
    ASSERT_NE(pill, nullptr);
    const float wc = width(bar->coinCounter), wt = width(bar->ticketCounter);
    const float total = wc + 12.5f + wt;
    EXPECT_FLOAT_EQ(pill->cornerRadius, 17.15f);
    EXPECT_FLOAT_EQ(pill->contentSize().width, total + 25);
    EXPECT_FLOAT_EQ(pill->contentSize().height, 35);
    EXPECT_EQ(pill->anchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(pill->position(), eng::Vec2(160, 25));
    EXPECT_EQ(pill->normalBackgroundColor, eng::Color4F(0, 0, 0, 1));
    EXPECT_EQ(pill->selectedBackgroundColor, eng::Color4F(0, 0, 0, 1));
    EXPECT_FALSE(static_cast<bool>(pill->clickCallback));
    EXPECT_EQ(bar->countParent(), pill);
    EXPECT_EQ(bar->coinCounter->parent(), pill);
    EXPECT_EQ(bar->ticketCounter->parent(), pill);
    EXPECT_FLOAT_EQ(bar->coinCounter->getFrame().origin.x, 12.5f);
    EXPECT_FLOAT_EQ(bar->ticketCounter->getFrame().origin.x, 12.5f + wc + 12.5f);
    EXPECT_FLOAT_EQ(bar->coinCounter->getFrame().size.height, 35);
    EXPECT_EQ(bar->textColor, eng::Color4F(1, 1, 1, 1));
    EXPECT_EQ(bar->coinCounter->label->textColor(), eng::Color4B(255, 255, 255, 255));
    // The counters keep their font of half the bar's height, not of the pill's.
    EXPECT_FLOAT_EQ(bar->coinCounter->fontSize, 25);
}

TEST_F(TitleBar, ACountNotificationChangesTheNumberAndCentresBothCountersAgain) {
    TitleBarView* bar = makeBar(45, false, true, true);
    const float before = bar->ticketCounter->getFrame().origin.x;
    user.addCoins(1'000'000);  // the user record posts the coin notification
    EXPECT_EQ(bar->coinCounter->label->string(), "1001250");
    const float wc = width(bar->coinCounter), wt = width(bar->ticketCounter);
    const float x = (320 - (wc + 11.25f + wt)) / 2;
    EXPECT_NEAR(bar->coinCounter->getFrame().origin.x, x, 1e-4);
    EXPECT_NEAR(bar->ticketCounter->getFrame().origin.x, x + wc + 11.25f, 1e-4);
    EXPECT_GT(bar->ticketCounter->getFrame().origin.x, before);

    ASSERT_TRUE(user.spendTickets(5));
    EXPECT_EQ(bar->ticketCounter->label->string(), "2");
    EXPECT_NEAR(bar->ticketCounter->getFrame().origin.x, bar->coinCounter->getFrame().origin.x + wc + 11.25f, 1e-4);
}

// The listeners go with the bar, so a notification after it reaches nothing (ASan would see it).
TEST_F(TitleBar, NoNotificationReachesADestroyedBar) {
    eng::EventDispatcher* dispatcher = eng::EventDispatcher::instance();
    const size_t listeners = dispatcher->listenerCount();
    TitleBarView* bar = makeBar(45, false, true, true);
    bar->addCoins();  // once only
    EXPECT_EQ(dispatcher->listenerCount(), listeners + 2);
    bar->removeFromParent();
    step();
    EXPECT_EQ(dispatcher->listenerCount(), listeners);
    user.addCoins(10);
    user.addTickets(10);
    EXPECT_EQ(user.coins, 1260);
}

// Counters added before the frame wait, marked, for the first layout.
TEST_F(TitleBar, LayoutBeforeTheFrameDoesNothing) {
    TitleBarView* bar = TitleBarView::create();
    scene()->addChild(bar);
    bar->addCoins();
    bar->layout();
    EXPECT_TRUE(bar->coinFontDirty);
    EXPECT_FLOAT_EQ(bar->coinCounter->fontSize, 0);
    EXPECT_FALSE(bar->coinCounter->frameSet);
    EXPECT_EQ(bar->coinCounter->label, nullptr);
    bar->setFrame(eng::Rect(0, 568, 320, 45));
    EXPECT_FALSE(bar->coinFontDirty);
    EXPECT_FLOAT_EQ(bar->coinCounter->fontSize, 22.5f);
    EXPECT_TRUE(bar->coinCounter->frameSet);
}

// Squares of the bar's height at both ends, resting on its bottom, tinted with the button colour;
// a tap reaches the delegate, which by default does nothing for the left one.
TEST_F(TitleBar, SideButtonsAndTheirDelegate) {
    struct Owner : TitleBarViewDelegate {
        void titleBarViewRightButtonAction(TitleBarView* bar) override { heard.push_back(bar); }
        std::vector<TitleBarView*> heard;
    } owner;
    TitleBarView* bar = TitleBarView::create();
    scene()->addChild(bar);
    bar->setButtonColor(eng::Color4F(0.2f, 0.4f, 0.6f, 1));
    bar->setLeftButtonIcon(IconSprite::IconViewTypeList, 0.5f);
    bar->setRightButtonIcon(IconSprite::IconViewTypeThinCross, 0.5f);
    bar->setFrame(eng::Rect(0, 500, 320, 60));  // a bar higher than the buttons
    EXPECT_EQ(bar->leftButton->getFrame(), eng::Rect(0, 45, 45, 45));
    EXPECT_EQ(bar->rightButton->getFrame(), eng::Rect(275, 45, 45, 45));
    EXPECT_EQ(bar->rightButton->icon->color(), eng::Color3B(51, 102, 153));
    EXPECT_FLOAT_EQ(bar->rightButton->icon->contentSize().width, 22.5f);

    auto tap = [](eng::Vec2 at) {
        eng::EventDispatcher::instance()->touchBegan(at);
        eng::EventDispatcher::instance()->touchEnded(at);
    };
    step();
    tap(eng::Vec2(300, 460));  // no delegate yet: nothing
    bar->delegate = &owner;
    tap(eng::Vec2(300, 460));
    tap(eng::Vec2(20, 460));  // the left button's default does nothing
    EXPECT_EQ(owner.heard, std::vector<TitleBarView*>{bar});

    bar->setRightButtonHidden(true);
    EXPECT_FALSE(bar->rightButton->isVisible());
    bar->setButtonColor(eng::Color4F(1, 0, 0, 1));
    EXPECT_EQ(bar->leftButton->icon->color(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(bar->buttonColor, eng::Color4F(1, 0, 0, 1));

    TitleBarView* bare = TitleBarView::create();
    bare->setLeftButtonHidden(true);
    bare->setRightButtonBadge(true);
    EXPECT_EQ(bare->rightBadge, nullptr);
    EXPECT_EQ(bare->childrenCount(), 0u);
}

// A star-coloured disc of 0.3 × the button's height, centred at (x + 0.75 w, y − 0.25 h) of the
// button's frame; asking again replaces it, false takes it away.
TEST_F(TitleBar, BadgesAreMadeWholeAndPlacedOnce) {
    TitleBarView* bar = TitleBarView::create();
    scene()->addChild(bar);
    bar->setLeftButtonIcon(IconSprite::IconViewTypeList, 0.5f);
    bar->setRightButtonIcon(IconSprite::IconViewTypeThinCross, 0.5f);
    bar->setFrame(eng::Rect(0, 568, 320, 45));
    const size_t children = bar->childrenCount();
    bar->setLeftButtonBadge(true);
    bar->setLeftButtonBadge(true);
    EXPECT_EQ(bar->childrenCount(), children + 1);
    BackgroundColorView* badge = bar->leftBadge;
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->parent(), bar);
    EXPECT_TRUE(badge->round);
    EXPECT_EQ(badge->fillColor, ThemeManager::sharedInstance()->yellowColor);
    EXPECT_FLOAT_EQ(badge->contentSize().width, 13.5f);
    EXPECT_FLOAT_EQ(badge->contentSize().height, 13.5f);
    EXPECT_EQ(badge->anchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(badge->position(), eng::Vec2(33.75f, 33.75f));

    bar->setRightButtonBadge(true);
    EXPECT_EQ(bar->rightBadge->position(), eng::Vec2(275 + 33.75f, 33.75f));
    // The badge stays where it was put when the button moves.
    bar->setFrame(eng::Rect(0, 568, 200, 45));
    EXPECT_EQ(bar->rightBadge->position(), eng::Vec2(275 + 33.75f, 33.75f));

    bar->setLeftButtonBadge(false);
    EXPECT_EQ(bar->leftBadge, nullptr);
    EXPECT_EQ(bar->childrenCount(), children + 1);
}

// −d, +2d, −2d, +2d, −2d, +2d, −d over 0.3 s (d = 0.2 × the counter's height), ending where it
// began, with the no-coin sound.
TEST_F(TitleBar, TheShakeRunsItsMovesAndEndsWhereItBegan) {
    TitleBarView* bar = makeBar(45, false, true, true);
    ElementCountView* counter = bar->ticketCounter;
    const eng::Vec2 start = counter->position();
    const float d = 9;
    // The expected offset after t seconds.
    auto offset = [d](float t) {
        const float durations[] = {0.025f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.025f};
        const float moves[] = {-1, 2, -2, 2, -2, 2, -1};
        float at = 0, x = 0;
        for (int i = 0; i < 7; ++i) {
            const float part = std::min(std::max(t - at, 0.0f), durations[i]) / durations[i];
            x += moves[i] * d * part;
            at += durations[i];
        }
        return x;
    };
    bar->shakeTickets();
    EXPECT_EQ(started("NoCoin.ogg"), 1u);
    float lowest = 0, highest = 0;
    for (int frame = 1; frame <= 17; ++frame) {
        step();
        SCOPED_TRACE(frame);
        const float dx = counter->position().x - start.x;
        EXPECT_NEAR(dx, offset(frame / 60.0f), 1e-3);
        EXPECT_FLOAT_EQ(counter->position().y, start.y);
        lowest = std::min(lowest, dx);
        highest = std::max(highest, dx);
    }
    EXPECT_LT(lowest, -0.6f * d);
    EXPECT_GT(highest, 0.6f * d);
    step();
    EXPECT_EQ(counter->position(), start);
    EXPECT_EQ(counter->numberOfRunningActions(), 0u);
    EXPECT_EQ(bar->coinCounter->position(), bar->coinCounter->getFrame().origin);
}

// Two shakes in a row would start the second from a shaken place and end there: the second only
// plays the sound. A layout during a shake puts the counter in its new place for good.
TEST_F(TitleBar, ShakesDoNotDriftTheCounter) {
    TitleBarView* bar = makeBar(45, false, true, false);
    ElementCountView* counter = bar->coinCounter;
    const eng::Vec2 start = counter->position();
    bar->shakeCoins();
    step(4);
    bar->shakeCoins();
    EXPECT_EQ(started("NoCoin.ogg"), 2u);
    step(30);
    EXPECT_EQ(counter->position(), start);

    bar->shakeCoins();
    step(4);
    user.addCoins(8'750);  // "10000": wider, so the counter moves left
    EXPECT_EQ(counter->numberOfRunningActions(), 0u);
    const eng::Vec2 moved = counter->position();
    EXPECT_LT(moved.x, start.x);
    step(30);
    EXPECT_EQ(counter->position(), moved);

    bar->shakeTickets();  // no ticket counter: the sound only
    EXPECT_EQ(started("NoCoin.ogg"), 4u);
}

// The shop is a screen above the widgets: reached through the factory the launch sets.
class RecordingShop : public PopupView {
  public:
    static RecordingShop* create() { return eng::createAutoreleased<RecordingShop>(); }
    void setTheme(Theme* theme) override {
        themed = theme;
        PopupView::setTheme(theme);
    }
    Theme* themed = nullptr;
};

TEST_F(TitleBar, TheCoinActionOpensTheShopThroughItsFactory) {
    TitleBarView* bar = makeBar(45, true, true, false);
    bar->coinAction();
    EXPECT_EQ(logs().count("TitleBarView: the shop is not available"), 1u);

    struct Factory : ShopViewFactory {
        PopupView* createShopView() override {
            ++made;
            if (fail) return nullptr;
            shop = RecordingShop::create();
            return shop;
        }
        int made = 0;
        bool fail = false;
        RecordingShop* shop = nullptr;
    } factory;
    TitleBarView::shopViewFactory = &factory;
    bar->coinAction();
    ASSERT_NE(factory.shop, nullptr);
    EXPECT_EQ(factory.shop->themed, ThemeManager::sharedInstance()->themeForType(0));
    EXPECT_EQ(factory.shop->parent(), scene());

    factory.fail = true;
    bar->coinAction();
    EXPECT_EQ(factory.made, 2);
    EXPECT_EQ(logs().count("TitleBarView: the shop could not be built"), 1u);
    EXPECT_EQ(logs().count("TitleBarView: the shop is not available"), 1u);
}

// Without a user record (before the launch load) the counters show 0.
TEST_F(TitleBar, CountsWithoutAUserRecordAreZero) {
    manager->user = nullptr;
    TitleBarView* bar = makeBar(45, false, true, true);
    EXPECT_EQ(bar->coinCounter->label->string(), "0");
    EXPECT_EQ(bar->ticketCounter->label->string(), "0");
}

// What a person looks at: a plain bar with both buttons badged and both counters, and a bar with
// the shop pill, on a grey screen.
TEST_F(TitleBar, BarsPng) {
    scene()->addChild(eng::ColorLayer::create({200, 200, 205, 255}, 320, 568));
    TitleBarView* plain = TitleBarView::create();
    scene()->addChild(plain);
    plain->setLeftButtonIcon(IconSprite::IconViewTypeList, 0.5f);
    plain->setRightButtonIcon(IconSprite::IconViewTypeThinCross, 0.5f);
    plain->addCoins();
    plain->addTickets();
    plain->setFrame(eng::Rect(0, 560, 320, 45));
    plain->setLeftButtonBadge(true);
    plain->setRightButtonBadge(true);

    TitleBarView* shop = TitleBarView::create();
    scene()->addChild(shop);
    shop->setButtonColor(eng::Color4F(1, 1, 1, 1));
    shop->setRightButtonIcon(IconSprite::IconViewTypeThinCross, 0.5f);
    shop->addShopButton();
    shop->addCoins();
    shop->addTickets();
    shop->setFrame(eng::Rect(0, 480, 320, 45));
    shop->setRightButtonBadge(true);
    step();
    EXPECT_FALSE(dumpFrame("title_bars").empty());

    // The left badge's centre (33.75, 33.75 in the bar) is star yellow; the pill is black beside
    // the coin counter; the grey screen shows between the bars.
    EXPECT_TRUE(pixelNear(33, 515 + 33, {255, 192, 0, 255}, 3));
    const eng::Vec2 pill = shop->shopButton->convertToWorldSpace(eng::Vec2(4, 17));
    EXPECT_TRUE(pixelNear(int(pill.x), int(pill.y), {0, 0, 0, 255}, 3));
    EXPECT_TRUE(pixelNear(160, 500, {200, 200, 205, 255}, 3));
}

}  // namespace
