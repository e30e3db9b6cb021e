// The mini-game scene: the view and theme list by type, the game-over summary with its reports,
// best score and coins, the restart in another theme, and leaving with or without the abandon
// report.
#include "app/result/SuccessAlertView.h"
#include "engine/core/Director.h"
#include "engine/scene/TransitionScene.h"
#include "minigames/flappy/FlappyGameView.h"
#include "minigames/flip/FlipGameView.h"
#include "minigames/scene/MiniGameScene.h"
#include "model/database/Database.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/MiniGameDescriptor.h"
#include "tests/minigames/arcade/ArcadeFixture.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/views/MaskedView.h"

#include <memory>

namespace {

using arcade_test::Arcade;

// Runs the mini-game scene against real descriptors, the database and recorded analytics. The
// fixture creates the descriptors before a test and frees them after the base teardown. A test
// either calls setMiniGame on an unshown scene or goes through play(), which pushes the scene over
// the test's own and lets it settle. It then drives the view or the summary callbacks and reads
// the effects from the descriptor, the user's coins, the event sink, the started sounds and the
// count of input blocks. Sink, user and database carry over between the cases of one test, so most
// checks compare with values read just before.
class SceneTest : public Arcade {
  protected:
    void SetUp() override {
        Arcade::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before the manager is used.
        if (IsSkipped() || HasFatalFailure()) return;
        manager->createMiniGames();
        // The tests look up types 0, 1 and 2 without a null check, so a missing descriptor has to
        // stop them here.
        ASSERT_EQ(manager->miniGames.size(), 3u);
    }
    // The pointers are copied out first because the manager is not read again once the base
    // teardown has run. The games and their locks are deleted last, so that teardown can still use
    // them. After a SetUp that stopped early the manager may be null, and the list is then empty.
    void TearDown() override {
        std::vector<MiniGameDescriptor*> games = manager ? manager->miniGames : std::vector<MiniGameDescriptor*>();
        Arcade::TearDown();
        for (MiniGameDescriptor* game : games) {
            delete game->lock;
            delete game;
        }
    }
    MiniGameDescriptor* game(int type) const { return manager->miniGameForType(type); }
    // A scene playing `game`, pushed over the test's scene and shown.
    MiniGameScene* play(MiniGameDescriptor* miniGame) {
        // The check is an EXPECT with a return because the ASSERT macros only work in functions
        // returning void. Callers therefore assert the result themselves.
        MiniGameScene* scene = MiniGameScene::create();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        scene->setMiniGame(miniGame);
        eng::Director::instance()->pushScene(scene);
        // The pushed scene becomes the director's running scene within these frames; the leaving
        // test asserts exactly that right after play().
        step(2);
        return scene;
    }
    // The result is compared with the scene's list pointer by pointer, so the order counts and
    // levelTheme() has to give the same object for the same type.
    std::vector<Theme*> themesOf(std::vector<ThemeType> types) {
        std::vector<Theme*> themes;
        for (ThemeType type : types) themes.push_back(levelTheme(type));
        return themes;
    }
    const AnalyticsEvent* last(const std::string& name) {
        // The returned pointer refers to this one static copy. Each later call that finds an event
        // overwrites it, so finish reading one event before asking for the next. Without a match
        // the result is null and the copy keeps its old content.
        static AnalyticsEvent found;
        const std::vector<AnalyticsEvent> events = sink->eventsNamed(name);
        if (events.empty()) return nullptr;
        found = events.back();
        return &found;
    }
};

TEST_F(SceneTest, TheFlipAndFlappyGamesGetTheirViewsAndThemeLists) {
    struct Case {
        int type;
        std::vector<ThemeType> themes;
        bool flip, flappy;
    };
    // Types 1 and 2 have both a view and themes, type 0 has themes but no view, and type 5 has
    // neither. The order of the themes is part of the expectation.
    const Case cases[] = {{1, {0, 9, 1, 18, 13, 14, 11, 20, 16, 8}, true, false},
                          {2, {0, 1, 18, 13, 5}, false, true},
                          {0, {0, 9, 1, 11, 13, 18, 14, 17, 12, 16}, false, false},
                          {5, {}, false, false}};
    // Type 5 is not among the manager's games, so TearDown does not free this descriptor and the
    // test owns it.
    auto other = std::unique_ptr<MiniGameDescriptor>(MiniGameDescriptor::create(5, "Other", "other", 9, nullptr, ""));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        MiniGameDescriptor* miniGame = c.type == 5 ? other.get() : game(c.type);
        // Both counts are read before setMiniGame, because that call alone counts and reports the
        // play; the scene is not pushed in this test.
        const int plays = miniGame->playCount();
        const size_t started = sink->eventsNamed("miniGameStarted").size();
        MiniGameScene* scene = MiniGameScene::create();
        ASSERT_NE(scene, nullptr);
        scene->setMiniGame(miniGame);
        EXPECT_EQ(scene->themes, themesOf(c.themes));
        EXPECT_EQ(dynamic_cast<FlipGameView*>(scene->miniGameView) != nullptr, c.flip);
        EXPECT_EQ(dynamic_cast<FlappyGameView*>(scene->miniGameView) != nullptr, c.flappy);
        if (scene->miniGameView) {
            EXPECT_EQ(scene->miniGameView->parent(), scene->mask->getMaskedNode());
            EXPECT_EQ(scene->miniGameView->delegate, static_cast<NoPhysicsGameViewDelegate*>(scene));
            // Which theme the view starts with is not fixed, so only its membership in the list is
            // checked.
            EXPECT_NE(std::find(scene->themes.begin(), scene->themes.end(), scene->miniGameView->theme),
                      scene->themes.end());
        }
        // The static query has to agree with what setMiniGame builds: true for types 1 and 2,
        // false for 0 and 5.
        EXPECT_EQ(MiniGameScene::hasViewForMiniGame(c.type), c.flip || c.flappy);
        // The play is counted and reported in every case.
        EXPECT_EQ(miniGame->playCount(), plays + 1);
        const AnalyticsEvent* play = last("MINIGAME_PLAY");
        ASSERT_NE(play, nullptr);
        ASSERT_NE(play->parameter("name"), nullptr);
        EXPECT_EQ(play->parameter("name")->asString(), miniGame->key);
        EXPECT_EQ(sink->eventsNamed("miniGameStarted").size(), started + 1);
        // Comparing with an optional also fails when the event carries no flags at all.
        EXPECT_EQ(last("miniGameStarted")->flags, std::optional<uint32_t>(4));
    }
}

TEST_F(SceneTest, AGameOverShowsTheSummaryKeepsTheBestAndCreditsTheCoins) {
    struct Case {
        const char* what;
        int best, score, coins;
        bool record;
        int stored;
    };
    // The stored value is the larger of best and score: 10 and 12 give 12, 10 and 7 give 10. An
    // equal score keeps the 10 and does not count as a record.
    const Case cases[] = {{"a new best", 10, 12, 4, true, 12},
                          {"below the best", 10, 7, 3, false, 10},
                          {"equal to the best", 10, 10, 0, false, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MiniGameDescriptor* flip = game(1);
        // The best is put back to 10 for each case. The first case leaves 12 in the database and
        // the second expects 10 there, so the row has to be written during a case even without a
        // new record.
        flip->bestScore = c.best;
        MiniGameScene* scene = play(flip);
        ASSERT_NE(scene, nullptr);
        step(3);
        const int blocksBefore = blocks();
        const int coinsBefore = user.coins;
        const size_t sounds = started("pelnoq-gameover.ogg");
        // Score and coins are set directly before gameOver(), with no frame in between that could
        // change them. The checks below also run without a step, so the whole summary has to be
        // ready when gameOver() returns.
        scene->miniGameView->score = c.score;
        scene->miniGameView->coins = c.coins;
        scene->miniGameView->gameOver();

        EXPECT_EQ(started("pelnoq-gameover.ogg"), sounds + 1);
        ASSERT_NE(last("MINIGAME_GAMEOVER"), nullptr);
        const AnalyticsEvent* over = last("miniGameGameOver");
        ASSERT_NE(over, nullptr);
        ASSERT_NE(over->parameter("coinsEarned"), nullptr);
        EXPECT_EQ(over->parameter("coinsEarned")->asInt(), c.coins);
        EXPECT_EQ(over->parameter("score")->asInt(), c.score);
        EXPECT_EQ(over->flags, std::optional<uint32_t>(4));
        SuccessAlertView* summary = scene->summary;
        EXPECT_EQ(summary->newRecord, c.record);
        EXPECT_EQ(flip->bestScore, c.stored);
        // The flip game has type 1 but its row carries reference_id 2; the two numbers must not be
        // mixed up.
        EXPECT_EQ(manager->database->intForQuery("SELECT score FROM MiniGames WHERE reference_id = 2"), c.stored);
        EXPECT_EQ(user.coins, coinsBefore + c.coins);
        EXPECT_EQ(manager->database->intForQuery("SELECT coins FROM Users"), user.coins);
        // Earlier events stay in the sink, so the third case's quantity of 0 proves that a game
        // over without coins is reported too. Without that report the last event would still show
        // the 3 coins of the second case.
        const AnalyticsEvent* economy = last(VaroManager::GAME_ECONOMY_EVENT);
        ASSERT_NE(economy, nullptr);
        EXPECT_EQ(economy->parameter("context")->asString(), "minigame_summary");
        EXPECT_EQ(economy->parameter("transaction_type")->asString(), "earned");
        EXPECT_EQ(economy->parameter("item_name")->asString(), "cash");
        EXPECT_EQ(economy->parameter("item_quantity")->asInt(), c.coins);
        EXPECT_EQ(economy->parameter("game_mode")->asString(), "minigame");
        EXPECT_EQ(economy->parameter("player_level"), nullptr);
        EXPECT_EQ(economy->parameter("game_submode")->asString(), "flip");
        EXPECT_EQ(summary->stars, -1);
        EXPECT_EQ(summary->coins, c.coins);
        EXPECT_EQ(summary->title, "GAME OVER!");
        EXPECT_EQ(summary->theme, scene->miniGameView->theme);
        const std::array<SuccessAlertViewActionType, 4> actions = {
            SuccessAlertViewActionTypeRestart, SuccessAlertViewActionTypeQuit, SuccessAlertViewActionTypeNone,
            SuccessAlertViewActionTypeNone};
        EXPECT_EQ(summary->actions, actions);
        EXPECT_TRUE(summary->isVisible());
        // The scene's own block is released at once; the panel's reveal holds its one block.
        EXPECT_TRUE(summary->revealing);
        EXPECT_EQ(blocks(), blocksBefore + 1);
        // Each case leaves its scene, so the next play() again pushes over the test's scene.
        eng::Director::instance()->popScene();
        step(2);
    }
}

TEST_F(SceneTest, ARestartNeverPicksTheCurrentTheme) {
    MiniGameScene* scene = play(game(2));
    ASSERT_NE(scene, nullptr);
    // The flappy game has five themes, so seed % 5 makes each of them the current one in 20 of the
    // 100 draws.
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        eng::SharedRandom::seed(seed);
        Theme* current = scene->themes[seed % scene->themes.size()];
        EXPECT_NE(scene->randomTheme(current), current) << seed;
    }
    // One restart as the summary's button makes it: counted, and in another theme behind the mask.
    Theme* before = scene->miniGameView->theme;
    // Read after play(), which has already counted one play of its own.
    const int plays = game(2)->playCount();
    scene->successAlertViewRestart(scene->summary);
    // Half a second outlasts the masked restart of 0.15 s in, 0.06 s opaque and 0.15 s out, 0.36 s
    // together.
    wait(0.5f);
    EXPECT_NE(scene->miniGameView->theme, before);
    EXPECT_EQ(game(2)->playCount(), plays + 1);
    EXPECT_FALSE(scene->miniGameView->resetting);
}

// Leaving slides the test's scene (the home scene here) back in from the top and pops the mini
// game's scene; only a player leaving during a run is reported as abandoning it.
TEST_F(SceneTest, LeavingReportsAnAbandonOnlyDuringARun) {
    struct Case {
        const char* what;
        bool fromSummary;
        size_t abandoned;
    };
    const Case cases[] = {{"the quit button during a run", false, 1}, {"the summary's quit", true, 0}};
    eng::Director* director = eng::Director::instance();
    eng::Scene* home = scene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MiniGameScene* minigame = play(game(1));
        ASSERT_NE(minigame, nullptr);
        ASSERT_EQ(director->runningScene(), minigame);
        minigame->miniGameView->score = 8;
        // Cleared after play(), so the abandon events counted below belong to this case's exit.
        sink->clear();
        const size_t closes = started("close.ogg");
        int posted = 0;
        void* postedBy = nullptr;
        // The lambda holds references to this iteration's locals. The listener is removed again
        // before the first check, and no ASSERT lies in between that could return and leave it
        // registered.
        auto* listener = eng::EventDispatcher::instance()->addCustomEventListener(
            MiniGameScene::kHiddenNotification, [&](eng::EventCustom* event) {
                ++posted;
                postedBy = event->userData;
            });
        const int before = blocks();
        if (c.fromSummary) {
            minigame->successAlertViewQuit(minigame->summary);
        } else {
            tap(minigame->miniGameView->quitButton);
        }
        eng::EventDispatcher::instance()->removeEventListener(listener);
        EXPECT_EQ(posted, 1);
        EXPECT_EQ(postedBy, static_cast<void*>(minigame));
        EXPECT_EQ(started("close.ogg"), closes + 1);
        // One block is held from the quit until the slide has ended, which the last check of the
        // loop confirms.
        EXPECT_EQ(blocks(), before + 1);
        const std::vector<AnalyticsEvent> abandoned = sink->eventsNamed("miniGameAbandoned");
        ASSERT_EQ(abandoned.size(), c.abandoned);
        if (!abandoned.empty()) {
            EXPECT_EQ(abandoned[0].parameter("score")->asInt(), 8);
            EXPECT_EQ(abandoned[0].flags, std::optional<uint32_t>(4));
        }
        // The view stands still from now on.
        const float frames = minigame->miniGameView->frameCounter;
        // The scene is still sliding out in this frame, so its view exists but must no longer
        // count.
        step();
        EXPECT_FLOAT_EQ(minigame->miniGameView->frameCounter, frames);
        // Long enough for the slide and the pop. The mini game's scene may be gone afterwards, so
        // only the director and the block count are read.
        wait(0.4f);
        EXPECT_EQ(director->runningScene(), home);
        EXPECT_EQ(blocks(), before);
    }
}

TEST_F(SceneTest, TheSecondChanceIsNeverOfferedAndTheSummaryDoesNotWait) {
    MiniGameScene* scene = play(game(1));
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->noPhysicsGameViewShouldDisplaySecondChance(scene->miniGameView));
    EXPECT_FALSE(scene->successAlertViewShouldDelayIndex(scene->summary));
    // The multiplier changes at 500 itself: 499 still gives 2, 500 gives 3.
    EXPECT_EQ(MiniGameScene::multiplierForScore(0, 499), 2);
    EXPECT_EQ(MiniGameScene::multiplierForScore(0, 500), 3);
    scene->miniGameView->score = 5;
    EXPECT_EQ(scene->currentScore(), 5);
}

}  // namespace
