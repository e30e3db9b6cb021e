// What the mini games draw, saved as pictures for a person to look at: a flip frame mid-climb, a
// flappy frame with pipes over the skyline, the game-over summary and the list; with a few probes
// of what must show where.
#include "app/result/SuccessAlertView.h"
#include "engine/core/Director.h"
#include "minigames/flappy/FlappyGameView.h"
#include "minigames/flappy/FlappyPipe.h"
#include "minigames/flip/FlipBullet.h"
#include "minigames/flip/FlipGameView.h"
#include "minigames/list/MiniGamesModePopup.h"
#include "minigames/scene/MiniGameScene.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/MiniGameDescriptor.h"
#include "play/elements/ColourBytes.h"
#include "core/resources/ResourceSearchPaths.h"
#include "engine/platform/Files.h"
#include "engine/testkit/ResourceRoot.h"
#include "tests/minigames/arcade/ArcadeFixture.h"

namespace {

using arcade_test::Arcade;

class Pictures : public Arcade {
  protected:
    // The game's built pictures (hero skins, icons) after the test's own, so that the pictures look
    // as the game draws them; what is probed does not depend on them.
    void SetUp() override {
        Arcade::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        eng::Files& files = eng::Files::shared();
        const std::string game = eng::testkit::gameResourceFolder();
        files.addSearchPath(game);
        for (const char* folder : kResourceSearchPaths) files.addSearchPath(game + folder);
    }
    void TearDown() override {
        std::vector<MiniGameDescriptor*> games = manager ? manager->miniGames : std::vector<MiniGameDescriptor*>();
        Arcade::TearDown();
        for (MiniGameDescriptor* game : games) {
            delete game->lock;
            delete game;
        }
    }
    eng::Color4B backgroundOf(int type) {
        const eng::Color3B c = tintOf(levelTheme(type)->backgroundColor);
        return eng::Color4B(c.r, c.g, c.b, 255);
    }
};

TEST_F(Pictures, AFlipFrameMidClimb) {
    eng::SharedRandom::seed(7);
    FlipGameView* view = FlipGameView::create();
    ASSERT_NE(view, nullptr);
    scene()->addChild(view);
    view->setTheme(levelTheme(9));
    view->newGame();
    for (int frame = 1; frame <= 150; ++frame) {
        if (frame % 12 == 0) {
            view->hero.angle = 0.25f;
            view->updateShootAngle();
            view->resetLives(std::max(view->lifeCount(), 6));
            tapScreen();
        }
        step();
    }
    ASSERT_FALSE(view->gameOverFlag);
    EXPECT_LT(view->camera, 0.0f);
    EXPECT_FALSE(view->shots.empty());
    dumpFrame("minigames_flip_climb");
    // The shot's dot in the theme's bullet colour where the shot is on screen.
    const FlipBullet* shot = view->shots.back();
    const eng::Vec2 at = view->worldNode->convertToWorldSpace(shot->position);
    const eng::Color3B dot = tintOf(levelTheme(9)->bulletColor);
    EXPECT_TRUE(pixelNear(static_cast<int>(at.x), static_cast<int>(at.y), eng::Color4B(dot.r, dot.g, dot.b, 255), 12));
}

TEST_F(Pictures, AFlappyFrameWithPipesOverTheSkyline) {
    eng::SharedRandom::seed(3);
    FlappyGameView* view = FlappyGameView::create();
    ASSERT_NE(view, nullptr);
    scene()->addChild(view);
    view->setTheme(levelTheme(1));
    view->newGame();
    // Flapping from a quarter of the next gap's height: a flap rises about 0.55 of a gap.
    for (int frame = 1; frame <= 600 && !view->hit && view->score < 2; ++frame) {
        float target = view->fieldBottom + view->fieldHeight * 0.5f;
        for (const FlappyPipe* pipe : view->pipes) {
            if (pipe->lower && pipe->rightX + view->hitRadius > view->bulletX) {
                target = pipe->edgeY + view->gapSize * 0.25f;
                break;
            }
        }
        if (frame == 1 || (view->bulletY < target && view->vy <= 0.0f)) tapScreen();
        step();
    }
    EXPECT_EQ(view->score, 2);
    EXPECT_FALSE(view->hit);
    step(20);
    dumpFrame("minigames_flappy_pipes");
    // Above the field the theme's background colour; the bullet's own colour where it flies.
    EXPECT_TRUE(pixelNear(30, 1900, backgroundOf(1), 6));
    const eng::Vec2 bullet = view->bulletSprite->convertToWorldSpace(
        eng::Vec2(view->bulletSize.width / 2, view->bulletSize.height / 2));
    const eng::Color4B at = pixel(static_cast<int>(bullet.x), static_cast<int>(bullet.y));
    EXPECT_GT(at.r, 150);
}

TEST_F(Pictures, TheSummaryAfterAFlappyRun) {
    manager->createMiniGames();
    MiniGameScene* minigame = MiniGameScene::create();
    ASSERT_NE(minigame, nullptr);
    minigame->setMiniGame(manager->miniGameForType(2));
    eng::Director::instance()->pushScene(minigame);
    step(2);
    minigame->miniGameView->score = 14;
    minigame->miniGameView->coins = 10;
    minigame->miniGameView->gameOver();
    wait(2.0f);
    dumpFrame("minigames_summary");
    EXPECT_TRUE(minigame->summary->isVisible());
    EXPECT_TRUE(minigame->summary->newRecord);
}

TEST_F(Pictures, TheListOfMiniGames) {
    manager->createMiniGames();
    manager->miniGameForType(1)->setBestScore(12);
    MiniGamesModePopup* popup = MiniGamesModePopup::create();
    ASSERT_NE(popup, nullptr);
    popup->setTheme(levelTheme(0));
    showAndSettle(popup);
    step(5);
    dumpFrame("minigames_list");
    ASSERT_EQ(popup->cards.size(), 3u);
}

}  // namespace
