// The slot machine: its layout for T = 270, the reels' ring and middle line, the spin and the taps
// that stop it, the reward table, the claim, the replay by video (and its answer after closing),
// and pictures at rest, spinning and won.
#include "engine/text/Label.h"
#include "model/database/Database.h"
#include "model/gifts/RandomGiftDescriptor.h"
#include "screens/slots/SlotMachineView.h"
#include "screens/slots/SlotMachineViewColumn.h"
#include "screens/slots/SlotMachineViewTile.h"
#include "tests/screens/machines/MachinesFixture.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/counters/ElementCountView.h"
#include "ui/views/BackgroundColorView.h"

#include <cmath>

namespace {

using eng::Color4B;
using eng::Vec2;

// The view takes a quarter of the screen's width as its tile side, so at the test width of 1080
// this is 270. The layout expectations and the reel speeds below are multiples of it, and the
// layout test first checks that the view agrees.
constexpr float T = 270;
constexpr const char* kContact = "pelnoq-jump-1.ogg";
constexpr const char* kPurchase = "win-star.ogg";
constexpr const char* kGood = "UseItemGood.ogg";

// The helpers read the reels through the view's own columns and tap it as a player would. A test
// that needs a certain line places the reels itself with centerOnTile, since the line left by free
// spinning depends on the number of frames stepped.
class SlotMachine : public machines_test::Machines {
  protected:
    // The machine has already slid in when this returns, because openMachine steps 25 frames after
    // showing it. A failed creation is recorded there and gives null, so each test asserts the
    // pointer before using it.
    SlotMachineView* openSlot() { return openMachine<SlotMachineView>(); }

    // The types come in the order of the columns, left to right, so comparing with kStartLine
    // checks which reel shows which tile and not just the set of tiles.
    static std::vector<int> middleLine(const SlotMachineView* slot) {
        std::vector<int> types;
        for (const SlotMachineViewColumn* column : slot->columns) types.push_back(column->typeAtCenter());
        return types;
    }
    static std::vector<bool> stoppedColumns(const SlotMachineView* slot) {
        std::vector<bool> stopped;
        for (const SlotMachineViewColumn* column : slot->columns) stopped.push_back(column->stopped);
        return stopped;
    }
    // A tap on the machine away from its buttons: the middle of the reels.
    void tapTheReels(const SlotMachineView* slot) { tap(slot->columns[1]); }
    // The title bar may have no right button at all or may hold a hidden one; both count as not
    // shown, and the null test must come before the call to isVisible.
    bool closeShown(const SlotMachineView* slot) const {
        return slot->titleBar->rightButton && slot->titleBar->rightButton->isVisible();
    }
};

// This is the line before any spin and again after a watched replay. In centerOnTile indices it is
// 0, 1, 3, because index i puts tile (i + 3) % 4 on the line: 0 gives tile 3 (coins), 1 gives tile
// 0 (portrait), 3 gives tile 2 (star).
const std::vector<int> kStartLine = {SlotMachineViewTileTypeCoins, SlotMachineViewTileTypePortrait,
                                     SlotMachineViewTileTypeStar};

TEST_F(SlotMachine, ThePanelReelsAndButtonsStandWhereTheTileSidePutsThem) {
    SlotMachineView* slot = openSlot();
    ASSERT_NE(slot, nullptr);
    EXPECT_FLOAT_EQ(slot->tileSide, T);
    const float W = 1080, H = slot->contentNode->contentSize().height, bar = TitleBarView::barHeight();
    // The vertical places hang on the content height and the title bar's height, which are read at
    // run time, while the horizontal ones are fixed by T alone. For example, the frame is 3.4 *
    // 270 = 918 wide and starts at 540 - 459 = 81, which centres it.
    const float y0 = 0.95f * H - bar - T;
    EXPECT_TRUE(shell_test::near(slot->frameView->getFrame().origin, Vec2(W / 2 - 1.7f * T, y0)));
    EXPECT_TRUE(shell_test::near(slot->frameView->contentSize(), eng::Size(3.4f * T, 2.8f * T)));
    EXPECT_TRUE(shell_test::near(slot->shadowView->getFrame().origin, Vec2(W / 2 - 1.6f * T, y0 - 0.1f * T)));
    EXPECT_TRUE(shell_test::near(slot->innerView->getFrame().origin, Vec2(0.1f * T, 2.7f * T)));
    // Each column is T wide and the next starts 1.05 T further on, which leaves a gap of 0.05 T =
    // 13.5 between reels. The third ends at 3.15 T.
    const float xs[3] = {0.05f * T, 1.1f * T, 2.15f * T};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shell_test::near(slot->columns[i]->getFrame().origin, Vec2(xs[i], 2.55f * T)));
        EXPECT_TRUE(shell_test::near(slot->columns[i]->contentSize(), eng::Size(T, 2.5f * T)));
        EXPECT_FLOAT_EQ(slot->columns[i]->loopLength, 3 * T);
        // Portrait, tickets, star, coins; the first and third grey.
        ASSERT_EQ(slot->columns[i]->tiles.size(), 4u);
        const int order[4] = {SlotMachineViewTileTypePortrait, SlotMachineViewTileTypeTickets,
                              SlotMachineViewTileTypeStar, SlotMachineViewTileTypeCoins};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(slot->columns[i]->tiles[k]->type, order[k]);
            // The even places in the ring are tinted, the odd ones stay white: 0xe6 is 230, so the
            // red channel is 230 / 255, about 0.9. The tint belongs to the place in the ring and
            // is the same in all three columns.
            const float grey = k % 2 == 0 ? 0xe6 / 255.0f : 1.0f;
            EXPECT_FLOAT_EQ(slot->columns[i]->tiles[k]->color.r, grey);
        }
    }
    // F is 135 and b is 222.75, so the corner radius is 44.55 and the claim's font size 108. The
    // replay button's left edge at (1080 - 445.5) / 2 = 317.25 centres a button twice as wide as
    // it is high.
    const float F = 40 * 3.375f, b = 1.65f * F;
    ASSERT_NE(slot->playButton, nullptr);
    EXPECT_TRUE(slot->playButton->isVisible());
    EXPECT_EQ(slot->playButton->label->string(), "Play");
    EXPECT_FLOAT_EQ(slot->playButton->getFrame().origin.y, y0 - 3 * T);
    EXPECT_FLOAT_EQ(slot->playButton->contentSize().height, b);
    EXPECT_FLOAT_EQ(slot->playButton->cornerRadius, 0.2f * b);
    EXPECT_TRUE(shell_test::near(slot->replayButton->getFrame().origin, Vec2((W - 2 * b) / 2, y0 - 3 * T)));
    EXPECT_FALSE(slot->replayButton->isVisible());
    EXPECT_FALSE(slot->tutorialLabel->isVisible());
    EXPECT_EQ(slot->claimText, "Claim");
    EXPECT_FLOAT_EQ(slot->claimFontSize, 0.8f * F);
    // At rest the player can only start the spin: the replay and close buttons appear after a
    // claim, and the tutorial text once the reels turn.
    EXPECT_FALSE(closeShown(slot));
    EXPECT_EQ(middleLine(slot), kStartLine);
}

TEST_F(SlotMachine, TheTileSideIsAQuarterOfTheWidthRoundedHalfAway) {
    struct Case {
        float width;
        float side;
    };
    // The widths are picked to tell rounding rules apart. 1082 / 4 = 270.5 must give 271, where
    // rounding half to even would give 270; 1078 / 4 = 269.5 must give 270, where cutting off the
    // fraction would give 269; 1081 / 4 = 270.25 goes down.
    const Case cases[] = {{1080, 270}, {1082, 271}, {1078, 270}, {1081, 270}, {320, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_FLOAT_EQ(SlotMachineView::tileSideForWidth(c.width), c.side);
    }
}

// The middle line lies at half the column's height; a tile's span, from its offset down to offset +
// its height, holds it with both ends.
TEST_F(SlotMachine, TheMiddleTypeIsTheFirstTileWhoseSpanHoldsTheLineAndAPortraitWhenNoneDoes) {
    SlotMachineView* slot = openSlot();
    ASSERT_NE(slot, nullptr);
    SlotMachineViewColumn* column = slot->columns[0];
    // The column is 2.5 T high, so its line lies at 337.5.
    const float middle = 1.25f * T;
    struct Case {
        const char* what;
        float offsets[4];
        int type;
    };
    // A tile put here spans 1350 to 1620, far from the line at 337.5, so a case is decided only by
    // the tiles it places nearer.
    const float away = 5 * T;
    // Both ends of a span count, so two touching tiles can hold the line at once; the star then
    // wins over the coins because it comes earlier in the column's tiles. In the last but one case
    // the star spans 67.49 to 337.49, just misses 337.5, and the portrait is the answer for want
    // of a tile.
    const Case cases[] = {
        {"tickets' top edge on the line", {away, middle, away, away}, SlotMachineViewTileTypeTickets},
        {"star's bottom edge on the line", {away, away, middle - T, away}, SlotMachineViewTileTypeStar},
        {"coins across it", {away, away, away, middle - 0.5f * T}, SlotMachineViewTileTypeCoins},
        {"star ends above, coins begin on it", {away, away, middle - T, middle}, SlotMachineViewTileTypeStar},
        {"just past the star's bottom", {away, away, middle - T - 0.01f, away}, SlotMachineViewTileTypePortrait},
        {"no tile across", {away, away, away, away}, SlotMachineViewTileTypePortrait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int k = 0; k < 4; ++k) column->tiles[k]->offset = c.offsets[k];
        EXPECT_EQ(column->typeAtCenter(), c.type);
    }
    // The ring placed for each tile: the one before it lies across the line, centred on it.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        column->centerOnTile(i);
        // Adding 3 modulo 4 steps one tile back without going negative: for i = 0 it is tile 3,
        // for i = 1 tile 0.
        EXPECT_EQ(column->typeAtCenter(), column->tiles[(i + 3) % 4]->type);
        const SlotMachineViewTile* across = column->tiles[(i + 3) % 4].get();
        // The type alone would also be right for a tile that merely touches the line. Its position
        // must be 202.5, so that half a tile more, 135, reaches 337.5 exactly.
        EXPECT_FLOAT_EQ(across->position().y + T / 2, middle);
    }
}

TEST_F(SlotMachine, ThePlayButtonStartsTheSpinAndStopsNoReel) {
    SlotMachineView* slot = openSlot();
    ASSERT_NE(slot, nullptr);
    // Sounds are counted as a difference from here, since opening the machine may have played some
    // already.
    const size_t settings = started(shell_test::kOnSound);
    tap(slot->playButton);
    EXPECT_TRUE(slot->playing);
    // The tap that starts the spin must not also count as a tap on the reels, or the first one
    // would stop at once and the player would have only two stops left.
    EXPECT_EQ(slot->tapCount, 0);
    EXPECT_EQ(stoppedColumns(slot), std::vector<bool>({false, false, false}));
    EXPECT_FLOAT_EQ(slot->currentSpeed, 0.1f * T);
    for (const SlotMachineViewColumn* column : slot->columns) EXPECT_FLOAT_EQ(column->speed, 0.1f * T);
    EXPECT_FALSE(slot->playButton->isVisible());
    EXPECT_TRUE(slot->tutorialLabel->isVisible());
    EXPECT_EQ(started(shell_test::kOnSound), settings + 1);
    // The reels move down by the speed each frame.
    const float before = slot->columns[0]->tiles[0]->offset;
    step();
    // At the starting speed one frame moves a tile by 0.1 * 270 = 27.
    EXPECT_FLOAT_EQ(slot->columns[0]->tiles[0]->offset - before, 0.1f * T);
}

TEST_F(SlotMachine, EachTapStopsTheNextReelAndTheThirdEndsTheSpin) {
    SlotMachineView* slot = openSlot();
    ASSERT_NE(slot, nullptr);
    tap(slot->playButton);
    step(7);
    struct Case {
        std::vector<bool> stopped;
        float speed;
        size_t settingsSounds;
        size_t goodSounds;
        bool playing;
    };
    // The first two stops each speed up what still turns by 15 per cent: 27, then 31.05, then
    // about 35.71. The third stop leaves the speed alone, plays the good sound instead of the
    // settings sound and ends the spin. The fourth row repeats the third, because a tap after the
    // end must change nothing.
    const Case cases[] = {
        {{true, false, false}, 0.1f * T * 1.15f, 1, 0, true},
        {{true, true, false}, 0.1f * T * 1.15f * 1.15f, 2, 0, true},
        {{true, true, true}, 0.1f * T * 1.15f * 1.15f, 2, 1, false},
        {{true, true, true}, 0.1f * T * 1.15f * 1.15f, 2, 1, false},
    };
    const size_t settings = started(shell_test::kOnSound), good = started(kGood);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(k + 1);
        // The offsets are taken before the tap, so a reel that moved even one more frame after
        // being tapped would fail the check below. For turning reels only a change is asked, not a
        // distance, since a tile can wrap round the ring.
        std::vector<float> offsets;
        for (const SlotMachineViewColumn* column : slot->columns) offsets.push_back(column->tiles[0]->offset);
        tapTheReels(slot);
        EXPECT_EQ(stoppedColumns(slot), c.stopped);
        EXPECT_NEAR(slot->currentSpeed, c.speed, 1e-3);
        EXPECT_EQ(started(shell_test::kOnSound) - settings, c.settingsSounds);
        EXPECT_EQ(started(kGood) - good, c.goodSounds);
        EXPECT_EQ(slot->playing, c.playing);
        // The claim button exists exactly when the spin is over; before that the pointer is null.
        EXPECT_EQ(slot->claimButton != nullptr, !c.playing);
        step(5);
        // A stopped reel stands where it stopped; the others have moved on.
        for (int i = 0; i < 3; ++i) {
            const float moved = slot->columns[i]->tiles[0]->offset - offsets[i];
            if (c.stopped[i]) EXPECT_FLOAT_EQ(moved, 0) << i;
            else EXPECT_NE(moved, 0) << i;
        }
    }
    // Four taps were made and three counted, so the count stays within the number of reels.
    EXPECT_EQ(slot->tapCount, 3);
}

TEST_F(SlotMachine, TheContactSoundPlaysOnEveryNinthUpdateOfASpin) {
    SlotMachineView* slot = openSlot();
    ASSERT_NE(slot, nullptr);
    // Frames at rest must neither play the sound nor bring the first one nearer: the count of nine
    // starts with the spin.
    step(20);
    EXPECT_EQ(started(kContact), 0u);
    tap(slot->playButton);
    // The steps add up to 8, 9, 17, 18 and 27 frames, so the sound is checked on both sides of the
    // first two multiples of nine and then on the third.
    const int frames[] = {8, 1, 8, 1, 9};
    const size_t expected[] = {0, 1, 1, 2, 3};
    for (size_t k = 0; k < std::size(frames); ++k) {
        SCOPED_TRACE(k);
        step(frames[k]);
        EXPECT_EQ(started(kContact), expected[k]);
    }
    // Once all reels stand, 30 more frames would hold three further multiples of nine, so an
    // unchanged count shows that the sound ends with the spin.
    for (int tapNumber = 0; tapNumber < 3; ++tapNumber) tapTheReels(slot);
    step(30);
    EXPECT_EQ(started(kContact), 3u);
}

// Each reel placed so that the wanted tile lies across the line, then the spin ends.
TEST_F(SlotMachine, TheRewardTablePaysWhatTheMiddleLineShows) {
    struct Case {
        const char* what;
        int ring[3];  // centerOnTile index: tile (i + 3) % 4 lies across the line
        GiftType type;
        int amount;
        ElementViewType countType;
    };
    // Three alike pay by their kind, and only tickets pay in tickets. The two mixed lines pay 100
    // coins: {0, 1, 3} shows coins, portrait, star, and {3, 3, 0} shows star, star, coins, so a
    // pair earns no more than three different tiles.
    const Case cases[] = {
        {"three portraits", {1, 1, 1}, GiftTypeCoins, 50, ElementViewTypeCoins},
        {"three coins", {0, 0, 0}, GiftTypeCoins, 300, ElementViewTypeCoins},
        {"three tickets", {2, 2, 2}, GiftTypeTickets, 2, ElementViewTypeTickets},
        {"three stars", {3, 3, 3}, GiftTypeCoins, 500, ElementViewTypeCoins},
        {"the start pattern", {0, 1, 3}, GiftTypeCoins, 100, ElementViewTypeCoins},
        {"two stars", {3, 3, 0}, GiftTypeCoins, 100, ElementViewTypeCoins},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same user serves all cases, so both balances go back to zero for the checks before
        // the claim.
        user.coins = 0;
        user.tickets = 0;
        SlotMachineView* slot = openSlot();
        ASSERT_NE(slot, nullptr);
        tap(slot->playButton);
        step(3);
        // The reels are placed and then stopped with no step between, because a frame in between
        // would carry the turning ones off the tiles chosen here.
        for (int i = 0; i < 3; ++i) slot->columns[i]->centerOnTile(c.ring[i]);
        for (int tapNumber = 0; tapNumber < 3; ++tapNumber) tapTheReels(slot);
        ASSERT_NE(slot->pendingGift, nullptr);
        EXPECT_EQ(slot->pendingGift->giftType, c.type);
        EXPECT_EQ(slot->pendingGift->amount, c.amount);
        ASSERT_NE(slot->claimButton, nullptr);
        // The button's amount is shown by a child view without a field of its own in this test, so
        // it is found by its type among the children.
        ElementCountView* count = nullptr;
        for (eng::Node* child : slot->claimButton->children())
            if (auto* view = dynamic_cast<ElementCountView*>(child)) count = view;
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->type, c.countType);
        EXPECT_EQ(count->text, std::to_string(c.amount));
        // Nothing is granted before the claim.
        EXPECT_EQ(user.coins, 0);
        EXPECT_EQ(user.tickets, 0);
        // The machine is taken down before the next case opens another on the same scene.
        slot->hideStatic();
        step();
    }
}

TEST_F(SlotMachine, TheClaimGrantsTheRewardWithTwoPurchaseSoundsAndOffersTheReplayAndTheCloseButton) {
    // A balance other than zero tells adding from overwriting: a reward of 100 coins must give
    // 110.
    user.coins = 10;
    SlotMachineView* slot = openSlot();
    ASSERT_NE(slot, nullptr);
    tap(slot->playButton);
    step(11);
    for (int tapNumber = 0; tapNumber < 3; ++tapNumber) {
        tapTheReels(slot);
        step(4);
    }
    ASSERT_NE(slot->pendingGift, nullptr);
    const std::vector<int> line = middleLine(slot);
    // The test fixes no line here, so the expected reward is worked out from the reels as they
    // stopped. The gift that giftFor returns is owned and freed by the test.
    std::unique_ptr<RandomGiftDescriptor> expected(SlotMachineView::giftFor(line[0], line[1], line[2]));
    EXPECT_EQ(slot->pendingGift->amount, expected->amount);
    EXPECT_FALSE(closeShown(slot));
    // Clearing the events here leaves only the claim's own report to be counted.
    sink->clear();
    const size_t purchase = started(kPurchase);
    tap(slot->claimButton);
    EXPECT_EQ(slot->claimButton, nullptr);
    EXPECT_EQ(slot->pendingGift, nullptr);
    const bool coins = expected->giftType == GiftTypeCoins;
    // The line may pay tickets, and then the coins must stay at 10.
    EXPECT_EQ(user.coins, 10 + (coins ? expected->amount : 0));
    // The database is read as well, so the claim must have stored the new balance and not just
    // changed the user in memory.
    EXPECT_EQ(storedCoins(), user.coins);
    const auto reports = economyReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(text(reports[0], "context"), "random_gift");
    EXPECT_EQ(text(reports[0], "transaction_type"), "earned");
    EXPECT_EQ(started(kPurchase) - purchase, 2u);
    EXPECT_TRUE(slot->replayButton->isVisible());
    EXPECT_TRUE(closeShown(slot));
    // A tap on the machine after the claim grants nothing more.
    tapTheReels(slot);
    EXPECT_EQ(user.coins, 10 + (coins ? expected->amount : 0));
}

TEST_F(SlotMachine, AWatchedReplaySpinsAgainFromTheStartPatternWithoutThePlayButton) {
    struct Case {
        const char* what;
        const char* answer;
        bool spins;
    };
    // The number after the # is the outcome: 1 for a video watched to its reward, 0 for one that
    // was not.
    const Case cases[] = {{"not watched", "gift_mfzs#0", false}, {"watched", "gift_mfzs#1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlotMachineView* slot = openSlot();
        ASSERT_NE(slot, nullptr);
        tap(slot->playButton);
        // The reels turn for 13 frames first, which gives the later check of the start pattern
        // something to undo.
        step(13);
        for (int tapNumber = 0; tapNumber < 3; ++tapNumber) tapTheReels(slot);
        tap(slot->claimButton);
        ASSERT_NE(middleLine(slot), std::vector<int>());
        sink->clear();
        videoWillAnswer("gift_mfzs", c.answer);
        tap(slot->replayButton);
        // The tap only asks for the video; its answer arrives here, and the checks on the new spin
        // come after it.
        deliver();
        EXPECT_EQ(sink->eventsNamed("RV Slot Play Again").size(), c.spins ? 1u : 0u);
        EXPECT_EQ(slot->playing, c.spins);
        // An unwatched video leaves the replay and close buttons in place, so the player can try
        // again or leave. A watched one hides both for the length of the new spin.
        EXPECT_EQ(slot->replayButton->isVisible(), !c.spins);
        EXPECT_EQ(closeShown(slot), !c.spins);
        EXPECT_FALSE(slot->playButton->isVisible());
        if (c.spins) {
            // No frame is stepped between the answer and this check, so the reels still stand on
            // the pattern they were set to. The tap count and speed must be reset too; a count
            // left at 3 would make the new spin's taps do nothing.
            EXPECT_EQ(middleLine(slot), kStartLine);
            EXPECT_EQ(stoppedColumns(slot), std::vector<bool>({false, false, false}));
            EXPECT_EQ(slot->tapCount, 0);
            EXPECT_FLOAT_EQ(slot->currentSpeed, 0.1f * T);
            step(5);
            tapTheReels(slot);
            EXPECT_EQ(stoppedColumns(slot), std::vector<bool>({true, false, false}));
        }
        slot->hideStatic();
        step();
        // Requests live in the shared SDK object and outlast the machine, so they are cleared
        // before the next case.
        QuarixSdk::sharedInstance()->clearVideoRequests();
    }
}

TEST_F(SlotMachine, AReplayAnsweredAfterTheMachineHasGoneDoesNothing) {
    SlotMachineView* slot = openSlot();
    ASSERT_NE(slot, nullptr);
    tap(slot->playButton);
    for (int tapNumber = 0; tapNumber < 3; ++tapNumber) tapTheReels(slot);
    tap(slot->claimButton);
    sink->clear();
    videoWillAnswer("gift_mfzs", "gift_mfzs#1");
    tap(slot->replayButton);
    // The order is the point of this test: the video is asked for, the machine is hidden and a
    // frame passes, and only then does the answer come. The good answer is used because it is the
    // one that would start a spin and send the event.
    slot->hideStatic();
    step();
    deliver();
    step();
    EXPECT_TRUE(sink->eventsNamed("RV Slot Play Again").empty());
    EXPECT_FALSE(QuarixSdk::sharedInstance()->isVideoWaiting("gift_mfzs"));
}

TEST_F(SlotMachine, PicturesAtRestSpinningAndWon) {
    SlotMachineView* slot = openSlot();
    ASSERT_NE(slot, nullptr);
    savePicture("screens_slot_rest");
    // The coin tile of the first reel lies across the middle line: the fixture's gold at its centre,
    // the red bar across it.
    const eng::Vec2 coins = slot->columns[0]->convertToWorldSpace(eng::Vec2(T / 2, 1.25f * T + T / 4));
    EXPECT_TRUE(eng::testkit::colorNear(pixel(static_cast<int>(coins.x), static_cast<int>(coins.y)), kCoinGold, 3));
    const eng::Vec2 bar = slot->columns[0]->convertToWorldSpace(eng::Vec2(T / 2, 1.25f * T));
    EXPECT_TRUE(eng::testkit::colorNear(pixel(static_cast<int>(bar.x), static_cast<int>(bar.y)),
                                        Color4B{255, 0, 0, 255}, 3));
    tap(slot->playButton);
    // From here on the pictures are saved for the eye only; no pixel of them is checked. The few
    // frames between taps let the reels still turning move on.
    step(4);
    savePicture("screens_slot_spinning");
    tapTheReels(slot);
    step(3);
    tapTheReels(slot);
    step(3);
    tapTheReels(slot);
    savePicture("screens_slot_won");
    tap(slot->claimButton);
    savePicture("screens_slot_claimed");
}

}  // namespace
