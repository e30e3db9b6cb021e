// The level-complete panel: reports, the reveal on the manual clock, layouts by numbers and
// pixels, the x3 video, held actions and the input block.
#include "app/result/SuccessAlertView.h"
#include "engine/text/Label.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "services/ads/InterstitialManager.h"
#include "services/porting/GameLogic.h"
#include "services/review/StoreReviewManager.h"
#include "tests/app/screens/ScreensFixture.h"
#include "ui/buttons/IconSpriteMaskedButtonWithBackground.h"
#include "ui/counters/ElementCountView.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"

#include <cstring>

namespace {

using screens_test::bridgeCall;
using screens_test::Calls;
using Events = std::vector<std::string>;

class RecordingOwner : public SuccessAlertViewDelegate {
  public:
    // The panel asks this before it acts on a button. A true answer makes it hold the action until
    // an ad or review notification arrives.
    bool successAlertViewShouldDelayIndex(SuccessAlertView*) override {
        events.push_back("shouldDelay");
        return delay;
    }
    void successAlertViewQuit(SuccessAlertView*) override { events.push_back("quit"); }
    // Notes whether the panel is still visible at the moment of the call, which shows that the
    // owner hears of Next before the panel hides.
    void successAlertViewNext(SuccessAlertView* view) override {
        events.push_back(std::string("next, shown ") + (view->isVisible() ? "yes" : "no"));
    }
    void successAlertViewRestart(SuccessAlertView*) override { events.push_back("restart"); }
    void successAlertViewDidShow(SuccessAlertView*) override { events.push_back("didShow"); }
    void successAlertViewCheckXP(SuccessAlertView*) override { events.push_back("checkXP"); }
    bool delay = false;
    Events events;
};

constexpr SuccessAlertViewActionType kNone = SuccessAlertViewActionTypeNone;
constexpr SuccessAlertViewActionType kNext = SuccessAlertViewActionTypeNext;
constexpr SuccessAlertViewActionType kQuit = SuccessAlertViewActionTypeQuit;
constexpr SuccessAlertViewActionType kRestart = SuccessAlertViewActionTypeRestart;

class Panel : public screens_test::Screens {
  protected:
    Panel(int width = 320, int height = 568) : Screens(width, height) {}

    void SetUp() override {
        Screens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        writeStrings(
            R"({"complete.3": "Perfect!", "complete.0": "Level complete", "games.record": "New record"})");
        for (const char* sound : {"Poum-3.ogg", "DT8_17.ogg", "IAP.ogg"}) audio->addSound(sound, 0.2f);
        panel = SuccessAlertView::create();
        ASSERT_NE(panel, nullptr);
        const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
        panel->setFrame(eng::Rect(0, screen.height, screen.width, screen.height));
        panel->setTheme(levelTheme(0));
        panel->delegate = &owner;
        scene()->addChild(panel, 10);
        GameLogic::instance()->levelNumber = 35;
        // The play time is worked out from this start, so a panel shown at once reports 42
        // seconds.
        GameLogic::instance()->startTime = static_cast<int32_t>(ApplicationUtils::getCurrentTime()) - 42;
        // The main button asks this question before it opens its ad; the answer is set here so
        // that every test has one.
        standin::answer("isAdBeOpenInLevel:level_win:1", std::string("true"));
        // Reading the recorded calls also empties them, so those made by the setup do not show up
        // in a test's list.
        javaCalls();
    }
    // A won level's panel: next, then quit and restart below it.
    void prepare(int stars, int coins, SuccessAlertViewActionType a = kNext,
                 SuccessAlertViewActionType b = kNone, SuccessAlertViewActionType c = kQuit,
                 SuccessAlertViewActionType d = kRestart) {
        panel->setStars(stars);
        panel->setCoins(coins);
        panel->actions = {a, b, c, d};
        // With a user the panel may add an experience box; tests that need a plain layout set this
        // back to null after `prepare`.
        panel->user = &user;
    }
    // Shows and lets the reveal end (buttons arrived, bar filled, the main button shown).
    void showAndSettle() {
        panel->show(0.4f);
        // The main button comes last, 3 s after `show`, so 3.1 s covers the whole reveal.
        wait(3.1f);
    }
    // The user's next unlockable is `item`'s lock, priced 300.
    void nextUnlockable(int type, int referenceId, int xp) {
        // Type 0 stands for a character and 1 for a sword. With the cost fixed at 300, `xp` alone
        // decides how full the bar gets: 150 is half.
        user.nextUnlockableType = type;
        user.nextUnlockableIndex = referenceId;
        user.nextUnlockableCost = 300;
        user.xp = xp;
    }
    int visibleStars() const {
        int n = 0;
        // A place in the list may be null, which counts as not visible.
        for (eng::Sprite* star : panel->fullStars) n += star && star->isVisible() ? 1 : 0;
        return n;
    }
    // The "time" value of a "self_InGame" call, or -1.
    static int reportedTime(const std::string& call) {
        // The key ends with the quote that opens the value, so `atoi` starts on the first digit
        // and stops at the closing quote: a value written as "42" gives 42.
        const char key[] = "String \"time\"=String \"";
        const size_t at = call.find(key);
        return at == std::string::npos ? -1 : std::atoi(call.c_str() + at + std::strlen(key));
    }

    SuccessAlertView* panel = nullptr;
    RecordingOwner owner;
};

TEST_F(Panel, EveryShowReportsTheLevelsEndAndOpensTheAdUnderThePanel) {
    prepare(3, 150);
    panel->show(0.4f);
    EXPECT_TRUE(GameLogic::instance()->resultPanelShown);
    const Calls calls = javaCalls();
    // 320 × 568 is below the 1.78 ratio: the lower box.
    ASSERT_GE(calls.size(), 3u);
    // The end of the level is reported first, then the play time, and the ad is opened last. Only
    // those places are checked, so other calls may come between the second and the last.
    EXPECT_EQ(calls[0], bridgeCall("finishLevel", "\"35\", \"0\""));
    // The level and the seconds since its start (42, or 43 when the clock ticked meanwhile).
    auto inGame = [](int seconds) {
        return bridgeCall("TJCustomEvent",
                          "\"self_InGame\", HashMap{String \"inning\"=String \"0\", String "
                          "\"level\"=String \"35\", String \"time\"=String \"" +
                              std::to_string(seconds) + "\"}");
    };
    EXPECT_TRUE(calls[1] == inGame(42) || calls[1] == inGame(43)) << calls[1];
    // 568 / 320 is 1.775, just under the limit, which gives the box at 363 with a height of 249.
    EXPECT_EQ(calls.back(), bridgeCall("openYsAd", "\"load_msg\", 320, 249, 0, 363"));
}

TEST_F(Panel, ThePlayTimeReportStopsAtFiveMinutes) {
    prepare(1, 0);
    // The level started 4000 seconds ago, far over the limit, so the report must say 300 and not
    // the real time.
    GameLogic::instance()->startTime = static_cast<int32_t>(ApplicationUtils::getCurrentTime()) - 4000;
    panel->show(0.4f);
    const Calls calls = javaCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(reportedTime(calls[1]), 300) << calls[1];
}

TEST_F(Panel, StarsComeOneByOneWithASoundEachThenTheButtons) {
    struct Case {
        int stars;
        // Frames after the 0.4 s delay and the 0.25 s fade at which the stars show.
        std::vector<int> starFrames;
    };
    // The stars are 8 frames apart, and the first also waits 8. With no stars the inner loop does
    // not run and the content may rise straight away.
    const Case cases[] = {{3, {8, 16, 24}}, {2, {8, 16}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        owner.events.clear();
        prepare(c.stars, 0);
        // The count of started sounds goes on from row to row, so each row measures from its own
        // start.
        const size_t soundsBefore = started("Poum-3.ogg");
        panel->show(0.4f);
        // Input is blocked as soon as `show` is called, even before the delay has passed.
        EXPECT_EQ(blocks(), 1);
        EXPECT_FALSE(panel->content->isVisible());
        wait(0.4f + 0.25f);
        EXPECT_EQ(visibleStars(), 0);
        int shown = 0, frame = 0;
        for (int at : c.starFrames) {
            // The table holds frames counted from the end of the fade; the step is the distance
            // from the last one checked, so 8, 16 and 24 become three steps of 8.
            step(at - frame);
            frame = at;
            ++shown;
            EXPECT_EQ(visibleStars(), shown) << "frame " << at;
            EXPECT_EQ(started("Poum-3.ogg") - soundsBefore, static_cast<size_t>(shown));
        }
        // The content rises from the bottom after 0.3 s and arrives 0.15 s later.
        step(1);
        EXPECT_TRUE(panel->content->isVisible());
        EXPECT_FLOAT_EQ(panel->content->position().y, 0.0f);
        EXPECT_EQ(blocks(), 1);
        wait(0.3f + 0.15f);
        EXPECT_EQ(owner.events, Events{"didShow"});
        EXPECT_TRUE(shell_test::near(panel->content->position(), panel->contentPlace));
        // The block goes when the content has arrived and the owner has been told, not when the
        // main button appears. With three stars that is about 39 + 24 + 1 + 27 = 91 frames in,
        // half of the button's 180.
        EXPECT_EQ(blocks(), 0);
        // The main button shows 3 s after `show`.
        EXPECT_FALSE(panel->mainButton->isVisible());
        wait(3.0f);
        EXPECT_TRUE(panel->mainButton->isVisible());
    }
}

// Works out each place again from the screen size and the same scaling helpers, so the numbers
// hold on other screen sizes too. All places are stacked from the title's top downwards.
TEST_F(Panel, TheLayoutPlacesTitleStarsAndButtonsByTheNumbers) {
    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    const float W = screen.width, H = screen.height;
    ScreenManager* sm = ScreenManager::sharedInstance();
    const float mainHeight = sm->convertFloatWithSmallScreenRatio(55, 68);
    const float secondHeight = sm->convertFloatWithSmallScreenRatio(32, 38);
    const float g = 0.2f * mainHeight;
    const float starRow = sm->convertFloatWithSmallScreenFactor(60);
    // How far the left and right buttons stand from the middle; a width of 320 gives 96.
    const float s = std::floor(0.3f * W);
    struct Case {
        int stars;
        std::array<SuccessAlertViewActionType, 4> actions;
        bool single, pair;
        IconSprite::IconViewType mainIcon, lowerIcon;
    };
    // A second action fills the single button, a third and fourth fill the pair, and with neither
    // the main button stands alone. A star count of -1 means no row of stars at all, while 0 still
    // shows the row with none filled. `lowerIcon` is compared only for the single button.
    const Case cases[] = {
        {3,
         {kNext, kNone, kQuit, kRestart},
         false,
         true,
         IconSprite::IconViewTypeRightThinArrow,
         IconSprite::IconViewTypeThinCross},
        {0,
         {kQuit, kRestart, kNone, kNone},
         true,
         false,
         IconSprite::IconViewTypeThinCross,
         IconSprite::IconViewTypeReplay},
        {-1,
         {kQuit, kNone, kNone, kNone},
         false,
         false,
         IconSprite::IconViewTypeThinCross,
         IconSprite::IconViewTypeThinCross},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        prepare(c.stars, 0, c.actions[0], c.actions[1], c.actions[2], c.actions[3]);
        // Without a user and without coins neither box is built, so nothing but title, stars and
        // buttons takes up height.
        panel->user = nullptr;
        showAndSettle();
        EXPECT_EQ(panel->starsRow->isVisible(), c.stars >= 0);
        EXPECT_EQ(panel->singleButton->isVisible(), c.single);
        EXPECT_EQ(panel->leftButton->isVisible(), c.pair);
        EXPECT_EQ(panel->rightButton->isVisible(), c.pair);
        EXPECT_EQ(panel->mainButton->iconType, c.mainIcon);
        if (c.single) EXPECT_EQ(panel->singleButton->iconType, c.lowerIcon);
        if (c.pair) {
            EXPECT_EQ(panel->leftButton->iconType, IconSprite::IconViewTypeThinCross);
            EXPECT_EQ(panel->rightButton->iconType, IconSprite::IconViewTypeReplay);
        }
        // The block: the main button, plus the lower row with its 10 pt gap.
        const float block =
            mainHeight + (c.single || c.pair ? sm->convertFloatWithSmallScreenFactor(10) + secondHeight : 0);
        EXPECT_FLOAT_EQ(panel->content->contentSize().height, block);
        // The title's top and what follows it.
        const float titleSize = sm->convertFloatWithSmallScreenFactor(40);
        // Taken from the label itself, because the height depends on the font. Without a star row
        // the title gets a little extra space below it.
        const float titleHeight = panel->titleLabel->contentSize().height;
        const float titleBlock = titleHeight + (c.stars < 0 ? 0.7f * titleSize * 0.25f : 0.0f);
        const float starsBlock = c.stars >= 0 ? g + starRow : 0.0f;
        // Title, stars and buttons are centred as one block and then lifted by 130. With a height
        // of 568 and a block of 267, half the rest is (567 - 267) / 2 = 150, so the top lies at
        // 568 - 150 + 130 = 548.
        const float top = H - ((H - 1) - (starsBlock + block + titleBlock)) / 2 + 130;
        EXPECT_TRUE(shell_test::near(panel->titleLabel->position(), eng::Vec2(W / 2, top)));
        if (c.stars >= 0) {
            EXPECT_TRUE(shell_test::near(panel->starsRow->position(), eng::Vec2(W / 2, top - titleBlock)));
            EXPECT_TRUE(shell_test::near(panel->content->position(),
                                         eng::Vec2(W / 2, top - titleBlock - g - starRow)));
        } else {
            // With no star row only the gap is left between the title and the buttons.
            EXPECT_TRUE(shell_test::near(panel->content->position(), eng::Vec2(W / 2, top - titleBlock - g)));
        }
        // Inside the content: the main button 50 points above its top (no boxes), the pair beside it 20
        // lower.
        const float mainY = block + 50;
        EXPECT_TRUE(shell_test::near(panel->mainButton->position(), eng::Vec2(W / 2, mainY)));
        EXPECT_FLOAT_EQ(panel->mainButton->scale(), 0.8f);
        if (c.pair) {
            EXPECT_TRUE(shell_test::near(panel->leftButton->position(), eng::Vec2(W / 2 - s, mainY - 20)));
            EXPECT_TRUE(shell_test::near(panel->rightButton->position(), eng::Vec2(W / 2 + s, mainY - 20)));
        }
        // The single button stands under the main button, 10 pt below its scaled height.
        if (c.single)
            EXPECT_TRUE(shell_test::near(
                panel->singleButton->position(),
                eng::Vec2(W / 2, mainY - 0.8f * mainHeight - sm->convertFloatWithSmallScreenFactor(10))));
        EXPECT_EQ(panel->coinBox, nullptr);
        EXPECT_EQ(panel->experienceBox, nullptr);
    }
}

TEST_F(Panel, TheExperienceBarShowsTheShareRoundedUp) {
    CharacterDescriptor* character = lockedCharacter();
    ASSERT_NE(character, nullptr);
    struct Case {
        int xp;
        int percent;
        bool fill;
    };
    // Out of 300 points, 1 is 0.33 % and shows as 1 %, and 298 is 99.3 % and shows as 100 %. More
    // than the cost stops at 100 %, and only 0 hides the fill.
    const Case cases[] = {{150, 50, true}, {1, 1, true},     {300, 100, true},
                          {0, 0, false},   {298, 100, true}, {500, 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xp);
        owner.events.clear();
        prepare(3, 0);
        nextUnlockable(0, character->lock->referenceID, c.xp);
        showAndSettle();
        ASSERT_NE(panel->experienceBox, nullptr);
        EXPECT_EQ(panel->experiencePercent, c.percent);
        ASSERT_NE(panel->barLabel, nullptr);
        EXPECT_EQ(panel->barLabel->string(), std::to_string(c.percent) + "%");
        EXPECT_EQ(panel->barFill->isVisible(), c.fill);
        EXPECT_EQ(panel->experienceName->string(), character->name);
        // The bar has slid into place and the panel has asked for the unlock.
        EXPECT_FLOAT_EQ(panel->barFill->position().x, 0.0f);
        // The owner is asked to check for an unlock after the panel has been shown, also when the
        // points are not enough yet.
        EXPECT_EQ(owner.events, (Events{"didShow", "checkXP"}));
        EXPECT_EQ(blocks(), 0);
    }
}

TEST_F(Panel, TheBlockLastsUntilTheBarHasFilledAndLongerWhenAnUnlockIsDue) {
    CharacterDescriptor* character = lockedCharacter();
    ASSERT_NE(character, nullptr);
    // 100 points leave the unlock open; 300 meet its cost exactly, which already counts as due.
    for (int xp : {100, 300}) {
        SCOPED_TRACE(xp);
        owner.events.clear();
        prepare(0, 0);
        nextUnlockable(0, character->lock->referenceID, xp);
        panel->show(0.0f);
        // Fade 0.25 s, content 0.3 + 0.15 s, then the bar 0.15 + 0.15 s and its wait.
        wait(0.25f + 0.45f + 0.3f);
        EXPECT_EQ(owner.events, Events{"didShow"});
        // With a bar to fill, the block outlasts `didShow`, unlike in a panel without a box.
        EXPECT_EQ(blocks(), 1);
        // An unlock that is due keeps input blocked for up to 0.3 s more; otherwise two more
        // frames are enough.
        wait(xp >= 300 ? 0.3f : 0.02f);
        EXPECT_EQ(owner.events, (Events{"didShow", "checkXP"}));
        EXPECT_EQ(blocks(), 0);
    }
}

TEST_F(Panel, AUserWithoutANextUnlockableGetsNoBoxAndNoExperienceCheck) {
    prepare(3, 0);
    // An index of -1 means there is nothing left to unlock. The user is still set, so it is the
    // index that keeps the box away.
    user.nextUnlockableIndex = -1;
    showAndSettle();
    EXPECT_EQ(panel->experienceBox, nullptr);
    EXPECT_EQ(owner.events, Events{"didShow"});
}

// The panel shows three times the coins, but the user is credited only the difference, 300 - 100 =
// 200, because the panel does not pay the first 100 itself.
TEST_F(Panel, TheMultiplierTriplesTheCoinsOnceForAWatchedVideo) {
    struct Case {
        const char* what;
        const char* ready;
        std::optional<std::string> answer;
        int shown;
        int credited;
        bool enabled;
    };
    const Case cases[] = {
        {"watched", "true", std::string("double_mfzs#1"), 300, 200, false},
        {"not watched", "true", std::string("double_mfzs#0"), 100, 0, true},
        {"not ready", "false", std::nullopt, 100, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(3, 100);
        // Starting from zero makes the credited amount the user's whole balance, in memory and in
        // the database.
        user.coins = 0;
        showAndSettle();
        ASSERT_NE(panel->multiplierButton, nullptr);
        EXPECT_EQ(panel->coinCount->text, "+100");
        standin::answer("isAdReady:double_mfzs", std::string(c.ready));
        // A row without an answer leaves no result to deliver; there the video is not ready and
        // the coins stay at 100.
        if (c.answer) standin::videoResults("double_mfzs", {*c.answer});
        tap(panel->multiplierButton);
        deliver();
        EXPECT_EQ(panel->coins, c.shown);
        EXPECT_EQ(panel->coinCount->text, "+" + std::to_string(c.shown));
        EXPECT_EQ(user.coins, c.credited);
        // A video that was not watched to the end, or was not ready, leaves the button usable for
        // another try.
        EXPECT_EQ(panel->multiplierButton->isEnabled(), c.enabled);
        if (c.credited) {
            EXPECT_EQ(manager->database->intForQuery("SELECT coins FROM Users"), c.credited);
            EXPECT_EQ(sink->eventsNamed("RV - Multiplier").size(), 1u);
            // A second tap does nothing.
            standin::videoResults("double_mfzs", {std::string("double_mfzs#1")});
            tap(panel->multiplierButton);
            deliver();
            EXPECT_EQ(user.coins, c.credited);
        }
        // Drops requests still waiting, so that a result cannot reach the panel in a later row.
        QuarixSdk::sharedInstance()->clearVideoRequests();
    }
}

TEST_F(Panel, APanelDestroyedWhileItsVideoWaitsIsNeverCalled) {
    prepare(3, 100);
    showAndSettle();
    standin::answer("isAdReady:double_mfzs", std::string("true"));
    // No result has been prepared, so the request stays open while the panel is taken away.
    tap(panel->multiplierButton);
    ASSERT_TRUE(QuarixSdk::sharedInstance()->isVideoWaiting("double_mfzs"));
    panel->removeFromParent();
    panel = nullptr;
    step();  // the frame's end frees it
    // The panel withdraws its request when it is freed. Otherwise the result sent below would call
    // into a deleted object.
    EXPECT_FALSE(QuarixSdk::sharedInstance()->isVideoWaiting("double_mfzs"));
    const int coins = user.coins;
    QuarixSdk::sharedInstance()->Jni_AdVideoResult("double_mfzs#1");
    EXPECT_EQ(user.coins, coins);
}

TEST_F(Panel, ButtonsOpenTheirAdsAndApplyTheirActions) {
    struct Case {
        const char* what;
        int button;  // 0 main, 1 left, 2 right
        Calls ads;
        Events events;
        bool visible;
    };
    // Each button opens its own ad. Next and Restart hide the panel, while Quit leaves it on
    // screen.
    const Case cases[] = {
        {"next", 0, {bridgeCall("openAd", "\"level_win\"")}, {"shouldDelay", "next, shown yes"}, false},
        {"quit", 1, {bridgeCall("openAd", "\"game_win\"")}, {"shouldDelay", "quit"}, true},
        {"restart", 2, {bridgeCall("openAd", "\"game_fail\"")}, {"shouldDelay", "restart"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(3, 0);
        panel->user = nullptr;
        showAndSettle();
        owner.events.clear();
        // Drops the calls made while the panel was shown, since the list below is compared in
        // full.
        javaCalls();
        tap(c.button == 0 ? panel->mainButton : c.button == 1 ? panel->leftButton : panel->rightButton);
        EXPECT_EQ(owner.events, c.events);
        EXPECT_EQ(panel->isVisible(), c.visible);
        EXPECT_FALSE(GameLogic::instance()->resultPanelShown);
        // The ad under the panel is closed before anything else. Only the main button then asks
        // whether its ad may open in this level, and the button's own ad comes last.
        Calls expected{bridgeCall("closeAd", "\"load_msg\"")};
        if (c.button == 0) expected.push_back(bridgeCall("isAdBeOpenInLevel", "\"level_win\", 1"));
        expected.insert(expected.end(), c.ads.begin(), c.ads.end());
        EXPECT_EQ(javaCalls(), expected);
        panel->setVisible(true);
    }
}

TEST_F(Panel, AHeldActionWaitsForTheAdOrPromptToFinish) {
    struct Case {
        const char* release;
        Events after;
        bool visible;
    };
    // The end of an ad or of a review prompt lets the held action through. When the app is about
    // to close the action is dropped: the owner hears nothing more and the panel stays.
    const Case cases[] = {
        {InterstitialManager::DID_FINISH_NOTIFICATION, {"shouldDelay", "next, shown yes"}, false},
        {StoreReviewManager::DID_FINISH_NOTIFICATION, {"shouldDelay", "next, shown yes"}, false},
        {StoreReviewManager::DID_FINISH_AND_WILL_CLOSE_APP_NOTIFICATION, {"shouldDelay"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        prepare(3, 0);
        panel->user = nullptr;
        showAndSettle();
        owner.events.clear();
        owner.delay = true;
        tap(panel->mainButton);
        EXPECT_EQ(owner.events, Events{"shouldDelay"});
        EXPECT_TRUE(panel->isVisible());
        // The action is kept on the panel, still visible, until one of the notifications arrives.
        EXPECT_EQ(panel->delayedAction, kNext);
        eng::EventDispatcher::instance()->dispatchCustomEvent(c.release);
        EXPECT_EQ(owner.events, c.after);
        EXPECT_EQ(panel->isVisible(), c.visible);
        // Released once: a second notification changes nothing.
        eng::EventDispatcher::instance()->dispatchCustomEvent(c.release);
        EXPECT_EQ(owner.events, c.after);
        // A later tap of the same showing acts at once, without asking again.
        owner.events.clear();
        panel->setVisible(true);
        tap(panel->rightButton);
        // The owner would still answer with a delay here, so the missing `shouldDelay` shows that
        // the question is asked once per showing. The next row shows the panel again and is asked
        // again.
        EXPECT_EQ(owner.events, Events{"restart"});
        owner.delay = false;
        panel->setVisible(true);
    }
}

TEST_F(Panel, OneBlockPerShowingReleasedAlsoWhenTheShowingStartsOverOrThePanelGoes) {
    prepare(3, 0);
    panel->user = nullptr;
    EXPECT_EQ(blocks(), 0);
    panel->show(0.4f);
    // Half a second is past the delay but well before the end of the reveal, so the second showing
    // interrupts the first.
    wait(0.5f);
    // A second showing over the first keeps one block and ends it once.
    panel->show(0.4f);
    EXPECT_EQ(blocks(), 1);
    wait(2.0f);
    EXPECT_EQ(blocks(), 0);
    // Removed mid-reveal: the block goes with it.
    panel->show(0.4f);
    EXPECT_EQ(blocks(), 1);
    // The extra reference keeps the panel alive after its removal, so the check proves that
    // leaving the scene releases the block, and not the destructor.
    panel->retain();
    panel->removeFromParent();
    EXPECT_EQ(blocks(), 0);
    panel->release();
    panel = nullptr;
}

TEST_F(Panel, TheRecordLabelBlinksEveryTenthFrame) {
    prepare(3, 0);
    panel->user = nullptr;
    panel->newRecord = true;
    showAndSettle();
    ASSERT_NE(panel->recordLabel, nullptr);
    EXPECT_EQ(panel->recordLabel->string(), "New record");
    // The blink may be at any point when the reveal ends, so changes are counted from whatever
    // state is found. Any 40 frames in a row hold four tenth frames, hence four changes.
    const bool before = panel->recordLabel->isVisible();
    int toggles = 0;
    bool last = before;
    for (int i = 0; i < 40; ++i) {
        step();
        if (panel->recordLabel->isVisible() != last) ++toggles;
        last = panel->recordLabel->isVisible();
    }
    EXPECT_EQ(toggles, 4);
}

// The panels to look at, on a phone's screen (the layout's unscaled lifts are sized for one): three
// stars with the coin and experience boxes (a character, then a sword), and no star at all.
class PanelPictures : public Panel {
  protected:
    PanelPictures() : Panel(720, 1280) {}
};

TEST_F(PanelPictures, ThreeStarsWithTheBoxesAndNone) {
    CharacterDescriptor* character = lockedCharacter();
    SwordDescriptor* sword = lockedSword();
    ASSERT_NE(character, nullptr);
    ASSERT_NE(sword, nullptr);
    // A plain backdrop behind the panel gives the pixel checks a known colour wherever the dim
    // lets it through.
    scene()->addChild(eng::ColorLayer::create(eng::Color4B(90, 150, 200, 255)), -1);

    prepare(3, 150);
    nextUnlockable(0, character->lock->referenceID, 150);
    showAndSettle();
    // The title reads the key's text; "complete.3" formats the key, not the text.
    EXPECT_EQ(panel->titleLabel->string(), "Perfect!");
    EXPECT_EQ(visibleStars(), 3);
    // Stars in the star colour at the three places.
    for (eng::Sprite* star : panel->fullStars) {
        // A point a little below the middle of the star, well inside its filled part, where red
        // and green must be strong and blue weak.
        const eng::Vec2 c = star->convertToWorldSpace(
            eng::Vec2(star->contentSize().width / 2, star->contentSize().height * 0.45f));
        const eng::Color4B p = pixel(static_cast<int>(c.x), static_cast<int>(c.y));
        EXPECT_GT(p.r, 200);
        EXPECT_GT(p.g, 150);
        EXPECT_LT(p.b, 80);
        // One tip straight up; between the two lower tips the dim shows through.
        const float side = star->contentSize().width;
        const eng::Vec2 tip = star->convertToWorldSpace(eng::Vec2(side / 2, 0.9f * side));
        // Low on the centre line, between the two lower tips. An upside-down star would fill this
        // point, so the pair of checks also fixes which way it points.
        const eng::Vec2 notch = star->convertToWorldSpace(eng::Vec2(side / 2, 0.08f * side));
        EXPECT_GT(pixel(static_cast<int>(tip.x), static_cast<int>(tip.y)).r, 200);
        EXPECT_LT(pixel(static_cast<int>(notch.x), static_cast<int>(notch.y)).r, 120);
    }
    dumpFrame("success_alert_3_stars_character");

    prepare(3, 150);
    // 240 of 300 points fill the bar to 80 %, this time with a sword as the next unlockable.
    nextUnlockable(1, sword->lock->referenceID, 240);
    showAndSettle();
    dumpFrame("success_alert_3_stars_sword");

    prepare(0, 0, kQuit, kRestart, kNone, kNone);
    panel->user = nullptr;
    showAndSettle();
    EXPECT_EQ(visibleStars(), 0);
    dumpFrame("success_alert_0_stars");
}

}  // namespace
