// The list of past operations: which operations it lists and in which order, its cards, the rank
// badges and the claim buttons.
#include "OperationsFixture.h"

#include "minigames/operations/PastHitlistsView.h"
#include "minigames/operations/RewardClaimAnimation.h"
#include "ui/bars/HeaderBarView.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/views/ScrollViewContainerWithBottomPadding.h"

namespace {

using operations_test::kDay;
using operations_test::kNow;

class PastList : public operations_test::Operations {
  protected:
    // Opens the list over the operations loaded so far. currentOperation is assigned before the
    // view is shown, so the cards the tests read are built with that operation already left out;
    // null leaves out none.
    PastHitlistsView* open(OperationDescriptor* current = nullptr) {
        PastHitlistsView* view = PastHitlistsView::create();
        if (!view) return nullptr;
        view->setTheme(levelTheme(0));
        view->currentOperation = current;
        showAndSettle(view);
        return view;
    }
    // An ended operation (ending `daysAgo` days before now) the player took part in.
    int32_t storeEnded(int32_t reference, int daysAgo, const std::string& title, const std::string& description,
                       const std::string& achievements = "", bool playing = true) {
        // The start lies two days before the end, so daysAgo 9 gives an operation that ran from 11
        // to 9 days ago. Start and end therefore sort alike for all records made here.
        return store(record(R"("e_c":5,"c":3)", title, description, achievements), kNow - (daysAgo + 2) * kDay,
                     kNow - daysAgo * kDay, reference, [playing](OperationDescriptor& op) {
                         op.playing = playing;
                         op.bestStars = 2;
                     });
    }
    std::vector<std::string> cardTitles(const PastHitlistsView* view) {
        std::vector<std::string> titles;
        for (const eng::Widget* card : view->cards) {
            std::vector<const eng::Label*> labels;
            labelsUnder(card, labels);
            // A card holds several labels, and the title is told apart by its font size alone. If
            // the view's title size changes, this returns an empty list rather than failing here.
            for (const eng::Label* label : labels)
                if (label->fontSize() == pt(22)) titles.push_back(label->string());
        }
        return titles;
    }
};

TEST_F(PastList, WithoutAnEndedOperationItSaysSo) {
    serverDate();
    // Joined, but ending a day from now, so it is not a past operation and the list has nothing to
    // show.
    store(record(R"("e_c":5,"c":3)", "Running", ""), kNow - kDay, kNow + kDay, 1,
          [](OperationDescriptor& op) { op.playing = true; });
    load();
    PastHitlistsView* view = open();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->noneLabel, nullptr);
    EXPECT_EQ(view->noneLabel->string(), "No past operation");
    EXPECT_EQ(view->container, nullptr);
    EXPECT_EQ(view->header->title, "Operations");
    step(1);
    dumpFrame("operation_past_list_none");
}

TEST_F(PastList, EndedPlayedOperationsNewestFirstWithoutTheCurrentOne) {
    serverDate();
    // Of the five operations two remain: reference 3 is handed over as the current one, 4 was not
    // joined and 5 lacks its picture. Middle started 7 days ago and Oldest 11, hence their order.
    storeEnded(1, 9, "Oldest", "The first one", rankReward(1, 2, 100));
    storeEnded(2, 5, "Middle", "");
    storeEnded(3, 1, "Current", "");
    storeEnded(4, 3, "Never joined", "", "", false);
    // Its picture is named but not downloaded: not ready.
    store(record(R"("e_c":5,"c":3,"p_u":"https://cdn.example.com/ops/p/picture.png")", "Not ready", ""),
          kNow - 4 * kDay, kNow - 2 * kDay, 5, [](OperationDescriptor& op) { op.playing = true; });
    load();
    PastHitlistsView* view = open(byReference(3));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->container, nullptr);
    EXPECT_EQ(cardTitles(view), (std::vector<std::string>{"Middle", "Oldest"}));
    // Stops the test before the indexed reads of cards and rankBadges below.
    ASSERT_EQ(view->cards.size(), 2u);
    // The later start on top, a gap between the cards and two under the last.
    const float gap = pt(10);
    // Y grows upwards, so the first card sits at the full content height and the next one lower by
    // h0 plus a gap. The height adds up as h0 + gap + h1 + 2 gaps.
    const float top = view->container->contentHeight;
    EXPECT_TRUE(shell_test::near(view->cards[0]->position(), eng::Vec2(gap, top)));
    const float h0 = view->cards[0]->contentSize().height, h1 = view->cards[1]->contentSize().height;
    EXPECT_TRUE(shell_test::near(view->cards[1]->position(), eng::Vec2(gap, top - h0 - gap)));
    EXPECT_FLOAT_EQ(top, 3 * gap + h0 + h1);
    // A short card (no description, no claim) is 135 points high; the claim button only on the
    // card with rewards due.
    EXPECT_FLOAT_EQ(h0, 455.625f);
    ASSERT_NE(view->claimButton, nullptr);
    // The tag carries the operation's id, not its reference; buttonAction depends on it to find
    // what to claim.
    EXPECT_EQ(view->claimButton->FrameCompatible::tag, byReference(1)->id);
    EXPECT_EQ(view->claimButton->label->string(), "Claim");
    // Ranked first on both: "#1" at the top-right corner.
    ASSERT_NE(view->rankBadges[0], nullptr);
    EXPECT_TRUE(hasText(view->rankBadges[0], "#1"));
    // The card is 1080 less a gap on either side, and the badge sits 1.5 gaps in from its top and
    // right edges. With 135 points being 455.625, a gap is 33.75, which puts the badge at
    // (961.875, 405).
    EXPECT_TRUE(shell_test::near(view->rankBadges[0]->position(),
                                 eng::Vec2(1080 - 2 * gap - 1.5f * gap, h0 - 1.5f * gap)));
    step(1);
    dumpFrame("operation_past_list");
}

TEST_F(PastList, ARankBeyondTheCapacityHasNoBadge) {
    serverDate();
    const int32_t id = store(record(R"("e_c":5,"c":1)", "Crowded", ""), kNow - 3 * kDay, kNow - kDay, 1,
                             [](OperationDescriptor& op) { op.playing = true; });
    // The opponent's 9 puts the player second in an operation with a capacity of 1.
    storeOpponent(id, "Kenji", 9);
    load();
    PastHitlistsView* view = open();
    ASSERT_NE(view, nullptr);
    // The badge list keeps a null entry for a card without a badge, so its indices still match
    // those of cards.
    ASSERT_EQ(view->rankBadges.size(), 1u);
    EXPECT_EQ(view->rankBadges[0], nullptr);
}

TEST_F(PastList, AClaimButtonClaimsOnceAndAnUnknownOneOnlyDisablesItself) {
    serverDate();
    storeEnded(1, 2, "Past raid", "Claim me", rankReward(1, 2, 250));
    load();
    PastHitlistsView* view = open();
    ASSERT_NE(view, nullptr);
    TextMaskedButtonWithBackground* button = view->claimButton;
    ASSERT_NE(button, nullptr);
    const int coins = user.coins;
    tap(button);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(view->claimedOperation, byReference(1));
    EXPECT_TRUE(byReference(1)->claimed);
    EXPECT_EQ(user.coins, coins + 250);
    // The button was disabled by the first tap, so this one must not pay the 250 coins again.
    tap(button);
    EXPECT_EQ(user.coins, coins + 250);
    int celebrations = 0;
    for (eng::Node* child : scene()->children()) celebrations += dynamic_cast<RewardClaimAnimation*>(child) != nullptr;
    EXPECT_EQ(celebrations, 1);

    TextMaskedButtonWithBackground* unknown = TextMaskedButtonWithBackground::create();
    unknown->FrameCompatible::tag = 999;
    // Called directly because this button is not part of the view. No operation has the id 999, so
    // claimedOperation is overwritten with null instead of keeping the raid claimed above.
    view->buttonAction(unknown);
    EXPECT_FALSE(unknown->isEnabled());
    EXPECT_EQ(view->claimedOperation, nullptr);
    EXPECT_EQ(user.coins, coins + 250);
}

}  // namespace
