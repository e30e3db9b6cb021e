// The mode card: its counter beside the play button, its lock overlay and "NEW" badge, the whole
// card as a button, and the players-online line of an online game.
#include "app/home/ModeViewNewBadge.h"
#include "engine/platform/SettingsStore.h"
#include "engine/text/Label.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/OnlineMiniGameDescriptor.h"
#include "screens/modes/ModeButton.h"
#include "tests/model/levels/TestWorld.h"
#include "tests/app/screens/TextContrast.h"
#include "tests/screens/popups/EconomyFixture.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/counters/ElementCountView.h"
#include "ui/locks/LockedContentLayer.h"
#include "ui/views/BackgroundColorView.h"

namespace {

using eng::Color4B;

// The tests build a ModeButton for the classic world or an online game, give it a frame and read
// back where its parts ended up. Building and framing are separate calls because the layout
// happens at the frame: a test can still swap the world, the picture or the lock in between.
// Stars, lock, server date and stored badge setting are changed from outside, and the card is
// expected to follow. The setting under the key below outlives a single card, so it is erased
// around each test.
constexpr const char* kBadgeKey = "TEST_MODE_BADGE";

class ModeCard : public economy_test::Economy {
  protected:
    void SetUp() override {
        Economy::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        writeStrings(R"({"NEW": "NEW", "level.play": "PLAY", "multiplayer.online.count": "%s online"})");
        // The picture is twice as wide as high, the same shape as the 900 x 450 card.
        ASSERT_TRUE(eng::testkit::writeQuadrantsPng(tempPath("mode.png"), 90, 45, {200, 60, 60, 255},
                                                    {60, 200, 60, 255}, {60, 60, 200, 255}, {200, 200, 60, 255}));
        // The manager gets a plain pointer to a world that the fixture owns, so TearDown takes it
        // out again before the fixture is destroyed.
        manager->worlds = {classic.world.get()};
        lock = ContentLockedDescriptor::create(1, 30);
        // The store may still hold the key from an earlier run, and a stored badge would keep
        // "NEW" from showing.
        eng::SettingsStore::shared().deleteKey(kBadgeKey);
    }
    void TearDown() override {
        scene()->removeAllChildren();
        eng::SettingsStore::shared().deleteKey(kBadgeKey);
        manager->worlds.clear();
        Economy::TearDown();
        // Cards and manager may refer to the lock and the game, so both are deleted last. Deleting
        // null is harmless, which covers tests that never make a game.
        delete lock;
        delete duel;
    }
    // A card of the classic world with its star counter, framed 900 x 450 at the top left.
    ModeButton* card(int style, bool withLock) {
        ModeButton* button = ModeButton::create();
        if (!button) return nullptr;
        button->buttonStyle = style;
        button->pictureName = "mode.png";
        button->title = "Classic";
        button->eventName = "Open Classic";
        button->badgeKey = kBadgeKey;
        button->world = classic.world.get();
        button->addCount(ElementViewTypeGoldStar);
        button->clickCallback = [this](eng::Ref*) { ++clicks; };
        // An already closed lock is noted here, but its overlay waits for the frame.
        if (withLock) button->setContentLocked(lock);
        scene()->addChild(button);
        return button;
    }
    // 90 pixels are left free on each side of the 1080-pixel screen. The height of 450 is the H
    // from which the tests work out font sizes and margins.
    void frame(ModeButton* button) { button->setFrame(eng::Rect(90, 1700, 900, 450)); }
    // Gives the first `levels` levels three stars each, so win(4) makes a count of 12.
    void win(int levels) {
        for (int i = 0; i < levels; ++i) classic.at(i).setStars(3);
    }
    // A missing key reads as false, so "never stored" and "deleted" look the same.
    bool badgeStored() const { return eng::SettingsStore::shared().getBool(kBadgeKey, false); }

    TestWorld classic{0, 20, 20};
    ContentLockedDescriptor* lock = nullptr;
    // Made by the tests that need an online game and owned by the fixture; null in the others.
    OnlineMiniGameDescriptor* duel = nullptr;
    int clicks = 0;
};

TEST_F(ModeCard, TheCounterShowsAboveThePlayButtonOnlyWhenThereAreStars) {
    struct Case {
        int levelsWon;
        bool counter;
        const char* count;
    };
    for (const Case& c : {Case{0, false, ""}, Case{4, true, "12"}}) {
        SCOPED_TRACE(c.levelsWon);
        // Takes back the stars of the previous round; -1 counts as none in the total.
        for (LevelDescriptor* level : classic.world->levels) level->stars = -1;
        win(c.levelsWon);
        ModeButton* button = card(0, false);
        ASSERT_NE(button, nullptr);
        frame(button);
        ASSERT_NE(button->playButton, nullptr);
        const eng::Size play = button->playButton->contentSize();
        // For H = 450 the label is 112.5 and the button 185.625 high.
        const float a = 0.25f * 450, b = 1.65f * a;
        EXPECT_FLOAT_EQ(play.height, b);
        EXPECT_FLOAT_EQ(button->playButton->label->fontSize(), a);
        // Right-aligned with a margin of 0.2 H.
        EXPECT_FLOAT_EQ(button->playButton->position().x, 900 - 0.5f * play.width - 90);
        // The counter exists in both rounds; without stars it is just hidden, and the play button
        // takes the middle of the card, 225 of 450.
        ASSERT_NE(button->countView, nullptr);
        EXPECT_EQ(button->countView->isVisible(), c.counter);
        if (!c.counter) {
            EXPECT_FLOAT_EQ(button->playButton->position().y, 225);
        } else {
            EXPECT_EQ(button->countView->label->string(), c.count);
            const float counterHeight = button->countView->contentSize().height;
            const float counterTop = button->countView->position().y + counterHeight / 2;
            const float buttonBottom = button->playButton->position().y - b / 2;
            // The pair is centred: as much room above the counter as under the button.
            EXPECT_NEAR(450 - counterTop, buttonBottom, 1e-3);
            // The first part is the counter's lower edge and `buttonBottom + b` the button's upper
            // one, so the gap between them is a quarter of the counter's height.
            EXPECT_NEAR(button->countView->position().y - counterHeight / 2 - (buttonBottom + b),
                        0.25f * counterHeight, 1e-3);
            EXPECT_FLOAT_EQ(button->countView->position().x, button->playButton->position().x);
            savePicture("screens_mode_card_counter");
        }
        button->removeFromParent();
    }
}

TEST_F(ModeCard, AClosedLockGetsItsOverlayAtTheFrameAndNewShowsOnceItOpensUntilTheFirstTap) {
    ModeButton* button = card(0, true);
    ASSERT_NE(button, nullptr);
    // Before the frame there is no size to fit the overlay to, so the card only remembers that one
    // is due.
    EXPECT_TRUE(button->lockLayerPending);
    EXPECT_EQ(button->lockLayer, nullptr);
    frame(button);
    EXPECT_FALSE(button->lockLayerPending);
    ASSERT_NE(button->lockLayer, nullptr);
    EXPECT_FLOAT_EQ(button->lockLayer->textConfiguration.fontSize, 0.2f * 450);
    EXPECT_FALSE(button->newBadge->isVisible());
    step();
    dumpFrame("screens_mode_card_locked");

    // Opened elsewhere: the overlay goes and the badge shows.
    lock->forceUnlocked(true);
    // The card notices the opened lock on a step, not inside the call that opens it.
    step();
    EXPECT_EQ(button->lockLayer, nullptr);
    EXPECT_TRUE(button->newBadge->isVisible());
    // Showing the badge stores nothing. Only the tap does, so a player who has not opened the mode
    // yet will see it again.
    EXPECT_FALSE(badgeStored());
    step();
    dumpFrame("screens_mode_card_new");

    tap(button->playButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(reportsNamed("Open Classic"), 1u);
    EXPECT_FALSE(button->newBadge->isVisible());
    EXPECT_TRUE(badgeStored());
    // Asking for the badge again after the tap must not bring it back, since its key is now
    // stored.
    button->showNewBadge(kBadgeKey);
    EXPECT_FALSE(button->newBadge->isVisible());
}

TEST_F(ModeCard, StyleOneMakesTheWholeCardTheButtonWithTheTitleInTheMiddle) {
    ModeButton* button = card(1, false);
    ASSERT_NE(button, nullptr);
    frame(button);
    EXPECT_EQ(button->playButton, nullptr);
    ASSERT_NE(button->titleLabel, nullptr);
    EXPECT_FLOAT_EQ(button->titleLabel->fontSize(), 0.25f * 450);
    EXPECT_TRUE(shell_test::near(button->titleLabel->position(), eng::Vec2(450, 225)));
    // The point lies away from the title, near the lower left corner, so it shows that the whole
    // surface takes the tap.
    tapAt(button->convertToWorldSpace(eng::Vec2(100, 100)));
    EXPECT_EQ(clicks, 1);

    // Style 0 puts a smaller title near the top left, and the card itself does not click.
    ModeButton* other = card(0, false);
    other->setPosition(eng::Vec2(0, 0));
    frame(other);
    EXPECT_FLOAT_EQ(other->titleLabel->fontSize(), 0.16f * 450);
    // A quarter of the card's width of 900.
    EXPECT_FLOAT_EQ(other->titleLabel->position().x, 225);
    tapAt(other->convertToWorldSpace(eng::Vec2(100, 100)));
    // `clicks` is shared by both cards, so the 1 is still the tap on the first.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ModeCard, SetVisibleCannotHideTheCard) {
    ModeButton* button = card(0, false);
    ASSERT_NE(button, nullptr);
    frame(button);
    button->setVisible(false);
    // setVisible(false) has no effect on a card, so code that wants one gone has to remove it from
    // its parent, as the other tests do.
    EXPECT_TRUE(button->isVisible());
}

TEST_F(ModeCard, ThePlayersOnlineLineFollowsTheServersWeek) {
    struct Case {
        const char* what;
        int64_t serverDate;
        const char* text;
        const char* line;
    };
    // The dates are seconds: 496800 is day 5.75, 280800 day 3.25, and 626400 day 7.25, a quarter
    // of a day into the second week. A text without "%s" is shown as it is, and without a date
    // there is no line at all.
    const Case cases[] = {
        {"day 5.75", 496800, "%s online", "595k online"},
        {"day 3.25", 3 * 86400 + 21600, "%s online", "250k online"},
        {"a Sunday morning a week later", 604800 + 21600, "%s online", "225k online"},
        {"no place for the count", 496800, "Many online", "Many online"},
        {"no server date", 0, "%s online", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeStrings(std::string(R"({"NEW": "NEW", "level.play": "PLAY", "multiplayer.online.count": ")") + c.text +
                     "\"}");
        // The card of the round before has left the scene by now, so none on it still points to
        // this game.
        delete duel;
        duel = OnlineMiniGameDescriptor::create(0, "Duel", "duel", 1, nullptr, nullptr, "");
        ModeButton* button = card(0, false);
        ASSERT_NE(button, nullptr);
        button->world = nullptr;
        button->onlineGame = duel;
        manager->serverDate = 0;
        // Without this call the date stays 0, which the card takes as not known.
        if (c.serverDate > 0) setServerDate(c.serverDate);
        frame(button);
        button->updateInfo();
        EXPECT_EQ(button->infoText, c.line);
        // An empty line must not leave an empty label behind: the label exists only if the
        // expected text has a first character.
        EXPECT_EQ(button->infoLabel != nullptr, *c.line != 0);
        if (button->infoLabel) {
            EXPECT_EQ(button->infoLabel->string(), c.line);
            // Under the title.
            EXPECT_LT(button->infoBackground->position().y, button->titleLabel->position().y);
        }
        // Later, without a server date, the line stays as it was.
        manager->serverDate = 0;
        // Losing the server date does not erase a line already worked out; in the last case it
        // simply stays empty.
        button->updateInfo();
        EXPECT_EQ(button->infoText, c.line);
        button->removeFromParent();
    }
}

TEST_F(ModeCard, AnOnlineGamesWinsAreItsCount) {
    duel = OnlineMiniGameDescriptor::create(0, "Duel", "duel", 1, nullptr, nullptr, "");
    duel->setWins(7);
    ModeButton* button = card(0, false);
    ASSERT_NE(button, nullptr);
    button->world = nullptr;
    button->onlineGame = duel;
    // card() set the counter up for the classic world, so after the change to the online game the
    // count has to be read anew.
    button->updateCount();
    frame(button);
    EXPECT_TRUE(button->countView->isVisible());
    EXPECT_EQ(button->countView->label->string(), "7");
}

// On the game's classic picture the card's title, a quarter in from the left, stands above the
// hero's head: with the title hidden, no outline of the picture shows in its box.
TEST_F(ModeCard, TheClassicTitleStandsAboveTheHero) {
    ModeButton* button = card(0, false);
    ASSERT_NE(button, nullptr);
    button->pictureName = "Modes/classic_mode_main.png";
    frame(button);
    ASSERT_NE(button->titleLabel, nullptr);
    // The callback draws a new frame, so that the pixels are read with the title really gone. Even
    // one pixel of outline in the title's box fails the test.
    EXPECT_EQ(screens_test::pictureInkUnder(button->titleLabel, [this] { step(); }, frameWidth(), frameHeight()), 0);
}

}  // namespace
