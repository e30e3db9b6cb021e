/*
 * Launches the game to its home screen and checks how that scene reacts to stored progress,
 * notifications and popup callbacks. Screen factories are swapped for recorders that append to a
 * shared `requests` list, so a test can see which screens the scene asked for and with what
 * arguments. Stored levels and settings are written before the launch, since they decide what the
 * home screen shows at start. Other effects are read back from the settings store, the database
 * file, an analytics sink and the log of bridge calls.
 */
#include "tests/app/launch/LaunchedGame.h"

#include "app/home/GameModePopupView.h"
#include "core/settings/OneTimeBoolean.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/DailyRewardDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "services/analytics/RecordingAnalyticsSink.h"
#include "services/consent/GDPRManager.h"
#include "ui/consent/GDPRManagerBanner.h"
#include "ui/popup/PopupView.h"

namespace launch_test {
namespace {

class HomeScene : public LaunchedGame {
  protected:
    void SetUp() override {
        LaunchedGame::SetUp();
        // A skip or fatal failure in the base leaves only the base function, so it is asked for
        // here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        GDPRManager::sharedInstance()->analyticsEnabled = true;
    }
    // A factory for `screen` that records each request and builds a plain popup.
    void record(ShellScreen screen) {
        // `screen` is captured by value because the parameter is gone when the factory runs.
        // `this` is captured too, so the factory may run only while the fixture lives. The request
        // is copied into the list, but the objects its pointers name are not.
        ScreenRegistry::setFactory(screen, [this, screen](const ScreenRequest& request) -> PopupView* {
            requests.push_back({screen, request});
            return PopupView::create();
        });
    }
    size_t requestsFor(ShellScreen screen) const {
        return static_cast<size_t>(std::count_if(requests.begin(), requests.end(),
                                                 [screen](const auto& r) { return r.first == screen; }));
    }
    // The new-mode popups on a scene.
    static std::vector<GameModePopupView*> modePopups(eng::Scene* scene) {
        // Looks at direct children only, so a popup nested deeper does not count.
        std::vector<GameModePopupView*> found;
        for (eng::Node* child : scene->children())
            if (auto* popup = dynamic_cast<GameModePopupView*>(child)) found.push_back(popup);
        return found;
    }
    // In order of arrival, so `back()` is the latest. `SetUp` does not empty it, so table tests
    // clear it themselves between cases.
    std::vector<std::pair<ShellScreen, ScreenRequest>> requests;
};

TEST_F(HomeScene, TheInitialiserAddsTheBannerThenTheViewAndListensForThreeNotifications) {
    ASSERT_TRUE(launchToHome());
    MainScreenScene* scene = home();
    // The banner over everything (z-order 500), the view below it.
    GDPRManagerBanner* banner = nullptr;
    for (eng::Node* child : scene->children())
        if (auto* found = dynamic_cast<GDPRManagerBanner*>(child)) banner = found;
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->localZOrder(), 500);
    EXPECT_FALSE(banner->isVisible());  // consent counts as granted
    ASSERT_NE(scene->homeView, nullptr);
    EXPECT_EQ(scene->homeView->parent(), scene);
    // One listener per notification: the return to the foreground, the daily reward and the
    // content unlock.
    EXPECT_NE(scene->foregroundListener, nullptr);
    EXPECT_NE(scene->dailyRewardListener, nullptr);
    EXPECT_NE(scene->contentUnlockListener, nullptr);
    // The remote configuration was read: empty here, so the launch defaults stay.
    EXPECT_EQ(SettingsManager::sharedInstance()->lastLevelWithoutResetAd, 5);
    EXPECT_EQ(SettingsManager::sharedInstance()->resetTestConditionList, nullptr);
}

TEST_F(HomeScene, TheThrowingStarAnnouncementShowsOnceTheLockIsOpenAndSpendsItsKeyOnlyThen) {
    struct Case {
        const char* name;
        int wonAtLaunch;     // classic levels with 3 stars before the launch
        bool alreadyShown;   // "SHURIKEN_POPUP" stored by an earlier run
        bool openDuringPlay; // a level written over a level scene opens the lock
        bool shown;
    };
    // The lock turns on the 27th won level: 27 stored wins open it at launch, while 26 leave it
    // closed until one more is written.
    for (const Case& c : {Case{"lock closed at start", 0, false, false, false},
                          Case{"lock open at start", 27, false, false, true},
                          Case{"a relaunch after it", 27, true, false, false},
                          Case{"opened by a level write during play", 26, false, true, true}}) {
        SCOPED_TRACE(c.name);
        // The framework has already called `SetUp` and will call `TearDown` after the body. Ending
        // the current game first and starting another keeps the pairs balanced, and gives the case
        // fresh storage.
        TearDown();
        SetUp();
        if (c.wonAtLaunch) storeWonLevels(c.wonAtLaunch);
        if (c.alreadyShown) eng::SettingsStore::shared().setBool("SHURIKEN_POPUP", true);
        ASSERT_TRUE(launchToHome());
        wait(0.2f);
        // The scene expected to carry the popup: home by default, the running level scene when the
        // lock opens during play.
        eng::Scene* over = homeScene();
        if (c.openDuringPlay) {
            // With the lock still closed, neither the popup nor its key may appear, or the later
            // announcement would be lost.
            EXPECT_TRUE(modePopups(homeScene()).empty());
            EXPECT_FALSE(eng::SettingsStore::shared().getBool("SHURIKEN_POPUP", false));
            // Indices start at 0, so 26 is the 27th level, the one that completes the count.
            LevelDescriptor* next = world()->worldAtIndex(0)->levels[26];
            wait(0.2f);  // the first-run start does not apply: level 27 is open
            ASSERT_TRUE(LevelLauncher::startLevel(next, false));
            wait(0.5f);
            over = director()->runningScene();
            // Makes sure a level scene is in front; otherwise a popup on the home scene would pass
            // for one shown over play.
            ASSERT_NE(over, homeScene());
            next->setStars(3);
            // No wait follows, so the popup has to be on the level scene by the time this call
            // returns.
            world()->persistLevelDescriptor(next);
        }
        EXPECT_EQ(modePopups(over).size(), c.shown ? 1u : 0u);
        // After a relaunch the key is still set although no popup shows, hence the second operand.
        EXPECT_EQ(eng::SettingsStore::shared().getBool("SHURIKEN_POPUP", false), c.shown || c.alreadyShown);
        if (c.shown) {
            GameModePopupView* popup = modePopups(over)[0];
            EXPECT_EQ(popup->pictureName, "shuriken_mode.png");
            EXPECT_EQ(popup->title, LocalizationManager::sharedInstance()->getLocalizedString("shuriken.title"));
            EXPECT_EQ(popup->description, LocalizationManager::sharedInstance()->getLocalizedString("mode.available"));
            // Even when the popup sits on a level scene, its callbacks go to the home scene.
            EXPECT_EQ(popup->delegate, static_cast<PopupViewDelegate*>(homeScene()));
            // Asked again, nothing more.
            EXPECT_FALSE(homeScene()->showModeAvailablePopupIfNecessary());
        }
    }
}

TEST_F(HomeScene, TheDailyGiftIsRecordedWhenItsPopupShowsAndStaysDueWithoutOne) {
    struct Case {
        const char* name;
        int won;          // 2 levels of 3 stars make a first gift due
        bool factory;
        bool shown;
    };
    for (const Case& c : {Case{"not due", 0, true, false}, Case{"due with offers", 2, true, true},
                          Case{"due without a reward popup", 2, false, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        requests.clear();
        if (c.won) storeWonLevels(c.won);
        if (c.factory) record(ShellScreen::Reward);
        ASSERT_TRUE(launchToHome());
        wait(0.2f);
        EXPECT_EQ(requestsFor(ShellScreen::Reward), c.shown ? 1u : 0u);
        EXPECT_EQ(world()->user->dailyRewardIndex, c.shown ? 1 : 0);
        // Reads the file as well as the record in memory, so an index that was advanced but not
        // saved fails here.
        const auto rows = launch::query(tempPath("database.sqlite"), "SELECT daily_reward_index FROM Users");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0] == "1", c.shown) << rows[0][0];
        if (!c.shown) {
            EXPECT_EQ(homeScene()->dailyGiftPopup, nullptr);
            // The remaining checks need a popup that is up.
            continue;
        }
        const ScreenRequest& request = requests.back().second;
        EXPECT_TRUE(request.offer);
        EXPECT_TRUE(request.daily);
        EXPECT_NE(request.gift, nullptr);
        EXPECT_EQ(request.delegate, static_cast<PopupViewDelegate*>(homeScene()));
        ASSERT_NE(homeScene()->dailyGiftPopup, nullptr);
        // A return to the foreground while it is up shows nothing more.
        app->enterForeground();
        wait(0.1f);
        EXPECT_EQ(requestsFor(ShellScreen::Reward), 1u);
        // Once it starts to hide the scene forgets it.
        homeScene()->dailyGiftPopup->hide();
        // Checked without a wait: the pointer is dropped as hiding begins, not when it ends.
        EXPECT_EQ(homeScene()->dailyGiftPopup, nullptr);
    }
}

TEST_F(HomeScene, AnOpenedLockShowsItsCharacterOrReportsItsPurchase) {
    ASSERT_TRUE(launchToHome());
    wait(0.2f);
    record(ShellScreen::Character);
    RecordingAnalyticsSink sink(VaroManager::sharedInstance());
    CharacterDescriptor* character = nullptr;
    // No early exit, so the last character with a lock outside a bundle is taken.
    for (CharacterDescriptor* item : world()->characters)
        if (item->lock && !item->lock->bundle) character = item;
    ASSERT_NE(character, nullptr);
    ContentLockedDescriptor* lock = character->lock;
    // The lock belongs to the loaded world, so its type is put back after the table has
    // overwritten it.
    const int savedType = lock->unlockType;
    struct Case {
        const char* name;
        int unlockType;
        size_t characterPopups;
        size_t economyReports;
    };
    for (const Case& c : {Case{"online wins", 7, 1, 0}, Case{"star total", 1, 0, 0}, Case{"coins", 0, 0, 1},
                          Case{"other", 4, 0, 0}}) {
        SCOPED_TRACE(c.name);
        requests.clear();
        // The sink keeps reports from earlier cases, so the difference is compared. Coins, type 0,
        // add one; the other types add none.
        const size_t reportsBefore = sink.eventsNamed(VaroManager::GAME_ECONOMY_EVENT).size();
        lock->unlockType = c.unlockType;
        eng::EventCustom event{ContentLockedDescriptor::kUnlockEvent, lock};
        // The handler is called directly rather than through the dispatcher, so no other listener
        // reacts to the altered lock.
        homeScene()->contentLockedNotification(&event);
        EXPECT_EQ(requestsFor(ShellScreen::Character), c.characterPopups);
        if (c.characterPopups) {
            EXPECT_EQ(requests[0].second.character, character);
            EXPECT_TRUE(requests[0].second.markedNew);
        }
        const auto reports = sink.eventsNamed(VaroManager::GAME_ECONOMY_EVENT);
        EXPECT_EQ(reports.size() - reportsBefore, c.economyReports);
    }
    lock->unlockType = savedType;
    // A lock of a shop bundle shows the bundle's character.
    CharacterDescriptor* bundled = nullptr;
    // Where several characters share a bundle, only the one the world names for it qualifies.
    for (CharacterDescriptor* item : world()->characters)
        if (item->lock && item->lock->bundle && world()->characterForBundle(item->lock->bundle) == item) bundled = item;
    if (bundled) {
        requests.clear();
        eng::EventCustom event{ContentLockedDescriptor::kUnlockEvent, bundled->lock};
        homeScene()->contentLockedNotification(&event);
        ASSERT_GE(requestsFor(ShellScreen::Character), 1u);
        EXPECT_EQ(requests[0].second.character, bundled);
    }
}

TEST_F(HomeScene, EachDailyRewardTypeIsReportedAsABonus) {
    ASSERT_TRUE(launchToHome());
    record(ShellScreen::Character);
    RecordingAnalyticsSink sink(VaroManager::sharedInstance());
    CharacterDescriptor* character = world()->characters.back();
    struct Case {
        int type;
        const char* kind;  // null: no report
        int count;
        size_t popups;
    };
    for (const Case& c : {Case{0, "coins", 40, 0}, Case{1, "tickets", 3, 0}, Case{2, "character", 1, 1},
                          Case{3, "minigames", 1, 0}, Case{5, nullptr, 0, 0}}) {
        SCOPED_TRACE(c.type);
        requests.clear();
        // The amount is 40 for coins and 3 for the rest. Tickets report that 3, while a character
        // or a minigame reports a count of 1 whatever the amount.
        std::unique_ptr<DailyRewardDescriptor> reward(DailyRewardDescriptor::create(c.type, c.type == 0 ? 40 : 3));
        if (c.type == 2) reward->characterKey = character->theme ? character->theme->type : "";
        const size_t before = sink.eventsNamed("bonusCollected").size();
        // Goes through the dispatcher, so the scene's registered listener is tested too. The
        // reward travels as a raw pointer and stays owned by the test.
        eng::EventDispatcher::instance()->dispatchCustomEvent(MainScreenScene::DAILY_REWARD_NOTIFICATION, reward.get());
        const auto reports = sink.eventsNamed("bonusCollected");
        ASSERT_EQ(reports.size() - before, c.kind ? 1u : 0u);
        EXPECT_EQ(requestsFor(ShellScreen::Character), c.popups);
        // Without a new report, `back()` would be the one from the previous case.
        if (!c.kind) continue;
        ASSERT_NE(reports.back().parameter("rewaredType"), nullptr);
        EXPECT_EQ(reports.back().parameter("rewaredType")->asString(), c.kind);
        ASSERT_NE(reports.back().parameter("count"), nullptr);
        EXPECT_EQ(reports.back().parameter("count")->asInt(), c.count);
        EXPECT_NE(reports.back().parameter("cashBalance"), nullptr);  // merged with the global ones
    }
}

TEST_F(HomeScene, ShowAndHideCallbacksOfItsPopupsReachTheHomeView) {
    ASSERT_TRUE(launchToHome());
    MainScreenViewModes* view = homeView();
    ASSERT_NE(view, nullptr);
    // Reading the calls also empties the log, so those made during the launch are discarded here.
    javaCalls();
    PopupView* popup = PopupView::create();
    homeScene()->popupViewWillShow(popup);
    EXPECT_EQ(view->visibilityCount, -1);
    EXPECT_EQ(count(javaCalls(), bridgeCall("closeAd", "\"mini_video\"")), 1u);
    homeScene()->popupViewDidShow(popup);
    // The count dropped when the popup was about to show; having shown must not lower it a second
    // time.
    EXPECT_EQ(view->visibilityCount, -1);
    homeScene()->popupViewDidHide(popup);
    EXPECT_EQ(view->visibilityCount, 0);
    const Calls calls = javaCalls();
    ASSERT_EQ(calls.size(), 1u);
    // `rfind` from position 0 tests for a prefix, leaving the remaining arguments of the call
    // open.
    EXPECT_EQ(calls[0].rfind("com.zentaro.game.AndroidBridge.openYsAd(\"mini_video\"", 0), 0u);
}

}  // namespace
}  // namespace launch_test
