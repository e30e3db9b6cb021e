// The mode-browser home layout (`MainScreenView`): its pages and their worlds, the arrows, what
// each tile opens, the mini-games badge, the operation announcement and the star counts.
#include "app/home/GameModePopupView.h"
#include "app/home/GameModeView.h"
#include "app/home/MainScreenView.h"
#include "app/home/MenuModeView.h"
#include "app/home/ModeViewNewBadge.h"
#include "app/home/SkinMenuModeView.h"
#include "app/seasons/SeasonModePopup.h"
#include "app/settings/SettingsView.h"
#include "engine/event/EventDispatcher.h"
#include "engine/text/Label.h"
#include "engine/ui/PageView.h"
#include "model/events/OperationDescriptor.h"
#include "model/records/MiniGameDescriptor.h"
#include "services/publisher/VaroManager.h"
#include "tests/app/home/HomeLayoutsFixture.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/ScrollViewContainerWithBottomPadding.h"

namespace {

using home_test::HomeLayouts;
using shell_test::near;

// Each test prepares the worlds, games or operations first and then calls build(), since the tiles
// take their contents when the layout is created. After that, taps, launches and dispatched events
// drive the layout, and the tests look at what was opened and at its cover count, which is 0 when
// nothing lies over it and -1 under one popup or a level scene.
class ModeBrowser : public HomeLayouts {
  protected:
    void SetUp() override {
        HomeLayouts::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Both values outlive a test in the settings store. A launch count left over would bring
        // the announcement too early, and a stored badge key would hide the badge.
        eng::SettingsStore::shared().deleteKey(VaroManager::LAUNCH_COUNT_KEY);
        eng::SettingsStore::shared().deleteKey("MINIGAME_MODE_BADGE_1");
    }
    void TearDown() override {
        eng::SettingsStore::shared().deleteKey(VaroManager::LAUNCH_COUNT_KEY);
        eng::SettingsStore::shared().deleteKey("MINIGAME_MODE_BADGE_1");
        // The pointers are copied while the manager still exists and the games are deleted after
        // the base has torn down, so nothing that runs there meets a freed game. The manager is
        // null if SetUp stopped early.
        std::vector<MiniGameDescriptor*> games = manager ? manager->miniGames : std::vector<MiniGameDescriptor*>{};
        HomeLayouts::TearDown();
        for (MiniGameDescriptor* game : games) delete game;
    }
    // Returns null when creation fails, hence the assertion after each call.
    MainScreenView* build() {
        MainScreenView* layout = MainScreenView::create();
        if (layout) scene()->addChild(layout);
        return layout;
    }
    // An operation running now (a day either side of the server date), stored and listed.
    OperationDescriptor* runningOperation(const std::string& title) {
        auto* op = new OperationDescriptor();
        // The title is pasted into the JSON as it is, so it must not contain quotes or
        // backslashes.
        op->json = R"({"locs":[{"l":"en","t":")" + title + R"(","d":"Raid"}]})";
        op->startDate = clockValue - 86400;
        op->endDate = clockValue + 86400;
        op->referenceId = 7;
        // Stored as well as listed: the announcement test reads the row back by the operation's id
        // and later reloads it into a new event manager.
        EXPECT_TRUE(events->persistOperation(op));
        events->operations.push_back(op);
        return op;
    }
    // Each call counts as one start of the app. The tests look for the popup straight after it, so
    // the layout has to react within the call.
    static void launches(int count) {
        for (int i = 0; i < count; ++i) VaroManager::sharedInstance()->appIsOpened();
    }
};

TEST_F(ModeBrowser, PagesAndTilesStandWhereTheyShould) {
    play(classic, 10, 3);
    play(stars, 2, 1);
    MainScreenView* layout = build();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->gameTiles.size(), 5u);
    struct Page {
        WorldDescriptor* world;
        const char* title;
        const char* picture;
        bool grid;
        const char* badgeKey;
        const char* count;
    };
    // The last column is the stars won: 10 * 3 = 30 and 2 * 1 = 2. The other tiles have no world
    // here and show 0, but are built all the same.
    const Page pages[] = {
        {classic.world.get(), "Classic", "classic_mode_main.png", true, "", "30"},
        {stars.world.get(), "Grenades", "grenade_mode_main.png", true, "GRENADE_MODE_BADGE", "2"},
        {nullptr, "Hostages", "hostage_mode_main.png", true, "HOSTAGE_MODE_BADGE", "0"},
        {nullptr, "Backfire", "backfire_mode_main.png", true, "BACKFIRE_MODE_BADGE", "0"},
        {nullptr, "Missions", "mission_mode_main.png", false, "MISSION_MODE_BADGE", "0"},
    };
    const float W = 320, m = 10, g = 10, hb = 45, ht = 65, hp = 150, hs = 75;
    // A page takes 85% of the width inside the margins: 300 * 0.85 = 255.
    const float pw = (W - 2 * m) * 0.85f;
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(pages[i].title);
        GameModeView* tile = layout->gameTiles[i];
        EXPECT_EQ(layout->pageView->page(i), tile);
        EXPECT_EQ(tile->world, pages[i].world);
        EXPECT_EQ(tile->titleLabel->string(), pages[i].title);
        EXPECT_EQ(tile->pictureName, pages[i].picture);
        EXPECT_EQ(tile->gridButton != nullptr, pages[i].grid);
        EXPECT_EQ(tile->badgeKey, pages[i].badgeKey);
        EXPECT_EQ(tile->countView->text, pages[i].count);
        // Only the first tile follows the theme.
        EXPECT_EQ(tile->themed, i == 0);
        EXPECT_EQ(tile->contentLock, nullptr);
        EXPECT_EQ(tile->lockLayer, nullptr);
        EXPECT_EQ(tile->popupOwner, layout);
        EXPECT_EQ(tile->popupDelegate, layout);
        EXPECT_TRUE(near(tile->contentSize(), eng::Size(pw, hp)));
    }
    EXPECT_EQ(layout->pageView->currentPageIndex(), 0);
    // From the top come the title bar's 54, the row of 65 and a gap of 10, so the pages start at
    // 568 - 129 = 439.
    const float H = 568, yP = H - 1.2f * hb - ht - g;
    EXPECT_TRUE(near(layout->pageView->contentSize(), eng::Size(pw, hp)));
    EXPECT_TRUE(near(layout->pageView->position(), eng::Vec2(W / 2, yP)));
    // The strip on either side of the pages is (320 - 255) / 2 = 32.5 wide. Each arrow is centred
    // in its strip, at x = 16.25 and 303.75, halfway down the page.
    const float sw = (W - pw) / 2, n = 1.1f * sw;
    EXPECT_TRUE(near(layout->leftArrow->position(), eng::Vec2(sw / 2, yP - hp / 2)));
    EXPECT_TRUE(near(layout->rightArrow->position(), eng::Vec2(W - sw / 2, yP - hp / 2)));
    EXPECT_TRUE(near(layout->leftArrow->contentSize(), eng::Size(n, n)));
    EXPECT_TRUE(near(layout->rightArrowBackdrop->contentSize(), eng::Size(0.8f * sw, 1.2f * n)));

    // Two tiles share a row with half a gap between them: (320 - 20 - 5) / 2 = 147.5 each, so the
    // right one starts at 162.5.
    const float tw = (W - 2 * m - g / 2) / 2;
    EXPECT_TRUE(near(layout->topRow->position(), eng::Vec2(0, H - 1.2f * hb)));
    EXPECT_TRUE(near(layout->shopTile->position(), eng::Vec2(m, ht)));
    EXPECT_TRUE(near(layout->skinsTile->position(), eng::Vec2(m + g / 2 + tw, ht)));
    EXPECT_TRUE(near(layout->skinsTile->contentSize(), eng::Size(tw, ht)));
    EXPECT_NE(layout->skinsTile->killerSprite, nullptr);
    // The scroll area gets what is left under the pages, 439 - 150 - 10 = 279. Its content is 2 *
    // 75 + 25 = 175 high, and the tiles hang from half a gap below its top.
    const float yS = yP - hp - g, C = 2 * hs + 2.5f * g;
    EXPECT_TRUE(near(layout->scrollContainer->contentSize(), eng::Size(W, yS)));
    EXPECT_FLOAT_EQ(layout->scrollContainer->contentHeight, C);
    EXPECT_TRUE(near(layout->seasonsTile->position(), eng::Vec2(m, C - g / 2)));
    EXPECT_TRUE(near(layout->miniGamesTile->position(), eng::Vec2(m + g / 2 + tw, C - g / 2)));
    EXPECT_EQ(layout->seasonsTile->eventName, "Open seasons");
    EXPECT_EQ(layout->seasonsTile->badgeKey, "");  // no season
    EXPECT_TRUE(near(layout->settingsButton->position(), eng::Vec2(W - hb, H)));
    EXPECT_NE(layout->titleBar->coinCounter, nullptr);
    EXPECT_NE(layout->titleBar->ticketCounter, nullptr);
    EXPECT_NE(layout->titleBar->shopButton, nullptr);
    step();
    dumpFrame("home_mode_browser");
}

TEST_F(ModeBrowser, ArrowsMoveOnePageAndStopAtTheEnds) {
    MainScreenView* layout = build();
    ASSERT_NE(layout, nullptr);
    eng::PageView* pages = layout->pageView;
    // On the first page the left arrow has nowhere to go, and the index must stay 0 instead of
    // wrapping round.
    layout->modeNavigationAction(layout->leftArrow);
    EXPECT_EQ(pages->currentPageIndex(), 0);
    tap(layout->rightArrow);
    // The index is the new page as soon as the arrow is tapped; the wait is for the sliding
    // picture.
    EXPECT_EQ(pages->currentPageIndex(), 1);
    wait(0.5f);
    step();
    dumpFrame("home_mode_browser_second_page");
    // From page 1 three of these calls reach page 4, the last one, and the other two must do
    // nothing.
    for (int i = 0; i < 5; ++i) layout->modeNavigationAction(layout->rightArrow);
    EXPECT_EQ(pages->currentPageIndex(), 4);
    tap(layout->leftArrow);
    EXPECT_EQ(pages->currentPageIndex(), 3);
}

TEST_F(ModeBrowser, EachTileReachesItsOpener) {
    MainScreenView* layout = build();
    ASSERT_NE(layout, nullptr);
    step();
    Theme* theme0 = levelTheme(0);

    tap(layout->shopTile);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].screen, ShellScreen::Shop);
    closePopups();
    // The closing popup needs these frames to leave; until then it would lie over the tile tapped
    // next.
    step(30);
    tap(layout->skinsTile);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].screen, ShellScreen::Skin);
    // Whatever a tile opens gets the layout as owner and as delegate, along with the theme of the
    // home screen.
    for (const home_test::Opened& o : opened) {
        EXPECT_EQ(o.request.owner, layout);
        EXPECT_EQ(o.request.delegate, layout);
        EXPECT_EQ(o.request.theme, theme0);
    }
    closePopups();
    step(30);

    tap(layout->seasonsTile);
    // Seasons and settings are popups the layout shows itself, so they are looked up on screen.
    // They add nothing to `opened`, which is why the operation below is its third entry.
    auto* seasons = shown<SeasonModePopup>();
    ASSERT_NE(seasons, nullptr);
    EXPECT_EQ(seasons->coveredView, layout);
    EXPECT_EQ(seasons->delegate, layout);
    EXPECT_EQ(seasons->theme, theme0);
    closePopups();
    step(30);

    tap(layout->settingsButton);
    auto* settingsPopup = shown<SettingsView>();
    ASSERT_NE(settingsPopup, nullptr);
    EXPECT_EQ(settingsPopup->delegate, layout);
    EXPECT_EQ(settingsPopup->theme, theme0);
    closePopups();
    step(30);

    // Mini games: nothing.
    tap(layout->miniGamesTile);
    EXPECT_EQ(popupsShown(), 0u);
    // The operation popup has no tile; its opener goes through the registry too.
    layout->openOperations();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2].screen, ShellScreen::Operation);
    EXPECT_EQ(opened[2].request.owner, layout);
}

TEST_F(ModeBrowser, TheMiniGamesBadgeFollowsTheGamesAvailable) {
    struct Case {
        const char* what;
        int games;
        bool stored;
        const char* key;
        bool badge;
    };
    const Case cases[] = {
        {"no mini game", 0, false, "", false},
        {"one mini game", 1, false, "MINIGAME_MODE_BADGE_1", true},
        {"one, its key stored true", 1, true, "MINIGAME_MODE_BADGE_1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The games of the case before are freed here; their layout was removed at the end of that
        // case.
        for (MiniGameDescriptor* game : manager->miniGames) delete game;
        manager->miniGames.clear();
        for (int i = 0; i < c.games; ++i)
            manager->addMiniGame(MiniGameDescriptor::create(1, "Flip", "flip", 2, ContentLockedDescriptor::create(1, 0),
                                                            "Misc/flip_game.png"));
        eng::SettingsStore::shared().deleteKey("MINIGAME_MODE_BADGE_1");
        // The key has to be stored before the layout is built, since the badge is checked right
        // after creation. A stored true means the badge is not shown again.
        if (c.stored) eng::SettingsStore::shared().setBool("MINIGAME_MODE_BADGE_1", true);
        MainScreenView* layout = build();
        ASSERT_NE(layout, nullptr);
        // The tile keeps the key even when its badge is hidden; without any game the key is empty.
        EXPECT_EQ(layout->miniGamesTile->activeBadgeKey, c.key);
        EXPECT_EQ(layout->miniGamesTile->newBadge->isVisible(), c.badge);
        layout->removeFromParent();
    }
}

TEST_F(ModeBrowser, AnOperationIsAnnouncedOnceFromTheFourthLaunch) {
    // The operation runs from a day before this date to a day after, so the date must be known for
    // it to count as running.
    setServerDate(clockValue);
    OperationDescriptor* op = runningOperation("Spring raid");
    MainScreenView* layout = build();
    ASSERT_NE(layout, nullptr);

    launches(3);
    EXPECT_EQ(shown<GameModePopupView>(), nullptr);
    // The flag is still unset after three launches, so the fourth can announce the operation.
    EXPECT_FALSE(op->popup);
    launches(1);
    auto* popup = shown<GameModePopupView>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->pictureStyle, 2);
    EXPECT_EQ(popup->title, "Spring raid");
    // The title comes from the operation's own text, but the description is a fixed sentence and
    // not its "Raid".
    EXPECT_EQ(popup->description, "A new operation has begun");
    EXPECT_EQ(popup->pictureName, op->getPictureResourcePath());
    EXPECT_EQ(popup->theme, levelTheme(0));
    EXPECT_EQ(popup->delegate, nullptr);
    EXPECT_TRUE(op->popup);
    // The flag must reach the database too, or the operation would be announced again after a
    // restart.
    EXPECT_EQ(manager->database->intForQuery("SELECT popup FROM Operations_v3 WHERE id = " + std::to_string(op->id)), 1);
    step(30);
    dumpFrame("home_mode_browser_operation_announced");
    closePopups();

    // Once only, in this run and after a restart.
    launches(1);
    EXPECT_EQ(shown<GameModePopupView>(), nullptr);
    // The layout goes first, then the shared pointer is cleared, and only then is the old event
    // manager replaced, so nothing is left pointing at it. `op` is not used from here on.
    layout->removeFromParent();
    EventManager::setSharedInstance(nullptr);
    events = std::make_unique<EventManager>();
    EventManager::setSharedInstance(events.get());
    // Loading from the database stands for the restart: the flag checked below can only come from
    // the stored row.
    events->loadDescriptors();
    ASSERT_EQ(events->operations.size(), 1u);
    EXPECT_TRUE(events->operations[0]->popup);
    layout = build();
    ASSERT_NE(layout, nullptr);
    launches(1);
    // A launch and a new server date can each bring the announcement, so both are tried.
    eng::EventDispatcher::instance()->dispatchCustomEvent("did_update_last_server_date_notification");
    EXPECT_EQ(shown<GameModePopupView>(), nullptr);
}

TEST_F(ModeBrowser, NoAnnouncementWhileAPopupCoversTheLayout) {
    setServerDate(clockValue);
    // Four launches are counted before the operation and the layout exist, so the launch count is
    // no obstacle and the cover alone holds the announcement back.
    launches(4);
    OperationDescriptor* op = runningOperation("Spring raid");
    MainScreenView* layout = build();
    ASSERT_NE(layout, nullptr);
    layout->openSettings();
    step(30);  // shown: one cover
    EXPECT_EQ(layout->visibilityCount, -1);
    eng::EventDispatcher::instance()->dispatchCustomEvent("did_update_last_server_date_notification");
    launches(1);
    EXPECT_EQ(shown<GameModePopupView>(), nullptr);
    // An announcement held back must not set the flag, or it would be lost instead of coming
    // later.
    EXPECT_FALSE(op->popup);

    // Uncovered: the next server date announces it.
    shown<SettingsView>()->hide();
    // The cover is taken away only when the popup has finished hiding, so the count is read after
    // these frames.
    step(30);
    EXPECT_EQ(layout->visibilityCount, 0);
    eng::EventDispatcher::instance()->dispatchCustomEvent("did_update_last_server_date_notification");
    EXPECT_NE(shown<GameModePopupView>(), nullptr);
    EXPECT_TRUE(op->popup);
}

TEST_F(ModeBrowser, StarCountsFollowALevelAndTheLevelSceneCoversTheLayout) {
    MainScreenView* layout = build();
    ASSERT_NE(layout, nullptr);
    GameModeView* classicTile = layout->gameTiles[0];
    GameModeView* starTile = layout->gameTiles[1];
    EXPECT_FALSE(classicTile->countView->isVisible());
    eng::EventDispatcher::instance()->dispatchCustomEvent("game_scene_will_be_shown_notification");
    EXPECT_EQ(layout->visibilityCount, -1);
    // The levels are won while the layout is covered. The event that ends the cover is what brings
    // the counts up to date: 4 * 2 = 8 and 1 * 3 = 3.
    play(classic, 4, 2);
    play(stars, 1, 3);
    eng::EventDispatcher::instance()->dispatchCustomEvent("game_scene_will_be_hidden_notification");
    EXPECT_EQ(layout->visibilityCount, 0);
    EXPECT_TRUE(classicTile->countView->isVisible());
    EXPECT_EQ(classicTile->countView->text, "8");
    EXPECT_EQ(starTile->countView->text, "3");
    // A tile without a world has no stars, so its count stays hidden after the refresh.
    EXPECT_FALSE(layout->gameTiles[2]->countView->isVisible());
}

}  // namespace
