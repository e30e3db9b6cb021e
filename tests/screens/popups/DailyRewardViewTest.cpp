// The daily-reward calendar: the window of days for an index, the day states, the claim buttons
// with their countdown and wobble, the claims (plain, by video, a second one) and what the opener
// hears of them.
#include "engine/text/Label.h"
#include "model/records/DailyRewardDescriptor.h"
#include "screens/daily/DailyRewardView.h"
#include "screens/daily/DailyRewardViewItem.h"
#include "tests/screens/popups/EconomyFixture.h"
#include "themes/character/CharacterTheme.h"
#include "ui/bars/HeaderBarView.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/views/BackgroundColorView.h"

namespace {

using eng::Color4B;

// Each test opens a DailyRewardView through the fixture, which sets the player's reward index
// first and hands the view a callback that notes what it is told. The test then taps buttons,
// answers a video or calls the view directly, and compares the day items, the header, the reports
// and the noted claims. The reward table belongs to the manager and the calendar's items point
// into it, so the table is filled before a calendar is made and freed after the scene is emptied.
// Waiting matters as much as tapping: slides, late buttons and video answers take effect over
// later steps.
struct Claim {
    int day;
    int factor;
};

class Calendar : public economy_test::Economy {
  protected:
    void SetUp() override {
        // The base set-up can skip or fail without throwing, so its result is checked before
        // anything here uses the manager or writes files.
        Economy::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The argument is one JSON member without its braces. Each test can thus swap the question
        // and keep the other texts.
        writeTexts(R"("question": "%s?")");
        writeFixturePictures();
        for (const char* name : {"Shop/shop_ticket.png", "Shop/shop_tickets.png", "Misc/games_daily_reward.png"}) {
            std::filesystem::create_directories(std::filesystem::path(tempPath(name)).parent_path());
            ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath(name), 32, 32, {200, 40, 40, 255}));
        }
        // The 30-day table no screen builds.
        manager->createDailyRewards();
    }
    void TearDown() override {
        // The items on the scene hold pointers to the rewards, so they go before the rewards are
        // deleted. Clearing the list then leaves no dangling pointers for the base tear-down.
        scene()->removeAllChildren();
        for (DailyRewardDescriptor* reward : manager->dailyRewards) delete reward;
        manager->dailyRewards.clear();
        Economy::TearDown();
    }
    // `question` is pasted in as the last member of the object, so it must be a complete "key":
    // "value" pair with no trailing comma.
    void writeTexts(const std::string& question) {
        writeStrings(R"({"daily.reward.day": "Day %d", "reward.claim": "Claim", "daily.next.no": "No, thanks",
            "daily.reward.game": "Game", )" +
                     question + "}");
    }

    // Made for the daily-reward index `index` and shown on the running scene; with `settle`, its
    // slide has ended. Claims are recorded in `claims`.
    DailyRewardView* openAt(int index, bool settle = true) {
        user.dailyRewardIndex = index;
        DailyRewardView* calendar = DailyRewardView::create();
        if (!calendar) return nullptr;
        calendar->claimCallback = [this](DailyRewardDescriptor* reward, int factor) {
            // The day number is copied, not the pointer, so a record stays readable after the
            // reward table has been deleted.
            claims.push_back({reward->day, factor});
        };
        calendar->setTheme(levelTheme(0));
        calendar->show(nullptr);
        // Tests that count updates from the first frame pass false, because these 25 steps would
        // already have moved the calendar on.
        if (settle) step(25);
        return calendar;
    }
    // The numbers come in the order of the items, so a comparison with range() checks the order of
    // the days as well as their presence.
    static std::vector<int> dayNumbers(const DailyRewardView* calendar) {
        std::vector<int> numbers;
        for (const DailyRewardViewItem* item : calendar->days) numbers.push_back(item->reward->day);
        return numbers;
    }
    // Collects the days that have a veil node, whether it is there because the day was collected
    // or because another day was claimed.
    static std::vector<int> veiled(const DailyRewardView* calendar) {
        std::vector<int> numbers;
        for (const DailyRewardViewItem* item : calendar->days)
            if (item->veil) numbers.push_back(item->reward->day);
        return numbers;
    }
    // Both ends are included. When `last` is below `first` the result is empty: range(1, 0) stands
    // for "no day veiled" on the first day of the last test.
    static std::vector<int> range(int first, int last) {
        std::vector<int> numbers;
        for (int day = first; day <= last; ++day) numbers.push_back(day);
        return numbers;
    }

    // Starts empty in each test, as each gets its own fixture object. A test that runs several
    // rounds has to clear it between them.
    std::vector<Claim> claims;
};

TEST_F(Calendar, TheWindowOfFifteenDaysFollowsTheIndexInStepsOfFive) {
    struct Case {
        int index;
        int first;
        int last;
    };
    // The first day fits 5 * (index / 5) + 1 in whole numbers: 4 gives 1, 5 gives 6, 14 gives 11.
    // Index 27 would give 26, but the window must end at day 30 at the latest, so it stays at 16
    // to 30.
    const Case cases[] = {{0, 1, 15}, {4, 1, 15}, {5, 6, 20}, {9, 6, 20}, {14, 11, 25}, {15, 16, 30}, {27, 16, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(DailyRewardView::firstDay(c.index), c.first);
        EXPECT_EQ(DailyRewardView::lastDay(c.index), c.last);
        // The days are there as soon as the calendar is shown, so the slide is not waited for.
        DailyRewardView* calendar = openAt(c.index, false);
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(dayNumbers(calendar), range(c.first, c.last));
        // Each calendar is closed before the next index is tried, so that they do not pile up on
        // the scene.
        calendar->hideStatic();
        step();
    }
}

// The index counts the days already claimed, so the due day is index + 1. The window here starts
// at day 6, which makes day 6 the one collected day in it, `days[0]` day 6 and `days[5]` day 11.
TEST_F(Calendar, AtIndexSixDaySevenIsDueAndTheDaysBeforeItAreVeiled) {
    DailyRewardView* calendar = openAt(6);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->header->titleLabel->string(), "Day 7");
    for (const DailyRewardViewItem* item : calendar->days) {
        const int day = item->reward->day;
        SCOPED_TRACE(day);
        EXPECT_EQ(item->current, day == 7);
        EXPECT_EQ(item->collected, day <= 6);
        EXPECT_EQ(item->veil != nullptr, day <= 6);
        ASSERT_NE(item->background, nullptr);
        // The due day on the theme's character's colour, the others grey.
        const eng::Color4F expected =
            day == 7 ? Utils::ColorManager::colorForColorStruct(levelTheme(0)->character->savedBloodColor)
                     : Utils::ColorManager::colorForHex("dddddd");
        // Colours are compared channel by channel as floats; alpha is not looked at.
        EXPECT_FLOAT_EQ(item->background->fillColor.r, expected.r);
        EXPECT_FLOAT_EQ(item->background->fillColor.g, expected.g);
        EXPECT_FLOAT_EQ(item->background->fillColor.b, expected.b);
        EXPECT_EQ(item->dayLabel->string(), "Day " + std::to_string(day));
    }
    // Five to a row: day 6 starts the second row under day 1.
    const eng::Rect first = calendar->days[0]->getFrame(), sixth = calendar->days[5]->getFrame();
    EXPECT_FLOAT_EQ(sixth.origin.x, first.origin.x);
    // y grows upwards, so the lower row has the smaller y. The rows lie one item height plus a gap
    // of 16.875 pixels apart, which is 5 points of 3.375 pixels.
    EXPECT_NEAR(first.origin.y - sixth.origin.y, first.size.height + 16.875f, 1e-3);
    // On the 1080-pixel screen an item is 162 wide and 267.3 high.
    EXPECT_FLOAT_EQ(first.size.width, 0.15f * 1080);
    EXPECT_FLOAT_EQ(first.size.height, 1.65f * 0.15f * 1080);
}

TEST_F(Calendar, EachDayShowsThePictureAndAmountOfItsKind) {
    struct Case {
        DailyRewardType type;
        int amount;
        const char* picture;
        const char* amountText;
    };
    // The pairs sit on both sides of a limit: 1000 coins are still the small picture and 1001 the
    // pile, one ticket is single and two are several. The reward popup changes to the pile at 500
    // instead, so the two tables cannot be merged. Type 7 stands for an unknown kind, which gets
    // neither picture nor text.
    const Case cases[] = {
        {0, 1000, "Shop/shop_coins.png", "1000"},  {0, 1001, "Shop/shop_coin_pile.png", "1001"},
        {1, 1, "Shop/shop_ticket.png", "1"},       {1, 2, "Shop/shop_tickets.png", "2"},
        {2, 0, "", "SKIN"},                        {3, 0, "Misc/games_daily_reward.png", "Game"},
        {7, 5, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // create() hands over a raw pointer, and the unique_ptr frees it at the end of the round.
        // Both functions checked are static and need no calendar.
        std::unique_ptr<DailyRewardDescriptor> reward(DailyRewardDescriptor::create(c.type, c.amount));
        EXPECT_EQ(DailyRewardViewItem::pictureFor(*reward), c.picture);
        EXPECT_EQ(DailyRewardViewItem::amountText(*reward), c.amountText);
    }
}

TEST_F(Calendar, ACoinDayWobblesItsDoubleClaimAndShowsThePlainClaimAfter120Frames) {
    // Day 7 is 800 coins. Not settled: the update is run by hand from the layout on.
    DailyRewardView* calendar = openAt(6, false);
    ASSERT_NE(calendar, nullptr);
    ASSERT_NE(calendar->doubleClaimButton, nullptr);
    ASSERT_NE(calendar->claimButton, nullptr);
    EXPECT_EQ(calendar->doubleClaimButton->label, nullptr);
    EXPECT_FLOAT_EQ(calendar->doubleClaimButton->rotation(), -5.6f);
    // The hidden video claim starts at the same angle as the double claim and turns with it.
    EXPECT_FLOAT_EQ(calendar->videoClaimButton->rotation(), -5.6f);
    EXPECT_FALSE(calendar->videoClaimButton->isVisible());
    EXPECT_FALSE(calendar->noThanksButton->isVisible());
    // The plain claim one row under the double claim, with the no-thanks button.
    EXPECT_LT(calendar->claimButton->position().y, calendar->doubleClaimButton->position().y);
    // With positions at the buttons' middles, this formula puts the top edges of the two buttons
    // level, even though their heights may differ.
    EXPECT_FLOAT_EQ(calendar->claimButton->position().y, calendar->noThanksButton->position().y +
                                                             (calendar->noThanksButton->contentSize().height -
                                                              calendar->claimButton->contentSize().height) / 2);

    // The expected angle is summed up beside the view's own. From -5.6 it falls for 13 frames to
    // -16, rises for 14 frames to -4.8 and falls back to -16, and so on between those two. The
    // sums are floats, hence the tolerance below.
    float rotation = -5.6f;
    for (int frame = 1; frame <= 120; ++frame) {
        calendar->update(1 / 60.0f);
        // The sign turns on frames 14, 28, 42 ...
        const float speed = (frame / 14) % 2 == 0 ? 0.8f : -0.8f;
        rotation += speed;
        // ASSERT ends the test at the first wrong frame; the error would otherwise be carried into
        // all the following angles and repeated up to frame 120.
        ASSERT_FLOAT_EQ(calendar->wobbleSpeed, speed) << frame;
        ASSERT_NEAR(calendar->doubleClaimButton->rotation(), rotation, 1e-3) << frame;
        ASSERT_NEAR(calendar->videoClaimButton->rotation(), rotation, 1e-3) << frame;
        // Checked on every frame, so a button that shows too early fails just as one that shows
        // too late.
        ASSERT_EQ(calendar->claimButton->isVisible(), frame == 120) << frame;
    }
}

TEST_F(Calendar, ACharacterDayShowsThePlainClaimAtOnceAndNoDoubleClaim) {
    // Day 3 is a skin: its portrait on orange.
    DailyRewardView* calendar = openAt(2);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->doubleClaimButton, nullptr);
    ASSERT_NE(calendar->claimButton, nullptr);
    // Only the 25 steps of the slide have passed, far fewer than the 120 updates a coin day takes
    // to show this button.
    EXPECT_TRUE(calendar->claimButton->isVisible());
    // Index 2 has a window that starts at day 1, so `days[2]` is day 3, the due one.
    EXPECT_EQ(calendar->days[2]->amountLabel->string(), "SKIN");
    ASSERT_NE(calendar->days[2]->picture, nullptr);
    EXPECT_TRUE(shell_test::near(calendar->days[2]->picture->contentSize(),
                                 eng::Size(calendar->days[2]->contentSize().width,
                                           calendar->days[2]->contentSize().width)));
}

TEST_F(Calendar, AClaimAsksAboutTheDayVeilsEveryOtherDayAndTellsTheOpenerOnce) {
    DailyRewardView* calendar = openAt(6);
    ASSERT_NE(calendar, nullptr);
    // The plain claim of a coin day appears after 120 frames, 2 seconds at 60 a second; before
    // that there would be nothing visible to tap.
    wait(2.1f);
    savePicture("screens_calendar_due");
    tap(calendar->claimButton);
    step();
    // The day's title goes into the "%s?" text, so "Day 7" becomes "Day 7?".
    EXPECT_EQ(calendar->header->titleLabel->string(), "Day 7?");
    EXPECT_TRUE(calendar->claimed);
    // The window of index 6 is days 6 to 20.
    std::vector<int> others = {6};
    // Day 6 was veiled as collected already; the claim adds 8 to 20 and leaves only day 7 bare.
    for (int day : range(8, 20)) others.push_back(day);
    EXPECT_EQ(veiled(calendar), others);
    // The plain claim is gone and its pointer reset, while the double claim is merely hidden. Code
    // that runs after a claim must expect null here.
    EXPECT_EQ(calendar->claimButton, nullptr);
    EXPECT_FALSE(calendar->doubleClaimButton->isVisible());
    EXPECT_TRUE(calendar->videoClaimButton->isVisible());
    EXPECT_TRUE(calendar->noThanksButton->isVisible());
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].day, 7);
    EXPECT_EQ(claims[0].factor, 1);
    // The calendar itself credits nothing and leaves the index to its opener.
    EXPECT_EQ(user.coins, 120);
    EXPECT_EQ(user.dailyRewardIndex, 6);
    EXPECT_EQ(started("win-star.ogg"), 1u);
    savePicture("screens_calendar_claimed");

    // No, thanks.
    tap(calendar->noThanksButton);
    step(25);
    EXPECT_FALSE(onScene(calendar));
    // Declining the second reward closes the calendar without calling the opener again.
    EXPECT_EQ(claims.size(), 1u);
}

TEST_F(Calendar, TheDoubleClaimNeedsAWatchedVideoAndASecondClaimClosesTheCalendar) {
    struct Case {
        const char* answer;
        bool claimed;
    };
    // In the video's answer "#0" means not watched to the end and "#1" watched. The refused round
    // comes first and must leave the calendar unclaimed and unreported.
    for (const Case& c : {Case{"skin_mfzs#0", false}, Case{"skin_mfzs#1", true}}) {
        SCOPED_TRACE(c.answer);
        // Both rounds share one fixture, so the claims and reports of the first would otherwise be
        // counted in the second.
        claims.clear();
        sink->clear();
        DailyRewardView* calendar = openAt(6);
        ASSERT_NE(calendar, nullptr);
        // The answer is laid ready before the tap that asks for the video; deliver() then hands it
        // to the calendar.
        videoWillAnswer("skin_mfzs", c.answer);
        tap(calendar->doubleClaimButton);
        deliver();
        step();
        EXPECT_EQ(calendar->claimed, c.claimed);
        EXPECT_EQ(reportsNamed("RV Daily Reward"), c.claimed ? 1u : 0u);
        ASSERT_EQ(claims.size(), c.claimed ? 1u : 0u);
        if (c.claimed) {
            EXPECT_EQ(claims[0].factor, 2);
        }
        if (!c.claimed) {
            calendar->hideStatic();
            step();
            QuarixSdk::sharedInstance()->clearVideoRequests();
            continue;
        }
        // The video claim of the claimed calendar: reported as the next day's, and it closes.
        QuarixSdk::sharedInstance()->clearVideoRequests();
        videoWillAnswer("skin_mfzs", "skin_mfzs#1");
        tap(calendar->videoClaimButton);
        deliver();
        step(25);
        EXPECT_EQ(reportsNamed("RV Next Daily Reward"), 1u);
        // Still the one claim from before: the second video is reported and closes the calendar,
        // but the opener is not called for it.
        EXPECT_EQ(claims.size(), 1u);
        EXPECT_FALSE(onScene(calendar));
    }
}

TEST_F(Calendar, AVideoAnsweredAfterTheCalendarClosedClaimsNothing) {
    DailyRewardView* calendar = openAt(6);
    ASSERT_NE(calendar, nullptr);
    videoWillAnswer("skin_mfzs", "skin_mfzs#1");
    // Called directly so that the request is open when the calendar closes. The order is the point
    // of the test: ask, close, let a step pass, and only then deliver the answer.
    calendar->doubleClaimAction();
    calendar->hideStatic();
    step();
    deliver();
    step();
    EXPECT_TRUE(claims.empty());
    EXPECT_EQ(reportsNamed("RV Daily Reward"), 0u);
}

TEST_F(Calendar, AQuestionTextWithAnotherConversionIsShownAsItStands) {
    writeTexts(R"("question": "%d %s")");
    DailyRewardView* calendar = openAt(2);
    ASSERT_NE(calendar, nullptr);
    // Emptied so that the count below covers the claim alone and not the opening of the calendar.
    logs().clear();
    calendar->claimDailyReward();
    // The day's title is a string and does not fit "%d", so the text is left unformatted and the
    // mismatch logged once. The claim goes through all the same.
    EXPECT_EQ(calendar->header->titleLabel->string(), "%d %s");
    EXPECT_EQ(logs().count("LocalizedFormat: \"%d %s\""), 1u);
    EXPECT_EQ(claims.size(), 1u);
}

TEST_F(Calendar, WithNothingDueTheClaimClosesTheCalendarAndAnEmptyListShowsNoDay) {
    for (DailyRewardDescriptor* reward : manager->dailyRewards) delete reward;
    // The list is cleared along with the deletes, so TearDown finds nothing to delete a second
    // time.
    manager->dailyRewards.clear();
    DailyRewardView* calendar = openAt(3);
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->days.empty());
    EXPECT_EQ(calendar->doubleClaimButton, nullptr);
    tap(calendar->claimButton);
    step(25);
    EXPECT_TRUE(claims.empty());
    EXPECT_FALSE(onScene(calendar));
    // The sound plays even though no reward was claimed.
    EXPECT_EQ(started("win-star.ogg"), 1u);
}

TEST_F(Calendar, WithoutAnOpenerAClaimIsLoggedAsCreditedByNoOne) {
    DailyRewardView* calendar = openAt(2);
    ASSERT_NE(calendar, nullptr);
    // openAt() installs the recording callback, so it has to be taken away after opening.
    calendar->claimCallback = nullptr;
    calendar->claimDailyReward();
    EXPECT_TRUE(logs().contains("DailyRewardView: day 3 claimed (x1); nothing credits it"));
}

// An opener that credits the reward and records the claim: the next day's calendar starts one
// day further, with the claimed day veiled.
TEST_F(Calendar, AnOpenerThatRecordsTheClaimMovesTheCalendarOnADayLater) {
    user.dailyRewardIndex = 0;
    for (int day = 0; day < 3; ++day) {
        SCOPED_TRACE(day);
        bool due = false;
        manager->showDailyReward([&](bool answer) { due = answer; });
        EXPECT_EQ(due, day > 0);
        // The index is set back after the call above, so the first round starts at day 1 whatever
        // that call left in it.
        if (day == 0) user.dailyRewardIndex = 0;
        DailyRewardView* calendar = openAt(user.dailyRewardIndex);
        ASSERT_NE(calendar, nullptr);
        calendar->claimCallback = [this](DailyRewardDescriptor* reward, int factor) {
            if (reward->type == 0) user.addCoins(reward->amount * factor);
            // This moves the index on by one and stores it; the checks below read it from both the
            // user and the database.
            manager->applyCurrentDailyReward();
        };
        EXPECT_EQ(veiled(calendar), range(1, day));
        const int coinsBefore = user.coins;
        calendar->claimDailyReward();
        EXPECT_EQ(user.dailyRewardIndex, day + 1);
        EXPECT_EQ(manager->database->intForQuery("SELECT daily_reward_index FROM Users"), day + 1);
        // Only day 1 is a coin reward among these three, 500 coins at factor 1. The callback adds
        // nothing for the other kinds.
        EXPECT_EQ(user.coins - coinsBefore, day == 0 ? 500 : 0);
        calendar->hideStatic();
        step();
        // The next day.
        clockValue += 86400 + 3600;
    }
}

}  // namespace
