// What a completion earns and stores, the panel's buttons, the failure rules and the tutorials.
#include "app/home/MainScreenScene.h"
#include "app/intro/WorldIntroductionCinematicView.h"
#include "core/settings/SettingsManager.h"
#include "model/database/Database.h"
#include "model/database/ResultSet.h"
#include "model/records/UserDescriptor.h"
#include "services/conditions/ContentManagerCondition.h"
#include "services/conditions/ContentManagerConditionList.h"
#include "tests/app/scene/SceneFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace {

using scene_test::SceneTest;

// Runs a real level scene on the director's stack and checks what it leaves behind: the user's
// coins and experience, the level's stars, the SQLite file, the settings and the analytics events.
// `sceneWith` loads a level and pushes its scene; `complete` then writes a result into the scene's
// game view and calls the scene's completion callback itself, so no level is played out. Refused
// launches and shown tutorials go through the launcher instead. The user, the levels and the
// settings carry over between the rows of one test, so a scene is popped before the next row.
class Rules : public SceneTest {
  protected:
    // A scene that has loaded the level without the introduction, pushed without a transition.
    GameScene* sceneWith(LevelDescriptor& level, bool intro = false) {
        GameScene* scene = GameScene::create();
        // Loading comes before the push, so a level that cannot load gives null and leaves the
        // stack as it was. Callers assert on the pointer before using it.
        if (!scene || !scene->loadLevel(&level, intro)) return nullptr;
        eng::Director::instance()->pushScene(scene);
        step();
        return scene;
    }
    // The level ends with that many strokes (par 1, allowance 3: 1 → 3 stars, 3 → 1 star), or skipped.
    static void complete(GameScene* scene, int strokes, bool skipped = false) {
        scene->gameView->strokesUsed = strokes;
        scene->gameView->skipCompleted = skipped;
        // Any value but 0 would do: the completion has to bring the count back to 0, and that
        // shows only if it started elsewhere.
        scene->gameView->frameCount = 90.0f;
        scene->gameViewLevelComplete(scene->gameView);
    }
};

// Coins are paid for each star above the stored count, 50 apiece, while the 50 experience points
// are paid once, when a level is first won.
TEST_F(Rules, ACompletionEarnsCoinsForNewStarsAndExperienceOnceAndStoresTheResult) {
    struct Case {
        const char* what;
        int position;
        int storedBefore;  // -1 never finished
        bool skippedBefore;
        int strokes;
        bool skip;
        int coins, xp, stars;
        const char* report;
    };
    // Row one gains 3 stars, so 3 × 50 = 150 coins; going from 1 star to 3 pays 2 × 50 = 100 and
    // no experience. A skip pays nothing and leaves the level unwon, which is why winning it later
    // with 1 star still brings 50 and 50. Row two needs row one's result at position 2, so their
    // order matters.
    const Case cases[] = {
        {"never played, won with 3 stars", 2, -1, false, 1, false, 150, 50, 3, "levelCompleted"},
        {"the same again", 2, 3, false, 1, false, 0, 0, 3, "levelCompleted"},
        {"1 star improved to 3", 3, 1, false, 1, false, 100, 0, 3, "levelCompleted"},
        {"a skip", 4, -1, false, 1, true, 0, 0, 0, "skipUsed"},
        {"a skipped level won with 1 star", 5, 0, true, 3, false, 50, 50, 1, "levelCompleted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelDescriptor& level = classic.at(c.position);
        // Stars are only ever raised here. In row two the level already holds 3 from row one, so
        // nothing is written.
        if (c.storedBefore >= 0 && level.stars < c.storedBefore) level.setStars(c.storedBefore);
        level.skipped = c.skippedBefore;
        GameScene* scene = sceneWith(level);
        ASSERT_NE(scene, nullptr);
        // Cleared after the load, so that only events of the completion are counted below.
        sink->clear();
        // The same user goes through all the rows, so gains are measured against these values and
        // not against zero.
        const int coins = user.coins, xp = user.xp, kills = user.killCount;
        scene->gameView->killCount = 2;
        complete(scene, c.strokes, c.skip);
        EXPECT_EQ(user.coins - coins, c.coins);
        EXPECT_EQ(user.xp - xp, c.xp);
        // Kills are added on every completion, the repeated win and the skip included.
        EXPECT_EQ(user.killCount - kills, 2);
        EXPECT_EQ(scene->successAlertView->coins, c.coins);
        EXPECT_EQ(scene->successAlertView->stars, c.stars);
        EXPECT_EQ(scene->gameView->frameCount, 0.0f);
        // The flag follows the latest completion: a skip sets it, and the win in the last row
        // takes it away again.
        EXPECT_EQ(level.skipped, c.skip);
        EXPECT_EQ(reported({"levelCompleted", "skipUsed"}), (std::vector<std::string>{c.report}));
        // The economy reports follow what was credited.
        size_t economy = 0;
        for (const AnalyticsEvent& event : sink->events()) economy += event.name == "game_economy" ? 1 : 0;
        // Each comparison counts as 0 or 1: row one credits both kinds and expects two events, the
        // improved level expects one, the skip none.
        EXPECT_EQ(economy, static_cast<size_t>((c.coins > 0) + (c.xp > 0)));
        // What another reader of the database sees.
        Database reader(tempPath("progress/database.sqlite"));
        // A second connection sees only what has been committed to the file, so values held in
        // memory alone would not pass.
        ASSERT_TRUE(reader.open(SQLITE_OPEN_READONLY));
        ResultSet* rows =
            reader.executeQuery("SELECT stars, skipped FROM Levels WHERE world=0 AND position=?", c.position);
        // `next` has to move onto the first row before a column can be read; a null result stops
        // the test here instead of being dereferenced.
        ASSERT_TRUE(rows && rows->next());
        EXPECT_EQ(rows->intForColumnIndex(0), level.stars);
        EXPECT_EQ(rows->intForColumnIndex(1), c.skip ? 1 : 0);
        rows->close();
        reader.close();
        eng::Director::instance()->popScene();
        step();
    }
}

// The panel's grant skips the normal completion: the scene's callback raises the level to 3 stars
// and pays experience on a first finish, but no coins.
TEST_F(Rules, ThreeStarsGrantedByThePanelStoreTheLevelWithTheExperienceItEarned) {
    struct Case {
        const char* what;
        int position;
        int before;  // -1 never finished
        int xp;
    };
    // The experience rule is the one for a won level: 50 points when it had no result yet, 0 when
    // it already had 1 star.
    for (const Case& c : {Case{"never finished", 12, -1, 50}, Case{"finished with 1 star", 13, 1, 0}}) {
        SCOPED_TRACE(c.what);
        LevelDescriptor& level = classic.at(c.position);
        if (c.before >= 0) level.setStars(c.before);
        GameScene* scene = sceneWith(level);
        ASSERT_NE(scene, nullptr);
        sink->clear();
        const int xp = user.xp, coins = user.coins;
        scene->successAlertViewDidGet3Stars(scene->successAlertView);
        EXPECT_EQ(level.stars, 3);
        EXPECT_EQ(user.xp - xp, c.xp);
        EXPECT_EQ(user.coins, coins);
        EXPECT_EQ(reported({"RV 3 stars"}).size(), 1u);
        // The level and the experience are both in the database.
        Database reader(tempPath("progress/database.sqlite"));
        ASSERT_TRUE(reader.open(SQLITE_OPEN_READONLY));
        ResultSet* rows = reader.executeQuery("SELECT stars FROM Levels WHERE world=0 AND position=?", c.position);
        ASSERT_TRUE(rows && rows->next());
        EXPECT_EQ(rows->intForColumnIndex(0), 3);
        rows->close();
        // The query names no user, so the first row of the table is taken as the fixture's user.
        ResultSet* users = reader.executeQuery("SELECT xp FROM Users");
        ASSERT_TRUE(users && users->next());
        EXPECT_EQ(users->intForColumnIndex(0), user.xp);
        users->close();
        reader.close();
        eng::Director::instance()->popScene();
        step();
    }
}

TEST_F(Rules, ClassicMilestonesAreReportedOncePerInstallation) {
    // The settings store is shared by the whole process, so flags left by an earlier test have to
    // go first.
    for (const char* key : {"level_achieved_1", "level_achieved_5", "level_achieved_2"})
        eng::SettingsStore::shared().deleteKey(key);
    // Positions count from 0 and the keys from 1: position 0 sets `level_achieved_1` and position
    // 4 sets `level_achieved_5`. Position 0 is completed a second time at the end, with its flag
    // already set.
    for (int position : {0, 4, 1, 0}) {
        GameScene* scene = sceneWith(classic.at(position));
        ASSERT_NE(scene, nullptr);
        complete(scene, 1);
        eng::Director::instance()->popScene();
        step();
    }
    EXPECT_TRUE(eng::SettingsStore::shared().getBool("level_achieved_1", false));
    EXPECT_TRUE(eng::SettingsStore::shared().getBool("level_achieved_5", false));
    // Position 1 was completed too, yet it leaves no flag: only certain levels are milestones.
    EXPECT_FALSE(eng::SettingsStore::shared().getBool("level_achieved_2", false));
}

TEST_F(Rules, ThePanelOffersNextOnlyWhenTheNextLevelHasADocument) {
    using A = SuccessAlertViewActionType;
    // The slots are, in order, the main button, the single button below it, and the left and right
    // buttons. With a next level the main button is Next and the pair is used; otherwise Quit
    // moves up and Restart takes the single place.
    const std::array<A, 4> withNext{SuccessAlertViewActionTypeNext, SuccessAlertViewActionTypeNone,
                                    SuccessAlertViewActionTypeQuit, SuccessAlertViewActionTypeRestart};
    const std::array<A, 4> without{SuccessAlertViewActionTypeQuit, SuccessAlertViewActionTypeRestart,
                                   SuccessAlertViewActionTypeNone, SuccessAlertViewActionTypeNone};
    struct Case {
        const char* what;
        int position;
        std::array<A, 4> actions;
    };
    // Position 38 is followed by 39, the entry the second page's pack lacks, and 40 is the last of
    // the 41 levels, so both get the panel without Next.
    for (const Case& c : {Case{"a next level", 10, withNext}, Case{"a next level without its entry", 38, without},
                          Case{"the world's last level", 40, without}}) {
        SCOPED_TRACE(c.what);
        GameScene* scene = sceneWith(classic.at(c.position));
        ASSERT_NE(scene, nullptr);
        complete(scene, 1);
        EXPECT_EQ(scene->successAlertView->actions, c.actions);
        // Lets the reveal run to its end, so that the input block it holds is gone before Next is
        // called.
        settle();
        if (c.position == 40) dumpFrame("game_scene_panel_last_level");
        // Next without a playable next level does nothing.
        scene->successAlertViewNext(scene->successAlertView);
        step(40);
        // The expected panel decides the expected level: from position 10 the scene moves on to
        // 11, from 38 and 40 it stays.
        EXPECT_EQ(scene->level, c.actions == withNext ? &classic.at(c.position + 1) : &classic.at(c.position));
        EXPECT_EQ(blocks(), 0);
        eng::Director::instance()->popScene();
        step();
    }
}

TEST_F(Rules, ALevelWithoutADocumentIsNotStartedAndChangesNothing) {
    LevelDescriptor& missing = classic.at(39);
    // The refusal has to come before anything is pushed or reported: the stack keeps only the
    // scene below, no start event is sent and no input block is left.
    EXPECT_FALSE(LevelLauncher::startLevel(&missing, false));
    step(20);
    EXPECT_EQ(depth(), 1u);
    // The message counts world and position from 1, so world 0, position 39 reads as 1-40.
    EXPECT_TRUE(logs().contains("GameScene: the level 1-40 has no level document; it is not started"));
    EXPECT_TRUE(reported({"levelStarted"}).empty());
    EXPECT_EQ(blocks(), 0);
    // A mission without its file is not started either.
    EXPECT_FALSE(LevelLauncher::startLevel(&classic.at(6), true));
    EXPECT_EQ(depth(), 1u);
}

TEST_F(Rules, EarlyClassicLevelsNeverAskTheLevelCompleteGate) {
    // The test keeps its own pointer to the list, because the number of requests is what tells a
    // gate that was not asked from one that answered no.
    auto counted = std::make_shared<ContentManagerConditionList>();
    counted->placementName = "COMPLETE_PLACEMENT";
    counted->setConditions({ContentManagerCondition::createWithCounter(100)}, 3600);
    settings->completeTestConditionList = counted;
    // Positions 5 and 6 stand on either side of the limit: the first is not asked, the second is.
    for (int position : {0, 5, 6, 12}) {
        GameScene* scene = sceneWith(classic.at(position));
        ASSERT_NE(scene, nullptr);
        EXPECT_FALSE(scene->successAlertViewShouldDelayIndex(scene->successAlertView));
        eng::Director::instance()->popScene();
        step();
    }
    // Asked at positions 6 and 12 only; throwing-star levels are always asked.
    EXPECT_EQ(counted->requestCount, 2);
    // Position 3 would be too early in the classic world; here the request count still goes up.
    GameScene* scene = sceneWith(stars.at(3));
    ASSERT_NE(scene, nullptr);
    scene->successAlertViewShouldDelayIndex(scene->successAlertView);
    EXPECT_EQ(counted->requestCount, 3);
    settings->completeTestConditionList = nullptr;
}

TEST_F(Rules, ARestartBeforeCompletionCountsTowardsTheHelpPopupAsItsLevelSays) {
    // Both steps need two resets, so the single reset of each row below stays under the threshold
    // and leaves the step at 0.
    settings->resetPopupThresholds = {2, 2};
    settings->resetPopupStep = 0;
    struct Case {
        const char* what;
        int world, position;
        bool done;
        std::vector<std::string> reports;
        int countAfter;
    };
    // A reset after completion is reported but does not count. Before completion it is a failure
    // and counts 1; the early classic level sends no `RESET_LEVEL`, the later one and the
    // throwing-star level do.
    const Case cases[] = {
        {"after completion", 0, 3, true, {"RESET_LEVEL"}, 0},
        {"an early classic level", 0, 3, false, {"levelFailed"}, 1},
        {"a later classic level, the gate says no", 0, 8, false, {"levelFailed", "RESET_LEVEL"}, 1},
        {"a throwing-star level", 1, 2, false, {"levelFailed", "RESET_LEVEL"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameScene* scene = sceneWith(c.world == 0 ? classic.at(c.position) : stars.at(c.position));
        ASSERT_NE(scene, nullptr);
        sink->clear();
        scene->gameView->levelDone = c.done;
        scene->gameViewDidReset(scene->gameView);
        EXPECT_EQ(reported({"levelFailed", "RESET_LEVEL", "levelAbandoned"}), c.reports);
        // The counter belongs to the scene: each row has a new one and so starts from 0.
        EXPECT_EQ(scene->resetCount, c.countAfter);
        scene->gameView->levelDone = false;
        eng::Director::instance()->popScene();
        step();
    }
    // The threshold reached: the counter starts again.
    GameScene* scene = sceneWith(classic.at(2));
    ASSERT_NE(scene, nullptr);
    scene->gameViewDidReset(scene->gameView);
    EXPECT_EQ(scene->resetCount, 1);
    scene->gameViewDidReset(scene->gameView);
    EXPECT_EQ(scene->resetCount, 0);
    // The second reset reaches 2, which clears the scene's counter and moves the step in the
    // settings on to 1.
    EXPECT_EQ(settings->resetPopupStep, 1);
    // Outside mission play a reset handed to the scene does nothing.
    scene->gameViewReset(scene->gameView);
    EXPECT_EQ(scene->level, &classic.at(2));
}

TEST_F(Rules, TheLevelsThatBringInAMechanicCarryItsTutorial) {
    struct Case {
        int world, position, carried, type;
    };
    // Fixed positions win over what the level carries: classic 35 carries 2 but gives 3, and star
    // level 1 carries 3 but gives 1. Elsewhere the carried value passes through, as 5 does at
    // classic 36. The world counts as well: position 34 gives 3 in the classic world and 0 in the
    // other.
    for (const Case& c : {Case{0, 34, 0, 3}, Case{0, 35, 2, 3}, Case{0, 33, 0, 0}, Case{0, 36, 5, 5},
                          Case{1, 0, 0, 1}, Case{1, 1, 3, 1}, Case{1, 2, 0, 0}, Case{1, 70, 0, 3},
                          Case{1, 71, 1, 3}, Case{1, 34, 0, 0}}) {
        LevelDescriptor& level = c.world == 0 ? classic.at(c.position) : stars.at(c.position);
        level.tutorialKind = c.carried;
        EXPECT_EQ(GameScene::tutorialTypeFor(&level), c.type) << c.world << "/" << c.position;
    }
}

TEST_F(Rules, EachTutorialShowsOncePerInstallationWhicheverLevelCarriesIt) {
    writePack("world0-1", 20);
    GameScene* scene = start(classic.at(34));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(classic.at(34).tutorialKind, 3);
    EXPECT_TRUE(tutorials().empty());
    // The card is not there when the push ends; it comes within the next quarter of a second.
    wait(0.25f);
    ASSERT_EQ(tutorials().size(), 1u);
    EXPECT_EQ(tutorials()[0]->type, TutorialTypeHostage);
    // The key ends in the tutorial's type and not in the level, which is what lets one level's
    // showing silence another's.
    EXPECT_TRUE(eng::SettingsStore::shared().getBool("TUTORIAL_TYPE_3", false));
    scene->quitInternal();
    wait(0.5f);
    ASSERT_EQ(depth(), 1u);
    // Star level 70 has type 3 as well. Twice the time the first card needed passes without a
    // second card.
    scene = start(stars.at(70));
    ASSERT_NE(scene, nullptr);
    wait(0.5f);
    EXPECT_TRUE(tutorials().empty());
}

TEST_F(Rules, APageStartFromHomeShowsTheIntroductionAndTheTutorialOnlyAfterIt) {
    // Position 16 opens the second page of a world with 16 levels a page, so the introduction
    // plays; type 2 is the grenade card expected at the end.
    stars.at(16).tutorialKind = 2;
    GameScene* scene = start(stars.at(16));
    ASSERT_NE(scene, nullptr);
    WorldIntroductionCinematicView* intro = nullptr;
    for (eng::Node* child : scene->children())
        if (auto* found = dynamic_cast<WorldIntroductionCinematicView*>(child)) intro = found;
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->localZOrder(), 1000);
    EXPECT_FALSE(scene->pendingTutorial);
    // Two seconds in, the introduction still holds the card back; by three seconds the card is up.
    wait(2.0f);
    EXPECT_TRUE(tutorials().empty());
    wait(1.0f);
    ASSERT_EQ(tutorials().size(), 1u);
    EXPECT_EQ(tutorials()[0]->type, TutorialTypeGrenade);
}

TEST_F(Rules, TheHelpButtonOpensTheTutorialOfTheLevelsType) {
    writePack("world0-1", 20);
    GameScene* scene = start(classic.at(35));
    ASSERT_NE(scene, nullptr);
    wait(0.3f);
    // `tutorials` returns its own list, so cards may leave the scene while the loop runs.
    for (TutorialView* card : tutorials()) card->hideStatic();
    step();
    ASSERT_TRUE(tutorials().empty());
    ASSERT_FALSE(scene->gameView->hideTutorial());
    // This type has already been shown once, but the button opens it again: the limit of one
    // showing applies to the automatic card only.
    scene->gameView->ButtonActionTutorial();
    step();
    ASSERT_EQ(tutorials().size(), 1u);
    EXPECT_EQ(tutorials()[0]->type, TutorialTypeHostage);
}

}  // namespace
