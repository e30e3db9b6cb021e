// The season popup: its header and tiles, the gifts handed out when a level of a season is stored
// (the character popup told whether the lock was closed, the other gifts granted and shown), the
// claims stored and found again, and the hidden-scene refresh of the last played season's counter.
#include "app/home/GameModeView.h"
#include "app/seasons/SeasonModePopup.h"
#include "app/seasons/SeasonModeRewardPopupView.h"
#include "engine/event/EventDispatcher.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "tests/app/seasons/SeasonsFixture.h"
#include "themes/character/CharacterTheme.h"
#include "ui/bars/HeaderBarView.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/SpriteMaskedButtonWithBackground.h"
#include "ui/views/MaskedView.h"
#include "ui/views/ScrollViewContainerWithBottomPadding.h"

namespace {

using seasons_test::Seasons;
using shell_test::near;

// Opens the season popup over seasons the test adds itself, and stores levels while it is open.
// The tests read results from the tiles, from the recorded popup requests, from the user's
// balances and from the progress file.
class SeasonPopup : public Seasons {
  protected:
    // Without a theme of its own the popup gets level theme 0. Seasons must be added before this
    // call, as the tiles are expected to be there when it returns. Gives null when creation fails.
    SeasonModePopup* open(Theme* theme = nullptr) {
        SeasonModePopup* popup = SeasonModePopup::create();
        if (!popup) return nullptr;
        popup->setTheme(theme ? theme : levelTheme(0));
        showAndSettle(popup);
        return popup;
    }
    // The first character without a lock.
    CharacterDescriptor* freeCharacter() const {
        // Gives null when each character has a lock, so the caller has to check before using the
        // result.
        for (CharacterDescriptor* item : manager->characters)
            if (!item->lock) return item;
        return nullptr;
    }
    // Stores a played level of the season, as the level scene does when it ends.
    void store(LevelDescriptor* level) {
        // The last level is set before the level is persisted, so whatever reacts to the storing
        // already finds it. The stars are not touched here: the caller sets them first.
        manager->setLastLevel(level);
        manager->persistLevelDescriptor(level);
    }
};

TEST_F(SeasonPopup, WithoutSeasonsOnlyTheHeaderShows) {
    scene()->addChild(eng::ColorLayer::create({255, 255, 255, 255}, 320, 568), -1);
    SeasonModePopup* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->header, nullptr);
    EXPECT_EQ(popup->header->title, "Seasons");
    ASSERT_NE(popup->header->titleBar->coinCounter, nullptr);
    EXPECT_NE(popup->header->titleBar->shopButton, nullptr);
    ASSERT_NE(popup->header->titleBar->rightButton, nullptr);
    EXPECT_EQ(popup->header->titleBar->rightButton->iconType, IconSprite::IconViewTypeThinCross);
    EXPECT_TRUE(popup->tiles.empty());
    ASSERT_NE(popup->container, nullptr);
    EXPECT_FLOAT_EQ(popup->container->contentHeight, 0.0f);
    // With no tiles there is nothing to match, and the answer is null rather than an error.
    EXPECT_EQ(popup->itemFromLastLevel(), nullptr);

    // The cross hides it.
    tap(popup->header->titleBar->rightButton);
    // Leaves the closing time to finish before the scene is searched, since the popup counts as
    // shown for as long as it is a child of the scene.
    step(30);
    EXPECT_EQ(shown<SeasonModePopup>(), nullptr);
}

TEST_F(SeasonPopup, TwoSeasonsGiveTwoTilesFromTheTop) {
    SeasonDescriptor* pumpkin = addSeason(1000, "Pumpkins", "pumpkin_season.png").season.get();
    SeasonDescriptor* snow = addSeason(1001, "Snow", "snow_season.png").season.get();
    // Only this season gets a gift, so the two tiles must differ in their reward button.
    addGift(pumpkin, GiftTypeCoins, 600, 3);
    win(pumpkin, 3, 3);
    win(snow, 2, 2);
    SeasonModePopup* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->tiles.size(), 2u);

    // A tile is 320 − 20 = 300 wide and 0.6 × 300 = 180 high. Each takes 190 with its margin, so
    // two make a content height of 380.
    const float W = 320, H = 568, m = 10, tw = W - 2 * m, th = 0.6f * tw;
    const float hH = popup->header->contentSize().height;
    ScrollViewContainerWithBottomPadding* container = popup->container;
    EXPECT_TRUE(near(container->anchorPoint(), eng::Vec2(0.5f, 1.0f)));
    EXPECT_TRUE(near(container->position(), eng::Vec2(W / 2, H - hH)));
    EXPECT_TRUE(near(container->contentSize(), eng::Size(tw, H - hH)));
    EXPECT_FLOAT_EQ(container->contentHeight, 2 * (m + th));
    struct Case {
        SeasonDescriptor* season;
        const char* title;
        const char* count;
        bool rewardButton;
    };
    // The count is the sum of the stars won: 3 levels × 3 = 9 and 2 levels × 2 = 4.
    const Case cases[] = {{pumpkin, "Pumpkins", "9", true}, {snow, "Snow", "4", false}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].title);
        GameModeView* tile = popup->tiles[i];
        EXPECT_EQ(tile->season, cases[i].season);
        EXPECT_EQ(tile->world, nullptr);
        EXPECT_EQ(tile->pictureName, cases[i].season->picture);
        EXPECT_EQ(tile->titleLabel->string(), cases[i].title);
        EXPECT_EQ(tile->parent(), container->contentWidget);
        // Heights run upwards, so the first season stands at y = 380 and the second one tile and
        // one margin lower, at 190.
        EXPECT_TRUE(near(tile->position(), eng::Vec2(0, 2 * (m + th) - static_cast<float>(i) * (m + th))));
        EXPECT_TRUE(near(tile->contentSize(), eng::Size(tw, th)));
        ASSERT_NE(tile->countView, nullptr);
        EXPECT_EQ(tile->countView->text, cases[i].count);
        EXPECT_EQ(tile->rewardButton != nullptr, cases[i].rewardButton);
        EXPECT_EQ(tile->popupOwner, nullptr);
        EXPECT_EQ(tile->contentLock, nullptr);
    }
    step();
    dumpFrame("season_popup_two_tiles");
}

TEST_F(SeasonPopup, StoringALevelHandsOutEveryReachedGiftOnceInListOrder) {
    SeasonDescriptor* season = addSeason(1000, "Pumpkins", "pumpkin_season.png").season.get();
    CharacterDescriptor* locked = lockedCharacter();
    CharacterDescriptor* free = freeCharacter();
    // Both are dereferenced straight after this, so the test stops here if the catalogue lacks
    // either kind.
    ASSERT_TRUE(locked && free);
    ASSERT_TRUE(locked->lock->locked());
    const std::string lockedKey = locked->theme->type, freeKey = free->theme->type;
    SeasonGiftDescriptor* coins = addGift(season, GiftTypeCoins, 600, 3);
    SeasonGiftDescriptor* skin = addGift(season, GiftTypeRandomCharacter, 0, 6, lockedKey);
    // This gift needs 30 stars and stands between gifts that need 6. The two after it are still
    // handed out below, so an unreached gift must not end the walk through the list.
    SeasonGiftDescriptor* tickets = addGift(season, GiftTypeTickets, 2, 30);
    SeasonGiftDescriptor* unknown = addGift(season, GiftTypeRandomCharacter, 0, 6, "no_such_skin");
    SeasonGiftDescriptor* owned = addGift(season, GiftTypeRandomCharacter, 0, 6, freeKey);
    Theme* popupTheme = levelTheme(3);
    SeasonModePopup* popup = open(popupTheme);
    ASSERT_NE(popup, nullptr);
    // Read before the first level is stored, so the later checks measure only what the gifts
    // added.
    const int coinsBefore = user.coins, ticketsBefore = user.tickets;

    // Five stars reach the coins only.
    win(season, 1, 3);
    season->levels[1]->setStars(2);
    store(season->levels[1]);
    ASSERT_EQ(shownPopups.size(), 1u);
    EXPECT_EQ(shownPopups[0].screen, ShellScreen::Reward);
    EXPECT_EQ(shownPopups[0].giftType, GiftTypeCoins);
    EXPECT_EQ(shownPopups[0].amount, 600);
    // The reward card gets level theme 0 although the season popup was opened with theme 3. The
    // character popup further down gets the season popup's own theme.
    EXPECT_EQ(shownPopups[0].request.theme, levelTheme(0));
    EXPECT_FALSE(shownPopups[0].request.offer);
    EXPECT_EQ(user.coins, coinsBefore + 600);
    EXPECT_TRUE(coins->claimed);
    EXPECT_FALSE(skin->claimed);

    // Six stars reach three character gifts at once: each in list order, the unknown key none.
    season->levels[1]->setStars(3);
    store(season->levels[1]);
    ASSERT_EQ(shownPopups.size(), 3u);
    EXPECT_EQ(shownPopups[1].screen, ShellScreen::Character);
    EXPECT_EQ(shownPopups[1].request.character, locked);
    EXPECT_TRUE(shownPopups[1].request.markedNew);  // the lock was closed when it was shown
    EXPECT_EQ(shownPopups[1].request.theme, popupTheme);
    // A character without a lock is still presented, but not marked as new.
    EXPECT_EQ(shownPopups[2].request.character, free);
    EXPECT_FALSE(shownPopups[2].request.markedNew);
    // The lock is open by now. The recorded request is a copy made when the popup was asked for,
    // so its mark still tells how things stood then.
    EXPECT_TRUE(locked->lock->unLocked());
    // The gift with the unknown key is claimed as well, though it showed nothing, so it does not
    // come up again at each later level.
    for (SeasonGiftDescriptor* gift : {coins, skin, unknown, owned}) EXPECT_TRUE(gift->claimed);
    EXPECT_FALSE(tickets->claimed);
    EXPECT_EQ(user.tickets, ticketsBefore);
    // One row for each claimed gift: the coins and the three character gifts. The unreached
    // tickets have none.
    EXPECT_EQ(storedGifts(1000), 4);
    step(20);
    dumpFrame("season_popup_gifts_granted");

    // A later level grants nothing again.
    season->levels[2]->setStars(1);
    // The total is now 7, still above the earlier limits, so only the claims keep those gifts from
    // being handed out a second time.
    store(season->levels[2]);
    EXPECT_EQ(shownPopups.size(), 3u);
    EXPECT_EQ(user.coins, coinsBefore + 600);
    EXPECT_EQ(storedGifts(1000), 4);

    // A level of another world grants nothing either.
    classic.at(0).setStars(3);
    // The popup is still open and also hears of this level, but the level belongs to no season, so
    // the season's gifts stay as they are.
    store(&classic.at(0));
    EXPECT_EQ(shownPopups.size(), 3u);

    // The next launch reads the claims back from the file.
    ProgressDatabase::Options options;
    options.path = tempPath("progress/database.sqlite");
    // A second manager on the same file stands in for a new launch and shares no gift objects with
    // the first.
    WorldManager reloaded(options);
    SeasonDescriptor again;
    // The position must match, as the stored rows are kept under the season's position.
    again.setPosition(1000);
    for (SeasonGiftDescriptor* gift : season->gifts) {
        SeasonGiftDescriptor* copy =
            SeasonGiftDescriptor::gift(gift->giftType, 0, gift->characterKey, gift->amount, gift->starsNeeded);
        copy->season = &again;
        // The claimed flag is deliberately left out of the copy, so a true value below can only
        // have come from the file.
        copy->referenceId = gift->referenceId;
        again.gifts.push_back(copy);
    }
    reloaded.loadSeasonGiftRows(&again);
    std::vector<bool> claimed;
    for (SeasonGiftDescriptor* gift : again.gifts) claimed.push_back(gift->claimed);
    // In list order: coins, skin, tickets, unknown key, character without a lock. Only the tickets
    // at 30 stars are open.
    EXPECT_EQ(claimed, (std::vector<bool>{true, true, false, true, true}));
}

TEST_F(SeasonPopup, LeavingTheLevelSceneRefreshesOnlyTheLastPlayedSeason) {
    SeasonDescriptor* pumpkin = addSeason(1000, "Pumpkins", "pumpkin_season.png").season.get();
    SeasonDescriptor* snow = addSeason(1001, "Snow", "snow_season.png").season.get();
    win(pumpkin, 1, 1);
    win(snow, 1, 1);
    SeasonModePopup* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->tiles.size(), 2u);
    EXPECT_EQ(popup->tiles[0]->countView->text, "1");
    EXPECT_EQ(popup->tiles[1]->countView->text, "1");

    // No last level: nothing to refresh.
    eng::EventDispatcher::instance()->dispatchCustomEvent(SeasonModePopup::kLevelSceneHiddenEvent);
    EXPECT_EQ(popup->tiles[0]->countView->text, "1");

    // Both seasons now have 3 × 3 = 9 stars, but the tiles still show their old count until the
    // event arrives.
    win(pumpkin, 3, 3);
    win(snow, 3, 3);
    manager->setLastLevel(snow->levels[2]);
    EXPECT_EQ(popup->itemFromLastLevel(), popup->tiles[1]);
    eng::EventDispatcher::instance()->dispatchCustomEvent(SeasonModePopup::kLevelSceneHiddenEvent);
    // This season also has 9 stars by now. Its old text proves that only the tile of the last
    // played level was refreshed.
    EXPECT_EQ(popup->tiles[0]->countView->text, "1");
    EXPECT_EQ(popup->tiles[1]->countView->text, "9");

    // A classic level belongs to no tile.
    manager->setLastLevel(&classic.at(0));
    EXPECT_EQ(popup->itemFromLastLevel(), nullptr);
}

TEST_F(SeasonPopup, ATileWithGiftsOpensItsLadder) {
    SeasonDescriptor* pumpkin = addSeason(1000, "Pumpkins", "pumpkin_season.png").season.get();
    addGift(pumpkin, GiftTypeCoins, 600, 3);
    addSeason(1001, "Snow", "snow_season.png");
    SeasonModePopup* popup = open();
    ASSERT_NE(popup, nullptr);
    // Checked access: with no tiles this throws and fails the test instead of reading past the
    // end.
    GameModeView* tile = popup->tiles.at(0);
    SpriteMaskedButtonWithBackground* button = tile->rewardButton;
    ASSERT_NE(button, nullptr);
    // The tile's height, not the screen's. At 180 the button is 36 × 36 and stands at (7.2, 43.2).
    const float H = tile->contentSize().height;
    // The button hangs in the masked node rather than on the tile itself, so the tile's mask
    // applies to it too.
    EXPECT_EQ(button->parent(), tile->mask->getMaskedNode());
    EXPECT_TRUE(near(button->position(), eng::Vec2(0.04f * H, 0.24f * H)));
    EXPECT_TRUE(near(button->contentSize(), eng::Size(0.2f * H, 0.2f * H)));
    EXPECT_EQ(button->pictureFile, "normal_reward.png");
    EXPECT_FLOAT_EQ(button->pictureScale, 0.7f);
    EXPECT_NEAR(button->cornerRadius, 0.6f * 16, 1e-4f);
    EXPECT_EQ(button->normalBackgroundColor, eng::Color4F(1, 1, 1, 1));
    EXPECT_EQ(button->selectedBackgroundColor, eng::Color4F(0, 0, 0, 1));
    EXPECT_EQ(popup->tiles.at(1)->rewardButton, nullptr);

    tap(button);
    // Only direct children of the scene are searched, so finding the ladder also shows that it was
    // put on the scene and not inside the season popup.
    auto* ladder = shown<SeasonModeRewardPopupView>();
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(ladder->season, pumpkin);
    EXPECT_EQ(ladder->theme, levelTheme(0));
    EXPECT_EQ(ladder->delegate, nullptr);
    EXPECT_EQ(ladder->coveredView, nullptr);
    step(30);
    dumpFrame("season_popup_reward_ladder_over_tiles");
}

}  // namespace
