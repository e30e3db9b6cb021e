// The skip button and its store: the button's layout, when it is enabled, the store pausing the
// level, a stored skip completing the level once the card has gone, the skip given back when it
// completes nothing, and the purchases no button offers.
#include "LevelStoresFixture.h"

#include "core/metrics/ScreenManager.h"
#include "engine/text/Label.h"
#include "model/levels/LevelDescriptor.h"
#include "play/powerup/PowerUpView.h"
#include "play/skip/SkipHintStoreView.h"
#include "play/skip/SkipView.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/MaskedButtonWithBackground.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/counters/ElementCountView.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/NodeWithTopPadding.h"

#include <algorithm>

namespace {

using namespace stores_test;

const char kLevel[] =
    R"({"poly": [{"t": 0, "ki": true, "ce": [-150, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 0},
                 {"t": 0, "ce": [100, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 1}]})";

// Records what the play view tells the scene.
class Scene : public GameViewDelegate {
  public:
    // Counts the calls instead of setting a flag, so that a level reported complete twice would
    // show.
    void gameViewLevelComplete(GameView*) override { ++completed; }
    int completions() const { return completed; }
    int completed = 0;
};

// A 440 by 570 stage whose level has a next level, so the skip button can be enabled. The view
// gets plain pointers to the descriptors and the scene recorder held here.
class Skip : public LevelStoresOf<440, 570> {
  protected:
    void SetUp() override {
        LevelStoresOf::SetUp();
        next.position = 1;
        level.nextLevel = &next;
        view->levelDescriptor = &level;
        view->delegate = &scene_;
        // Runs after the descriptor is set, so that the button's state is worked out from this
        // level.
        view->updateButtonVisibility();
    }
    // The members of this class are destroyed before those of its base, where the view lives. The
    // view's pointers to them are therefore cleared first, and the base's own teardown comes last
    // because it may still use the view.
    void TearDown() override {
        view->delegate = nullptr;
        view->levelDescriptor = nullptr;
        LevelStoresOf::TearDown();
    }
    SkipView* skip() const { return view->skipView; }
    // Finds the first store among the scene's direct children and answers null when none is up.
    // While an old card is still hiding beside a new one this can be the old one, so a test that
    // wants the current store asks the skip view.
    SkipHintStoreView* store() const {
        for (eng::Node* child : scene()->children()) {
            if (auto* s = dynamic_cast<SkipHintStoreView*>(child)) return s;
        }
        return nullptr;
    }
    MaskedButtonWithBackground* cardButton(SkipHintStoreView* shown) const {
        for (eng::Node* child : shown->contentNode->children()) {
            if (auto* b = dynamic_cast<MaskedButtonWithBackground*>(child)) return b;
        }
        return nullptr;
    }

    LevelDescriptor level, next;
    Scene scene_;
};

TEST_F(Skip, TheButtonStandsFlushRightWithItsTextAndBorder) {
    writeStrings(R"({})");
    const float h0 = 60;
    // The frame's origin is its top left corner with y pointing up. With a margin of 5, for
    // example, h is 50 and g is 2.5, so the button is 45 high. Its top is then at 52.5 and its
    // bottom at 7.5, which centres it in the 60 of the row.
    skip()->setFrame(eng::Rect(0, 200, 440, h0));
    const float m = ScreenManager::sharedInstance()->convertFloat(5, 1);
    EXPECT_FLOAT_EQ(skip()->margin, m);
    const float h = h0 - 2 * m;
    TextMaskedButtonWithBackground* button = skip()->button;
    ASSERT_TRUE(button->label);
    EXPECT_EQ(button->label->string(), "skip.button");  // no table entry: the key as written
    EXPECT_FLOAT_EQ(button->cornerRadius, 0.2f * h);
    const float g = 0.05f * h;
    // The width follows the text, with 0.54 of the inner height added. The right edge stays at the
    // margin, so a longer text moves only the left edge.
    const float width = button->requiredTextSize().width + 0.54f * h;
    EXPECT_NEAR(button->getFrame().size.width, width, 1e-3);
    EXPECT_FLOAT_EQ(button->getFrame().size.height, h - 2 * g);
    EXPECT_NEAR(button->getFrame().origin.x, 440 - m - width, 1e-3);
    EXPECT_FLOAT_EQ(button->getFrame().origin.y, h0 - m - g);
    EXPECT_FLOAT_EQ(skip()->buttonMinX(), button->getFrame().origin.x);
}

// The skip button's room wins over the power-up button's, which then sits just left of it.
TEST_F(Skip, AShownSkipButtonReservesItsRoomAndThePowerUpButtonSitsBesideIt) {
    ForwardRefPtr<GameView> fresh = freshLaidOutView(true);
    ScreenManager* screen = ScreenManager::sharedInstance();
    const float skipH0 = screen->convertFloatWithSmallScreenRatio(30, 40);
    const float bottom = fresh->levelBottomPadding;
    // finalScale is static and holds the result of the latest layout, here that of the fresh view.
    // Only 0.8 of the row's height without margins is taken from the level's room. With both
    // paddings 0 and a row of 30 it would be (570 - 24) / 568, about 0.961.
    EXPECT_FLOAT_EQ(GameView::finalScale, (570 - bottom - 0.8f * skipH0 - fresh->levelTopPadding) / 568);
    // Unlike the room reserved above, the laid out row includes the margin on both sides.
    const float skipH = skipH0 + 2 * fresh->skipView->margin;
    EXPECT_EQ(fresh->skipView->getFrame(), eng::Rect(0, bottom + skipH, 440, skipH));
    const float margin = screen->convertFloat(6, 1);
    // The x is one margin to the left of the skip button's left edge, and the y is the middle of
    // the row, since the frame's origin is its top.
    EXPECT_EQ(fresh->powerUpView->position(),
              Vec2(fresh->skipView->buttonMinX() - margin, bottom + skipH - 0.5f * skipH));
    fresh->removeFromParent();
}

TEST_F(Skip, OnlyANeverCompletedLevelWithANextLevelCanBeSkipped) {
    struct Case {
        const char* what;
        int stars;
        bool hasNext, hasLevel, disabled;
    };
    // Stars of -1 mean never completed, while 0 already counts as completed and disables the skip.
    // The last two cases each lack one thing the skip needs: a level to go on to, or a level at
    // all.
    const Case cases[] = {{"playable", -1, true, true, false},
                          {"completed", 0, true, true, true},
                          {"three stars", 3, true, true, true},
                          {"last level", -1, false, true, true},
                          {"no level", -1, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level.stars = c.stars;
        level.nextLevel = c.hasNext ? &next : nullptr;
        view->levelDescriptor = c.hasLevel ? &level : nullptr;
        // Loading comes after the descriptor has been changed, because the button's state is read
        // straight after it.
        load(kLevel);
        EXPECT_EQ(skip()->disabled, c.disabled);
        EXPECT_EQ(skip()->button->isEnabled(), !c.disabled);
        // Called directly, past the button, so a disabled skip view has to refuse by itself and
        // not rely on the button being dead.
        skip()->skipAction();
        EXPECT_EQ(store() != nullptr, !c.disabled);
        EXPECT_EQ(view->skipStoreOpen, !c.disabled);
        // Takes the card away without its animation, and the flag is then cleared by hand, so that
        // the next case starts with the store closed.
        if (store()) store()->hideStatic();
        view->skipStoreOpen = false;
    }
    view->levelDescriptor = &level;
    // Hidden under hideSkipButton whatever the level.
    view->hideSkipButton = true;
    view->updateButtonVisibility();
    EXPECT_FALSE(skip()->isVisible());
}

// A stored skip: spent and stored before the card hides, "Skip Used" at once, the level complete
// once the hide has ended, 0.3 s later.
TEST_F(Skip, AStoredSkipCompletesTheLevelOnceTheCardHasGone) {
    user.skips = 12;
    load(kLevel);
    skip()->skipAction();
    EXPECT_TRUE(view->skipStoreOpen);
    SkipHintStoreView* shown = store();
    ASSERT_TRUE(shown);
    // Gives the card time to come in fully before it is used.
    step(30);
    const float frames = view->frameCount;
    shown->skipAction();
    EXPECT_EQ(user.skips, 11);
    EXPECT_EQ(sink.eventsNamed("Skip Used").size(), 1u);
    EXPECT_TRUE(view->skipped);
    EXPECT_EQ(scene_.completions(), 0);
    // Ten frames are about 0.17 s, still within the hide's 0.3 s, so the completion must wait. The
    // 15 after them bring the total to 25, past the 18 frames the hide needs.
    step(10);
    EXPECT_EQ(scene_.completions(), 0);
    EXPECT_EQ(view->frameCount, frames);  // the frame loop does nothing while the store is up
    step(15);
    EXPECT_EQ(scene_.completions(), 1);
    EXPECT_TRUE(view->skipCompleted);
    EXPECT_TRUE(view->levelDone);
    EXPECT_FALSE(view->skipStoreOpen);
    EXPECT_TRUE(view->levelComplete());
    // A few more frames with the store closed and the frame loop running again must not report the
    // level a second time.
    step(5);
    EXPECT_EQ(scene_.completions(), 1);
    // Persisted: a fresh read of the user row has the new count.
    ProgressDatabase::Options options;
    // A second manager on the same file reads the count from the database, not from the user
    // object in memory.
    options.path = tempPath("progress/database.sqlite");
    WorldManager reader(options);
    UserDescriptor stored;
    ASSERT_TRUE(reader.loadUserRow(&stored));
    EXPECT_EQ(stored.skips, 11);
}

// Mend: a skip that completes nothing costs nothing.
TEST_F(Skip, ASkipWhileTheLevelIsDoneCompletesNothingAndGivesTheSkipBack) {
    user.skips = 2;
    load(kLevel);
    // Set by hand so that the skip finds a level that is already over and has nothing to complete.
    view->levelDone = true;
    skip()->skipAction();
    SkipHintStoreView* shown = store();
    ASSERT_TRUE(shown);
    step(30);
    shown->skipAction();
    // The price is taken at the press, 2 to 1, and comes back only after the hide has ended and
    // the skip has completed nothing.
    EXPECT_EQ(user.skips, 1);
    step(30);
    EXPECT_EQ(scene_.completions(), 0);
    EXPECT_EQ(user.skips, 2);
    // The free skip gives nothing back.
    skip()->skipAction();
    step(30);
    // skip() goes past skipAction() and so spends nothing. A refund here would leave 3 instead of
    // 2.
    store()->skip();
    step(30);
    EXPECT_EQ(user.skips, 2);
    EXPECT_EQ(scene_.completions(), 0);
}

TEST_F(Skip, TheCardsBadgeGrowsForTwoDigitsAndItsHeightFollowsTheDescription) {
    struct Case {
        int skips;
        float factor;
    };
    // The wider factor is for counts of two digits: 12 takes 1.35 and 9 takes 1.1.
    for (const Case c : {Case{12, 1.35f}, Case{9, 1.1f}}) {
        SCOPED_TRACE(c.skips);
        // Set before the store opens, since the badge is checked on a freshly made card.
        user.skips = c.skips;
        load(kLevel);
        skip()->skipAction();
        SkipHintStoreView* shown = store();
        ASSERT_TRUE(shown);
        MaskedButtonWithBackground* button = cardButton(shown);
        ASSERT_TRUE(button);
        BackgroundColorView* badge = nullptr;
        for (eng::Node* child : button->children())
            if (auto* b = dynamic_cast<BackgroundColorView*>(child)) badge = b;
        ASSERT_TRUE(badge);
        eng::Label* count = dynamic_cast<eng::Label*>(badge->children().at(0));
        ASSERT_TRUE(count);
        EXPECT_EQ(count->string(), std::to_string(c.skips));
        const eng::Size t = count->contentSize();
        // The larger side of the text is scaled, so a narrow digit does not make a badge narrower
        // than it is high. A text of 8 by 20 with the factor 1.1 gives 22.
        EXPECT_FLOAT_EQ(badge->getFrame().size.width, std::max(t.width, t.height) * c.factor);
        shown->hideStatic();
        view->skipStoreOpen = false;
    }
    // A longer description wraps onto more lines and the card grows by as much; the hidden title
    // bar adds nothing.
    float heights[2];
    const char* texts[] = {R"({"skip.available.description": "Skip"})",
                           R"({"skip.available.description": "Skip this level now and go on to the next one, )"
                           R"(the level counts as done and you keep playing"})"};
    // The strings are written before each store is opened, so that the card is built and measured
    // with its own description.
    for (int i = 0; i < 2; ++i) {
        writeStrings(texts[i]);
        skip()->skipAction();
        SkipHintStoreView* shown = store();
        ASSERT_TRUE(shown);
        eng::Label* description = nullptr;
        for (eng::Node* child : shown->contentNode->children())
            if (auto* l = dynamic_cast<eng::Label*>(child)) description = l;
        ASSERT_TRUE(description);
        const float q = shown->quitSize();
        // The card ends 0.6 of the quit button's size beyond the description, so its height grows
        // with each wrapped line.
        EXPECT_FLOAT_EQ(shown->contentNode->contentSize().height,
                        description->position().y + description->contentSize().height + 0.6f * q);
        EXPECT_FALSE(shown->titleBar->isVisible());
        heights[i] = shown->contentNode->contentSize().height;
        // The picture is taken only after the frames that bring the card in.
        if (i == 1) {
            step(30);
            dumpFrame("skip_store");
        }
        shown->hideStatic();
        view->skipStoreOpen = false;
    }
    EXPECT_GT(heights[1], heights[0]);
}

TEST_F(Skip, ThePackOfTenCostsFifteenHundredCoinsAndShowsTheStoreAnew) {
    user.skips = 1;
    // One coin short of the price: nothing is spent or added and the same card stays up. With 1600
    // the purchase leaves 100 coins, and the 1 skip becomes 11.
    user.coins = 1499;
    load(kLevel);
    skip()->skipAction();
    SkipHintStoreView* first = store();
    ASSERT_TRUE(first);
    step(30);
    first->skipPackAction();
    EXPECT_EQ(user.coins, 1499);
    EXPECT_EQ(user.skips, 1);
    EXPECT_EQ(store(), first);
    user.coins = 1600;
    first->skipPackAction();
    EXPECT_EQ(user.coins, 100);
    EXPECT_EQ(user.skips, 11);
    const auto reports = sink.eventsNamed(VaroManager::GAME_ECONOMY_EVENT);
    // Only the purchase that went through is reported, not the refused press, and the price
    // appears as a negative quantity.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].parameter("context")->asString(), "skip_level");
    EXPECT_EQ(reports[0].parameter("transaction_type")->asString(), "consumed");
    EXPECT_EQ(reports[0].parameter("item_name")->asString(), "cash");
    EXPECT_EQ(reports[0].parameter("item_quantity")->asInt(), -1500);
    EXPECT_FALSE(reports[0].parameter("game_mode"));
    EXPECT_FALSE(reports[0].parameter("player_level"));
    // Asked of the skip view and not of store(), because the old card may still be among the
    // scene's children while it hides. The old pointer is only compared.
    EXPECT_NE(skip()->store, first);  // a fresh store with the new count
    ASSERT_TRUE(skip()->store);
    EXPECT_TRUE(view->skipStoreOpen);
    // Lets the old card's hide run to its end. If that hide still reported the store closed, the
    // flag would drop under the new card and the level would run on behind it.
    step(30);
    EXPECT_TRUE(view->skipStoreOpen);  // the old card's hide told nobody
    // A ticket skips at the price of one, and without one the ticket counter shakes.
    user.tickets = 0;
    skip()->store->skipTicketAction();
    EXPECT_FALSE(view->skipped);
    user.tickets = 1;
    skip()->store->skipTicketAction();
    EXPECT_EQ(user.tickets, 0);
    EXPECT_TRUE(view->skipped);
    // The ticket skip, like the stored one, completes the level only once the card has hidden.
    step(30);
    EXPECT_EQ(scene_.completions(), 1);
}

}  // namespace
