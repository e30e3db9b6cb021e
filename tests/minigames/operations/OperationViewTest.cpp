// The operation popup: its waiting, empty and filled states, the main button by the run's flags,
// the progress line, the leaderboard with its reward tiles, the close of a complete operation, the
// tutorial once, the timer's refresh throttle, and the popup's factory in the screen registry.
#include "OperationsFixture.h"

#include "app/registry/ScreenRegistry.h"
#include "app/tutorial/TutorialView.h"
#include "core/colors/ColorManager.h"
#include "engine/core/Director.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/ScrollView.h"
#include "minigames/operations/OperationProgressionView.h"
#include "minigames/operations/OperationRewardView.h"
#include "minigames/operations/OperationScreens.h"
#include "minigames/operations/OperationView.h"
#include "minigames/operations/RewardClaimAnimation.h"
#include "model/events/ModelEvents.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/CountMaskedButtonWithBackground.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/counters/ElementCountView.h"
#include "ui/loading/ActivityIndicatorNode.h"
#include "ui/loading/LoadingLayerView.h"
#include "ui/timer/IntervalTimer.h"
#include "ui/views/MaskedView.h"
#include "ui/views/ViewUtils.h"

namespace {

using operations_test::kDay;
using operations_test::kNow;

// A popup that says when it is destroyed.
class WatchedOperationView : public OperationView {
  public:
    // The destructor reports through a pointer to the test's own variable, so that variable has to
    // outlive the popup. Without a pointer nothing is reported.
    ~WatchedOperationView() override {
        if (freed) *freed = true;
    }
    bool* freed = nullptr;
};

// Fixture for the popup. Records are stored and loaded first, then open() shows the popup on a
// given operation or lets it choose one. Tests that change a descriptor afterwards call
// refreshOperation(), because the popup builds its parts from the values it finds at that moment.
class OperationPopup : public operations_test::Operations {
  protected:
    void SetUp() override {
        Operations::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The tutorial was seen: only its own test shows it.
        eng::SettingsStore::shared().setBool(OperationView::kTutorialKey, true);
    }
    void TearDown() override {
        // The clock is static and may hold a lambda that refers to a local variable of the
        // finished test, so it has to be cleared before a later popup asks for the time.
        OperationView::clock = nullptr;
        Operations::TearDown();
    }
    // With no argument the popup looks for an operation itself. The operation is set before the
    // popup is themed and shown, so its first build already uses it. Returns null when creation
    // fails.
    OperationView* open(OperationDescriptor* op = nullptr) {
        OperationView* view = OperationView::create();
        if (!view) return nullptr;
        view->operation = op;
        view->setTheme(levelTheme(0));
        showAndSettle(view);
        return view;
    }
    // A running level operation of five levels.
    static std::string runningRecord(const std::string& keys = R"("e_c":5,"c":5)") {
        // The keys set what a test varies, such as the number of levels ("e_c") and of leaderboard
        // places ("c"); title and description stay fixed so that tests can look for them.
        return record(keys, "Night raid", "Clear the docks before dawn");
    }
    int32_t storeRunning(const std::string& json, int32_t reference = 1,
                         const std::function<void(OperationDescriptor&)>& state = nullptr) {
        // The window is a day to each side of kNow, so the operation is running by the server date
        // of the tests.
        return store(json, kNow - kDay, kNow + kDay, reference, state);
    }
};

// An operation is stored, but serverDate() is not called: without the date the popup cannot tell
// which operation is running, so it shows none and waits.
TEST_F(OperationPopup, WithoutAServerDateItWaitsOnItsSpinnerAndIsFreedOnceClosed) {
    storeRunning(runningRecord());
    load();
    bool freed = false;
    auto* view = eng::createAutoreleased<WatchedOperationView>();
    ASSERT_NE(view, nullptr);
    // Set before the popup is shown, so that it is in place however early the popup might go away.
    view->freed = &freed;
    view->setTheme(levelTheme(0));
    showAndSettle(view);
    ASSERT_NE(view->serverDateSpinner, nullptr);
    // The middle of the 1080 x 1920 screen.
    EXPECT_TRUE(shell_test::near(view->serverDateSpinner->position(), eng::Vec2(540, 960)));
    EXPECT_FALSE(view->titleBar->leftButton->isVisible());
    EXPECT_EQ(view->titleLabel, nullptr);
    EXPECT_EQ(view->content, nullptr);
    EXPECT_EQ(view->operation, nullptr);
    dumpFrame("operation_popup_waiting");

    view->titleBarViewRightButtonAction(view->titleBar);
    // Leaves time for the closing animation and for the last references to be released. If a
    // callback or an action still held the popup, freed would remain false.
    step(40);
    EXPECT_FALSE(onScene(view));
    EXPECT_TRUE(freed);
}

TEST_F(OperationPopup, AServerDateWithoutAnOperationSaysSo) {
    // The date is known but nothing is stored, so waiting would never end: the spinner gives way
    // to a message, and the left button of the title bar becomes visible.
    serverDate();
    OperationView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->serverDateSpinner, nullptr);
    ASSERT_NE(view->errorLabel, nullptr);
    EXPECT_EQ(view->errorLabel->string(), "No operation right now");
    EXPECT_TRUE(view->titleBar->leftButton->isVisible());
    EXPECT_EQ(view->content, nullptr);

    view->createLoadingError(view->size, "");
    EXPECT_EQ(view->errorLabel->string(), "The network did not answer");
}

// Opens without naming an operation, so it also checks that the popup finds the running one. The
// layout is followed from the top of the screen down, each part placed from the real height of the
// one above.
TEST_F(OperationPopup, TheHeaderShowsTitleDescriptionTimerAndPicture) {
    serverDate();
    const int32_t id = storeRunning(runningRecord());
    load();
    OperationView* view = open();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->operation, nullptr);
    EXPECT_EQ(view->operation->id, id);
    ASSERT_NE(view->titleLabel, nullptr);
    EXPECT_EQ(view->titleLabel->string(), "Night raid");
    ASSERT_NE(view->descriptionLabel, nullptr);
    EXPECT_EQ(view->descriptionLabel->string(), "Clear the docks before dawn");
    // The popup flag is set and stored on the first show.
    EXPECT_TRUE(view->operation->popup);
    EXPECT_EQ(storedInt(id, "popup"), 1);

    // The y axis points up and these frames are given by their top edge, so each step down
    // subtracts: the title's height and a small space lead to the description, its height and a
    // gap to the timer bar.
    const float gap = pt(10), bar = pt(45);
    const float titleTop = 1920 - 1.2f * TitleBarView::barHeight() - pt(40);
    EXPECT_TRUE(shell_test::near(view->titleLabel->position(), eng::Vec2(540, titleTop)));
    const float descriptionTop = titleTop - view->titleLabel->contentSize().height - 0.2f * pt(14);
    EXPECT_TRUE(shell_test::near(view->descriptionLabel->position(), eng::Vec2(540, descriptionTop)));
    const float barTop = descriptionTop - view->descriptionLabel->contentSize().height - gap;
    ASSERT_NE(view->timerBar, nullptr);
    EXPECT_EQ(view->timerBar->getFrame(), eng::Rect(gap, barTop, 1080 - 2 * gap, bar));
    ASSERT_NE(view->intervalTimer, nullptr);
    EXPECT_EQ(view->intervalTimer->startDate, kNow - kDay);
    EXPECT_EQ(view->intervalTimer->endDate, kNow + kDay);
    EXPECT_FLOAT_EQ(view->intervalTimer->fontSize, 0.4f * bar);
    // The content starts below the timer bar with two gaps between, one of them already covered by
    // the picture.
    EXPECT_FLOAT_EQ(view->contentTop, barTop - bar - 2 * gap);
    // The built-in picture (200 x 100) covers the picture's window, cropped at the sides.
    ASSERT_NE(view->pictureSprite, nullptr);
    // The picture's window runs from the very top, including the padding above the safe part of
    // the screen, down to one gap below the timer bar.
    const float window = ViewUtils::completeTopPadding() + 1920 - (barTop - bar - gap);
    // A picture of 200 x 100 is twice as wide as high, so filling the window's height makes it two
    // windows wide.
    EXPECT_TRUE(shell_test::near(view->pictureSprite->contentSize(), eng::Size(2 * window, window)));
    // A negative order draws the picture behind the title, the description and the timer.
    EXPECT_EQ(view->pictureMask->localZOrder(), -1);
}

TEST_F(OperationPopup, FitSpriteSizeCoversTheTargetKeepingTheRatio) {
    eng::Sprite* sprite = eng::Sprite::create("operation_default.png");
    ASSERT_NE(sprite, nullptr);
    ASSERT_TRUE(shell_test::near(sprite->contentSize(), eng::Size(200, 100)));
    // The larger of the two scales is taken so that no edge stays uncovered: 300 / 200 = 1.5
    // against 100 / 100 = 1 gives 300 x 150.
    OperationView::fitSpriteSize(sprite, eng::Size(300, 100));
    EXPECT_TRUE(shell_test::near(sprite->contentSize(), eng::Size(300, 150)));
    // The call changes the sprite's content size, so it is put back before the second case. There
    // the height decides: 200 / 100 = 2 against 1.5 gives 400 x 200.
    sprite->setContentSize(eng::Size(200, 100));
    OperationView::fitSpriteSize(sprite, eng::Size(300, 200));
    EXPECT_TRUE(shell_test::near(sprite->contentSize(), eng::Size(400, 200)));
}

// Runs one popup through a table of states. A price is asked for starting a run, first or
// repeated, but not for continuing one, and outside the operation's dates there is no button.
TEST_F(OperationPopup, TheMainButtonFollowsTheRunsFlagsAndDates) {
    serverDate();
    enum Kind { None, Text, Price };
    // playing means that the player has joined, inProgress that a run is under way, and completes
    // counts finished runs. A costType of 0 is free.
    struct Case {
        const char* name;
        bool playing;
        bool inProgress;
        int64_t start, end;
        int costType;
        int completes;
        Kind kind;
        const char* text;
    };
    const int64_t before = kNow - kDay, after = kNow + kDay;
    const Case cases[] = {
        {"playing, running, free", true, false, before, after, 0, 0, Text, "Play"},
        {"playing, running, priced", true, false, before, after, 2, 0, Price, "Play"},
        {"playing, in progress, priced", true, true, before, after, 2, 0, Text, "Continue"},
        {"playing, replay, priced", true, false, before, after, 3, 1, Price, "Replay"},
        {"playing, ended", true, true, before - kDay, kNow - 10, 0, 0, None, ""},
        {"not playing, running, free", false, false, before, after, 0, 0, Text, "Play"},
        {"not playing, running, priced", false, false, before, after, 3, 0, Price, "Play"},
        {"not playing, not started", false, false, after, after + kDay, 0, 0, None, ""},
        {"not playing, ended", false, false, before - kDay, kNow - 10, 2, 0, None, ""},
    };
    // The records go in before the single load below. Each gets the reference 100 + i, by which
    // the second loop finds its descriptor again.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        store(runningRecord(R"("e_c":5,"c":3,"c_c":)" + std::to_string(c.costType) + R"(,"c_a":1)"), c.start, c.end,
              static_cast<int32_t>(100 + i));
    }
    load();
    // One popup serves all the cases, so a refresh must also remove a button left by the case
    // before, as when "not started" follows a priced one.
    OperationView* view = open(byReference(100));
    ASSERT_NE(view, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        OperationDescriptor* op = byReference(static_cast<int32_t>(100 + i));
        ASSERT_NE(op, nullptr);
        // The flags are set on the loaded descriptor and not in the stored record, so they count
        // from the next refresh.
        op->playing = c.playing;
        op->inProgress = c.inProgress;
        op->completes = c.completes;
        view->operation = op;
        view->refreshOperation();
        // The two kinds of button are told apart by class. A cast of a missing button gives null,
        // so both casts are fine when no button is expected.
        auto* price = dynamic_cast<CountMaskedButtonWithBackground*>(view->mainButton);
        auto* text = dynamic_cast<TextMaskedButtonWithBackground*>(view->mainButton);
        switch (c.kind) {
            case None: EXPECT_EQ(view->mainButton, nullptr); break;
            case Text:
                ASSERT_NE(text, nullptr);
                ASSERT_NE(text->label, nullptr);
                EXPECT_EQ(text->label->string(), c.text);
                break;
            case Price:
                ASSERT_NE(price, nullptr);
                EXPECT_EQ(price->titleText, c.text);
                break;
        }
        if (view->mainButton) {
            // Its bottom edge rests one gap above the bottom padding, 25 points in from each side.
            const eng::Rect frame = view->mainButton->getFrame();
            EXPECT_FLOAT_EQ(frame.origin.x, pt(25));
            EXPECT_FLOAT_EQ(frame.size.width, 1080 - 2 * pt(25));
            EXPECT_FLOAT_EQ(frame.origin.y - frame.size.height, 1 + pt(10));
        }
    }
}

// Checks the price on the button for joined operations: the icon follows the currency and, for
// tickets, the amount; the amount rises with the runs already completed.
TEST_F(OperationPopup, ThePriceShowsItsCurrencyAndTheIncreasedAmount) {
    serverDate();
    struct Case {
        const char* keys;
        int completes;
        ElementViewType icon;
        int amount;
    };
    // One ticket takes the singular icon and two the plural one. In the last case the base of 100
    // grows by 50 for each of two completed runs: 100 + 2 * 50 = 200.
    const Case cases[] = {
        {R"("c_c":3,"c_a":1)", 0, ElementViewTypeTicket, 1},
        {R"("c_c":3,"c_a":2)", 0, ElementViewTypeTickets, 2},
        {R"("c_c":2,"c_a":100,"c_r_i":50)", 2, ElementViewTypeCoins, 200},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        storeRunning(runningRecord(std::string(R"("e_c":5,"c":3,)") + cases[i].keys), static_cast<int32_t>(10 + i));
    load();
    OperationView* view = open(byReference(10));
    ASSERT_NE(view, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].keys);
        OperationDescriptor* op = byReference(static_cast<int32_t>(10 + i));
        op->playing = true;
        // The completed runs are set before the refresh, since the button computes its amount
        // while it is built.
        op->completes = cases[i].completes;
        view->operation = op;
        view->refreshOperation();
        auto* price = dynamic_cast<CountMaskedButtonWithBackground*>(view->mainButton);
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->priceType, cases[i].icon);
        EXPECT_EQ(price->priceAmount, cases[i].amount);
        EXPECT_EQ(price->priceFont, "fonts/hanzi2.TTF");
        // No replay limit: no badge.
        EXPECT_EQ(view->replaysBadge, nullptr);
    }
}

TEST_F(OperationPopup, AReplayLimitPutsTheReplaysLeftOnTheButtonsCorner) {
    serverDate();
    // A limit of three replays ("r_l_v") with one completed run leaves two, which is what the
    // badge must show.
    storeRunning(runningRecord(R"("e_c":5,"c":3,"c_c":2,"c_a":10,"r_l_v":3)"), 1,
                 [](OperationDescriptor& op) {
                     op.playing = true;
                     op.completes = 1;
                 });
    load();
    OperationView* view = open(byReference(1));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->replaysBadge, nullptr);
    EXPECT_TRUE(hasText(view->replaysBadge, std::to_string(view->operation->replaysLeft())));
    EXPECT_EQ(view->operation->replaysLeft(), 2);
    const eng::Rect button = view->mainButton->getFrame();
    // The badge's font is half the button height of 45 points. Its centre lies a quarter of that
    // font inside the right edge and below the top edge, so it overlaps the corner.
    const float font = 0.5f * pt(45);
    EXPECT_TRUE(shell_test::near(view->replaysBadge->position(),
                                 eng::Vec2(button.origin.x + button.size.width - 0.25f * font,
                                           button.origin.y - 0.25f * font)));
}

// The line shows the restarts left, 5 - 2 = 3, then the levels done of ten, then the stars. The
// second record is a score operation, whose line has just one text.
TEST_F(OperationPopup, TheProgressLineOfARunUnderWay) {
    serverDate();
    storeRunning(runningRecord(R"("e_c":10,"c":3,"r_l_f":5)"), 1, [](OperationDescriptor& op) {
        op.playing = true;
        op.inProgress = true;
        op.claimed = true;
        op.restarts = 2;
        op.progression = 3;
        op.stars = 7;
    });
    storeRunning(record(R"("t_c":1,"c":3,"r_l_f":5)", "Score run", ""), 2, [](OperationDescriptor& op) {
        op.playing = true;
        op.inProgress = true;
        op.restarts = 2;
    });
    load();
    OperationView* view = open(byReference(1));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->progressionView, nullptr);
    std::vector<std::string> items;
    std::vector<ElementViewType> counters;
    // The row is read in the order of its children, so the order of the items is checked along
    // with their texts. Counters carry an icon and go into both lists; the plain label in the
    // middle goes into one.
    for (eng::Node* item : view->progressionView->row->children()) {
        if (auto* counter = dynamic_cast<ElementCountView*>(item)) {
            counters.push_back(counter->type);
            items.push_back(counter->text);
        } else if (auto* label = dynamic_cast<eng::Label*>(item)) {
            items.push_back(label->string());
        }
    }
    EXPECT_EQ(items, (std::vector<std::string>{"3", "3/10", "7"}));
    EXPECT_EQ(counters, (std::vector<ElementViewType>{ElementViewTypeRefresh, ElementViewTypeGoldStar}));
    EXPECT_FLOAT_EQ(view->progressionView->contentSize().height, pt(18));
    // Centred just above the button.
    const eng::Rect button = view->mainButton->getFrame();
    EXPECT_TRUE(shell_test::near(view->progressionView->position(), eng::Vec2(540, button.origin.y + pt(10))));

    OperationProgressionView* score = OperationProgressionView::create();
    // Laid out on its own, outside a popup. A score operation shows the restarts used over the
    // limit, 2/5, where the level operation shows the restarts left.
    score->layout(byReference(2), 30, false, false, -1);
    EXPECT_EQ(textsUnder(score->row), (std::vector<std::string>{"2/5"}));
    // With a background and a fixed width, the background spans the view.
    score->layout(byReference(2), 30, false, true, 400);
    // The given width of 400 replaces the natural one, and the row is centred in the 400 x 30
    // view.
    EXPECT_FLOAT_EQ(score->contentSize().width, 400);
    EXPECT_TRUE(shell_test::near(score->row->position(), eng::Vec2(200, 15)));
}

// The player has not joined, so the rows hold ranks and rewards without names. Rows are built from
// the last rank upwards: index 0 is rank 5 and index 4 is rank 1.
TEST_F(OperationPopup, TheLeaderboardListsRanksFromTheCapacityUpWithTheirRewards) {
    serverDate();
    // Rank 1 gets four rewards, one more than fit beside each other, so that the tiles have to
    // wrap; rank 3 gets one.
    const std::string rewards = rankReward(1, 2, 500) + "," + rankReward(1, 3, 1) + "," + rankReward(1, 3, 2) + "," +
                                rankReward(1, 1, 2, "2") + "," + rankReward(3, 2, 100);
    storeRunning(record(R"("e_c":5,"c":5)", "Night raid", "", rewards), 1);
    load();
    OperationView* view = open(byReference(1));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->leaderboardScroll, nullptr);
    EXPECT_EQ(view->leaderboardSpinner, nullptr);
    // The number of rows follows the capacity in the record, "c":5, and not the number of players.
    ASSERT_EQ(view->leaderboardRows.size(), 5u);
    // Rank 5 at the bottom, alternating from "eeeeee"; no opponents while not playing.
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(colorNear(view->leaderboardRows[i]->fillColor,
                              Utils::ColorManager::colorForHex(i % 2 == 0 ? "eeeeee" : "d5d3d3")));
    }
    std::vector<std::string> texts = textsUnder(view->leaderboardNode);
    for (const char* rank : {"#1", "#2", "#3", "#4", "#5"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), rank), texts.end()) << rank;
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Me"), texts.end());

    // Rank 1's four tiles: three, then one under the first, starting at the same x; rank 3's one.
    ASSERT_EQ(view->rewardTiles.size(), 5u);
    // The tile sizes are derived from the plain row height r: with r = 32 a tile row is 54.4 high,
    // a tile about 38.1 wide and the space between two about 3.8.
    const float r = pt(32), f = 0.6f * r, T = 1.7f * r, w = 0.7f * T, e = 0.1f * w;
    std::vector<OperationRewardView*> first;
    // The tiles are picked out by the rank their reward is for; the expected positions below rely
    // on the rewards keeping their order.
    for (OperationRewardView* tile : view->rewardTiles)
        if (tile->achievement->target == 1) first.push_back(tile);
    ASSERT_EQ(first.size(), 4u);
    // A row without a player leaves room for the rank at its left, and the tiles are centred in
    // what remains. The start is computed for a full line of three, and the fourth tile begins at
    // that same x one tile height lower.
    const float inset = 2.5f * f;
    const float startX = inset + (1080 - inset - (3 * w + 2 * e)) / 2;
    EXPECT_FLOAT_EQ(first[0]->getFrame().origin.x, startX);
    EXPECT_FLOAT_EQ(first[1]->getFrame().origin.x, startX + w + e);
    EXPECT_FLOAT_EQ(first[2]->getFrame().origin.x, startX + 2 * (w + e));
    EXPECT_FLOAT_EQ(first[3]->getFrame().origin.x, startX);
    EXPECT_FLOAT_EQ(first[0]->getFrame().origin.y - first[3]->getFrame().origin.y, T);
    // Rank 1's row holds two tile rows; the rows without tiles are one row height.
    const float block = 2 * (T + e);
    // Two lines of tiles, each with its space, and one more space make the height of rank 1's row,
    // so rows do not share one height.
    EXPECT_FLOAT_EQ(view->leaderboardRows[4]->getFrame().size.height, e + block);
    EXPECT_FLOAT_EQ(view->leaderboardRows[0]->getFrame().size.height, r);
    EXPECT_FLOAT_EQ(view->leaderboardRows[3]->getFrame().size.height, r);
    dumpFrame("operation_popup_leaderboard_rewards");
}

// Two opponents and the player fill three of four places. The names are held back until the
// operation is claimed, because the player's place is not settled before that.
TEST_F(OperationPopup, APlayersLeaderboardWaitsUntilClaimedThenNamesEveryEntry) {
    serverDate();
    const int32_t id = storeRunning(record(R"("e_c":5,"c":4)", "Night raid", "", rankReward(1, 2, 300)), 1,
                                    [](OperationDescriptor& op) {
                                        op.playing = true;
                                        op.bestStars = 6;
                                    });
    storeOpponent(id, "Kenji", 9);
    storeOpponent(id, "Aiko", 4);
    load();
    OperationView* view = open(byReference(1));
    ASSERT_NE(view, nullptr);
    // While the result is awaited a spinner stands in for the board, so the two must not exist
    // together.
    ASSERT_NE(view->leaderboardSpinner, nullptr);
    EXPECT_EQ(view->leaderboardScroll, nullptr);

    view->operation->claimed = true;
    // The opponents are sorted again before the refresh, since the rows are built from the sorted
    // list: Kenji with 9, the player with 6, Aiko with 4.
    view->operation->updateSortedOpponents(false);
    view->refreshOperation();
    ASSERT_NE(view->leaderboardScroll, nullptr);
    EXPECT_EQ(view->leaderboardSpinner, nullptr);
    const std::vector<std::string> texts = textsUnder(view->leaderboardNode);
    for (const char* text : {"Kenji", "9", "Me", "6", "Aiko", "4"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    // The player ranks second: the row above the bottom two is in the star colour.
    ASSERT_EQ(view->leaderboardRows.size(), 4u);
    // With four rows counted from the bottom, index 2 is rank 2, the player's. The rows next to it
    // keep the alternating colour of their own index.
    EXPECT_TRUE(colorNear(view->leaderboardRows[2]->fillColor, ThemeManager::sharedInstance()->yellowColor));
    EXPECT_TRUE(colorNear(view->leaderboardRows[3]->fillColor, Utils::ColorManager::colorForHex("d5d3d3")));
    EXPECT_TRUE(colorNear(view->leaderboardRows[1]->fillColor, Utils::ColorManager::colorForHex("d5d3d3")));
    // A row with an opponent takes the tiles without the inset.
    ASSERT_EQ(view->rewardTiles.size(), 1u);
    const float r = pt(32), T = 1.7f * r, w = 0.7f * T;
    // The single tile of rank 1 is centred on the full width of 1080, as its row is taken by an
    // opponent.
    EXPECT_FLOAT_EQ(view->rewardTiles[0]->getFrame().origin.x, (1080 - w) / 2);
    step(2);
    dumpFrame("operation_popup_leaderboard_players");
}

// The run has passed both of its two levels when the popup opens, so the first build reports the
// summary, resets the run and saves it.
TEST_F(OperationPopup, ACompleteOperationIsSummedUpOnceAndResetAtTheRefresh) {
    serverDate();
    const int32_t id = storeRunning(runningRecord(R"("e_c":2,"c":3)"), 1, [](OperationDescriptor& op) {
        op.playing = true;
        op.inProgress = true;
        op.claimed = true;
        op.progression = 2;
        op.stars = 5;
        op.completes = 1;
    });
    load();
    OperationView* view = open(byReference(1));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(reportsNamed("operation_summary"), 1u);
    const AnalyticsEvent summary = sink->eventsNamed("operation_summary")[0];
    EXPECT_EQ(summary.flags, 4u);
    ASSERT_NE(summary.parameter("game_mode"), nullptr);
    EXPECT_EQ(summary.parameter("game_mode")->asString(), "operations");
    // The reset clears the progression and the flag in memory and in the store; otherwise the next
    // start of the popup would sum up the same run again.
    EXPECT_EQ(view->operation->progression, 0);
    EXPECT_FALSE(view->operation->inProgress);
    EXPECT_EQ(storedInt(id, "progression"), 0);
    EXPECT_EQ(storedInt(id, "in_progress"), 0);
    // The run is over: the popup offers the next one.
    auto* text = dynamic_cast<TextMaskedButtonWithBackground*>(view->mainButton);
    ASSERT_NE(text, nullptr);
    // One completed run is on record, so the next start is called a replay and not a first play.
    EXPECT_EQ(text->label->string(), "Replay");

    // The reset run no longer counts as complete, so another refresh finds nothing to report.
    view->refreshOperation();
    EXPECT_EQ(reportsNamed("operation_summary"), 1u);
}

TEST_F(OperationPopup, TheOperationTutorialShowsOnce) {
    // The set-up marks the tutorial as seen, which has to be undone before the first popup opens.
    eng::SettingsStore::shared().setBool(OperationView::kTutorialKey, false);
    serverDate();
    // The tutorial is added to the scene and not to the popup, so it is counted among the scene's
    // children and by its type.
    auto tutorials = [this] {
        int n = 0;
        for (eng::Node* child : scene()->children())
            if (auto* tutorial = dynamic_cast<TutorialView*>(child)) n += tutorial->type == TutorialTypeOperation;
        return n;
    };
    OperationView* first = open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tutorials(), 1);
    EXPECT_TRUE(eng::SettingsStore::shared().getBool(OperationView::kTutorialKey, false));
    // The first popup and its tutorial are taken away, so that the second count cannot pick up the
    // old one.
    first->hideStatic();
    // Loops over a copy of the list, because removing a child changes the scene's own list during
    // the loop.
    for (eng::Node* child : std::vector<eng::Node*>(scene()->children()))
        if (dynamic_cast<TutorialView*>(child)) child->removeFromParent();

    OperationView* second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(tutorials(), 0);
}

// The popup's clock is replaced by a variable, so the test moves time by whole seconds without
// running frames.
TEST_F(OperationPopup, TimerChangesRefreshAtMostOnceInThreeSeconds) {
    serverDate();
    storeRunning(runningRecord());
    load();
    OperationView* view = open();
    ASSERT_NE(view, nullptr);
    int64_t now = kNow;
    // The lambda reads the variable by reference, so the additions below take effect at once.
    OperationView::clock = [&now] { return now; };
    const int before = view->refreshCount;
    view->handleTimerStateChange(nullptr);
    EXPECT_EQ(view->refreshCount, before + 1);
    // Exactly three seconds later is still too early: more than three have to pass.
    now += 3;
    view->handleTimerStateChange(nullptr);
    EXPECT_EQ(view->refreshCount, before + 1);
    // Four seconds after the last refresh it runs again. The refused call a second ago did not
    // restart the waiting time, or this one would be refused as well.
    now += 1;
    view->handleTimerStateChange(nullptr);
    EXPECT_EQ(view->refreshCount, before + 2);
}

TEST_F(OperationPopup, LeavingTheSceneRefreshesThreeTenthsLater) {
    serverDate();
    storeRunning(runningRecord());
    load();
    OperationView* view = open();
    ASSERT_NE(view, nullptr);
    const int before = view->refreshCount;
    // Called directly in place of a closing game scene. Fifteen frames are 0.25 s, before the
    // delay of 0.3 s is over, and six more make 0.35 s, after it.
    view->willCloseGameScene();
    step(15);
    EXPECT_EQ(view->refreshCount, before);
    step(6);
    EXPECT_EQ(view->refreshCount, before + 1);
}

// The badge is about operations other than the one shown: the second one ended a day ago, was
// played, and has a reward for rank 1 that is not yet claimed.
TEST_F(OperationPopup, TheListButtonCarriesABadgeWhileAnotherOperationHasRewardsDue) {
    serverDate();
    storeRunning(runningRecord(), 1);
    store(record(R"("e_c":5,"c":3)", "Past raid", "", rankReward(1, 2, 100)), kNow - 3 * kDay, kNow - kDay, 2,
          [](OperationDescriptor& op) {
              op.playing = true;
              op.bestStars = 2;
          });
    load();
    OperationView* view = open(byReference(1));
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->titleBar->leftBadge, nullptr);
    // Setting the field alone changes nothing on the screen, so the update is called by hand, and
    // with no rewards due it must remove the badge.
    byReference(2)->claimed = true;
    view->updateListBadge();
    EXPECT_EQ(view->titleBar->leftBadge, nullptr);
}

// One notification has two effects: it takes the loading overlay away in both cases, but rebuilds
// the board only if leaderboardRebuild was set beforehand.
TEST_F(OperationPopup, TheLeaderboardNotificationHidesTheOverlayAndRebuildsOnlyWhenAsked) {
    serverDate();
    storeRunning(runningRecord());
    load();
    OperationView* view = open();
    ASSERT_NE(view, nullptr);
    view->createLoadingLayer();
    ASSERT_NE(view->loadingLayer, nullptr);
    // The overlay belongs to the scene and not to the popup, so the popup has to remove it
    // explicitly.
    EXPECT_EQ(view->loadingLayer->parent(), scene());
    // Kept, so that a new board cannot take its address.
    eng::RefPtr<eng::ScrollView> board(view->leaderboardScroll);
    ModelEvents::post(OperationView::kLeaderboardEvent);
    EXPECT_EQ(view->loadingLayer, nullptr);
    // Without the flag the same board stays, which spares the player a list that jumps back while
    // it is being read.
    EXPECT_EQ(view->leaderboardScroll, board.get());

    view->leaderboardRebuild = true;
    ModelEvents::post(OperationView::kLeaderboardEvent);
    // The request is used up by one rebuild, so the next notification leaves the new board alone.
    EXPECT_FALSE(view->leaderboardRebuild);
    EXPECT_NE(view->leaderboardScroll, board.get());
    // The old board is still held by the test but has left the popup, so two boards never lie on
    // top of each other.
    EXPECT_EQ(board->parent(), nullptr);
    // Closing clears the flag.
    view->leaderboardRebuild = true;
    view->titleBarViewRightButtonAction(view->titleBar);
    EXPECT_FALSE(view->leaderboardRebuild);
}

// The stored operation is running but was not joined, so the popup still offers a Play button; a
// tap on it must not push a game scene.
TEST_F(OperationPopup, TheMainButtonStartsNothingForAnOperationNotJoined) {
    serverDate();
    storeRunning(runningRecord());
    load();
    OperationView* view = open();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->mainButton, nullptr);
    const size_t depth = director()->sceneStack().size();
    tap(view->mainButton);
    // Waits as long as a scene needs to open in the other tests, so a late push would be noticed.
    step(25);
    EXPECT_EQ(director()->sceneStack().size(), depth);
}

TEST_F(OperationPopup, ThePopupsFactoryIsRegistered) {
    serverDate();
    storeRunning(runningRecord(), 1);
    storeRunning(record(R"("e_c":5,"c":3)", "Other raid", ""), 2);
    load();
    // Starts from an empty registry, so that the factory found below can only come from the
    // registration that follows.
    ScreenRegistry::clear();
    OperationScreens::registerFactories();
    ASSERT_TRUE(ScreenRegistry::hasFactory(ShellScreen::Operation));
    ScreenRequest request;
    // Asks for the second of two running operations, so a factory that dropped the request and let
    // the popup choose for itself could be told apart.
    request.operation = byReference(2);
    request.theme = levelTheme(0);
    auto* view = dynamic_cast<OperationView*>(ScreenRegistry::open(ShellScreen::Operation, request));
    ASSERT_NE(view, nullptr);
    step(20);
    EXPECT_EQ(view->operation, byReference(2));
    EXPECT_EQ(view->titleLabel->string(), "Other raid");
    // The registry is shared by the whole process, so it is emptied again and no later test finds
    // these factories.
    ScreenRegistry::clear();
}

}  // namespace
