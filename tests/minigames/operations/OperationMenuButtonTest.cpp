// The operation entry card: generic without an operation, the operation's banner, countdown and
// title with one, the rank badge, its two notifications and the timer's visibility.
#include "OperationsFixture.h"

#include "tests/app/screens/TextContrast.h"

#include "minigames/operations/OperationMenuButton.h"
#include "model/events/ModelEvents.h"
#include "ui/timer/IntervalTimer.h"
#include "ui/views/MaskedView.h"

#include <filesystem>

namespace {

using operations_test::kDay;
using operations_test::kNow;

// Fixture for the entry card. Tests that want an operation store its record, load it and then make
// the button, because the button picks its operation while it builds its content; a test that
// makes the button first gets the generic card until a notification arrives.
class MenuButton : public operations_test::Operations {
  protected:
    // The expected positions below are computed from this size, so the card can be resized here
    // without touching them.
    static constexpr float W = 900, H = 300;
    // Returns null when creation fails, so a caller asserts on the result before using it. The
    // frame is set after the button joins the scene, and the content is laid out for that frame.
    OperationMenuButton* make() {
        OperationMenuButton* button = OperationMenuButton::create();
        if (!button) return nullptr;
        scene()->addChild(button);
        button->setFrame(eng::Rect(90, 1500, W, H));
        return button;
    }
};

TEST_F(MenuButton, WithoutAnOperationItShowsTheGenericCard) {
    OperationMenuButton* button = make();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->operation, nullptr);
    ASSERT_NE(button->picture, nullptr);
    // The picture keeps a ratio of three to one: 900 wide gives 300 high, which here is also the
    // card's full height.
    EXPECT_TRUE(shell_test::near(button->picture->contentSize(), eng::Size(W, W / 3)));
    ASSERT_NE(button->titleLabel, nullptr);
    EXPECT_EQ(button->titleLabel->string(), "Operations");
    EXPECT_TRUE(shell_test::near(button->titleLabel->position(), eng::Vec2(W / 2, H / 2)));
    EXPECT_EQ(button->intervalTimer, nullptr);
    EXPECT_EQ(button->rankBadge, nullptr);
    step(1);
    dumpFrame("operation_menu_button_generic");
}

TEST_F(MenuButton, WithAnOperationItShowsItsBannerTimerAndTitle) {
    // The server date and the loaded operation both have to be in place before make(), or the card
    // would start out generic.
    serverDate();
    store(record(R"("e_c":5,"c":3)",
                 "A very long operation title that wraps over several lines of the entry card for sure", ""),
          kNow - kDay, kNow + kDay, 1);
    load();
    OperationMenuButton* button = make();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->operation, byReference(1));
    ASSERT_NE(button->timerBox, nullptr);
    // With the 900 x 300 card the timer box is 270 wide with a margin of 45, so its left edge is
    // at 900 - 270 - 45 = 585, its top at 255, and its height is 210. The timer's font is 0.4 of
    // that height, 84.
    const float t = 0.3f * W, m = 0.15f * H;
    EXPECT_EQ(button->timerBox->getFrame(), eng::Rect(W - t - m, H - m, t, H - 2 * m));
    ASSERT_NE(button->intervalTimer, nullptr);
    EXPECT_FLOAT_EQ(button->intervalTimer->fontSize, 0.4f * (H - 2 * m));
    EXPECT_EQ(button->intervalTimer->endDate, kNow + kDay);
    // The long title is scaled down to 0.7 of the card's height.
    ASSERT_NE(button->titleLabel, nullptr);
    // The label's content size is the unscaled one, so the height on screen is the product with
    // its scale: 0.7 * 300 = 210.
    EXPECT_NEAR(button->titleLabel->contentSize().height * button->titleLabel->scale(), 0.7f * H, 0.01f);
    const float f = pt(16);
    EXPECT_TRUE(shell_test::near(button->titleLabel->position(), eng::Vec2((H - f) / 2, H / 2)));
    step(1);
    dumpFrame("operation_menu_button_operation");
}

// Checks what survives a notification about the operation already shown: the content node stays
// the same object, while the badge is made anew.
TEST_F(MenuButton, TheSameOperationRenewsOnlyTheBadgeAndTheTimerRunsWhileVisible) {
    serverDate();
    store(record(R"("e_c":5,"c":3)", "Night raid", ""), kNow - kDay, kNow + kDay, 1,
          [](OperationDescriptor& op) {
              op.playing = true;
              op.bestStars = 3;
          });
    load();
    OperationMenuButton* button = make();
    ASSERT_NE(button, nullptr);
    eng::Node* content = button->contentNode;
    BackgroundColorView* badge = button->rankBadge;
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(hasText(badge, "#1"));
    // The badge's size is 0.4 * 300 = 120, and its centre lies 0.35 of that, 42, inside the right
    // and top edges: (858, 258).
    const float c = 0.4f * H;
    EXPECT_TRUE(shell_test::near(badge->position(), eng::Vec2(W - 0.35f * c, H - 0.35f * c)));

    ModelEvents::post(OperationDescriptor::kNewOperationEvent, byReference(1));
    EXPECT_EQ(button->contentNode, content);
    EXPECT_NE(button->rankBadge, nullptr);
    EXPECT_NE(button->rankBadge, badge);
    // The server date notification finds the same operation as before, so it must not rebuild the
    // content either.
    ModelEvents::post(OperationMenuButton::kServerDateEvent);
    EXPECT_EQ(button->contentNode, content);

    // The timer starts once, on the first switch.
    IntervalTimer* timer = button->intervalTimer;
    // firstState marks a timer that was just started. The first switch to visible sets it and the
    // next frame clears it; the second switch leaves it cleared, which shows that the timer was
    // not started again.
    EXPECT_FALSE(timer->firstState);
    button->setTimerVisible(true);
    EXPECT_TRUE(timer->firstState);
    step(1);
    EXPECT_FALSE(timer->firstState);
    button->setTimerVisible(true);
    EXPECT_FALSE(timer->firstState);
    button->setTimerVisible(false);
    EXPECT_FALSE(button->timerVisible);
}

TEST_F(MenuButton, ARankBadgeOnlyForAJoinedOperationRankedWithinItsCapacity) {
    serverDate();
    const int32_t id = store(record(R"("e_c":5,"c":1)", "Night raid", ""), kNow - kDay, kNow + kDay, 1,
                             [](OperationDescriptor& op) { op.bestStars = 1; });
    // Nine stars put this opponent ahead of the player's one, so the player is second while the
    // record's "c":1 leaves one place.
    storeOpponent(id, "Kenji", 9);
    load();
    OperationMenuButton* button = make();
    ASSERT_NE(button, nullptr);
    // Not joined: no badge.
    EXPECT_EQ(button->rankBadge, nullptr);
    // Joined but second on a leaderboard of one place: none either.
    byReference(1)->playing = true;
    // Changing the descriptor's fields notifies nobody, so the test has to ask for the new badge
    // itself.
    button->updateRankBadge();
    EXPECT_EQ(button->rankBadge, nullptr);
    // Ten stars beat the opponent's nine, so the player moves to first place, which is within the
    // capacity.
    byReference(1)->bestStars = 10;
    button->updateRankBadge();
    ASSERT_NE(button->rankBadge, nullptr);
    EXPECT_TRUE(hasText(button->rankBadge, "#1"));
}

// The reverse order of the other tests: the button exists before there is a server date or an
// operation, and the notification makes it look again and swap the generic content for the
// operation's.
TEST_F(MenuButton, ANewDisplayableOperationReplacesTheContent) {
    OperationMenuButton* button = make();
    ASSERT_NE(button, nullptr);
    eng::Node* generic = button->contentNode;
    serverDate();
    store(record(R"("e_c":5,"c":3)", "Night raid", ""), kNow - kDay, kNow + kDay, 1);
    load();
    ModelEvents::post(OperationMenuButton::kServerDateEvent);
    EXPECT_NE(button->contentNode, generic);
    EXPECT_EQ(button->operation, byReference(1));
    EXPECT_EQ(button->titleLabel->string(), "Night raid");
}

TEST_F(MenuButton, ATapCallsTheOwner) {
    OperationMenuButton* button = make();
    ASSERT_NE(button, nullptr);
    eng::Ref* tapped = nullptr;
    // The callback receives the sender, so comparing it with the button proves both that the tap
    // arrived and that the button passes itself.
    button->clickCallback = [&tapped](eng::Ref* sender) { tapped = sender; };
    step(1);
    tap(button);
    EXPECT_EQ(tapped, button);
}

// The generic card on the game's own picture: its centred title stands on the board between the
// wanted notices, so no outline of the picture shows in the title's box with the title hidden.
TEST_F(MenuButton, TheGenericTitleStandsBetweenTheNotices) {
    // Removes the test's own picture before the button is made, so that the lookup goes on to the
    // game's picture, which is the one to be checked.
    std::filesystem::remove(tempPath("hitlist_menu.png"));
    OperationMenuButton* button = make();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->titleLabel, nullptr);
    // The helper needs a way to draw frames, so the fixture's step() is handed to it as a lambda.
    // Zero means no pixel of an outline was counted in the title's box.
    EXPECT_EQ(screens_test::pictureInkUnder(button->titleLabel, [this] { step(); }, frameWidth(), frameHeight()), 0);
}

}  // namespace
