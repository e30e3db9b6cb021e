// The mini-game list: the cards from the top with their gaps, the best score and its refresh on
// the scene's hidden notification, the lock overlay, the play button's width and the play taps.
#include "core/settings/SettingsManager.h"
#include "engine/core/Director.h"
#include "engine/draw2d/Sprite.h"
#include "engine/platform/Files.h"
#include "engine/scene/TransitionScene.h"
#include "engine/text/Label.h"
#include "minigames/flip/FlipGameView.h"
#include "minigames/list/MiniGameItem.h"
#include "minigames/list/MiniGamesModePopup.h"
#include "minigames/scene/MiniGameScene.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/MiniGameDescriptor.h"
#include "engine/testkit/ResourceRoot.h"
#include "tests/app/screens/TextContrast.h"
#include "tests/minigames/arcade/ArcadeFixture.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/locks/LockedContentLayer.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"
#include "ui/views/ScrollViewContainerWithBottomPadding.h"

#include <filesystem>

namespace {

using arcade_test::Arcade;

// Checks the list popup as a player meets it: layout, best scores, locks, play buttons and the
// start of a game. The fixture creates the descriptors, then builds one popup in the first theme
// and shows it until it has settled. Its three cards point to the manager's descriptors, so a test
// changes a descriptor, triggers a refresh or a tap, and reads the card, the scene stack, the
// sounds or the log. The descriptors are freed only after the base teardown.
class List : public Arcade {
  protected:
    void SetUp() override {
        Arcade::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        manager->createMiniGames();
        popup = MiniGamesModePopup::create();
        ASSERT_NE(popup, nullptr);
        popup->setTheme(levelTheme(0));
        showAndSettle(popup);
        ASSERT_EQ(popup->cards.size(), 3u);
    }
    void TearDown() override {
        // Copied while the manager can still be read; the cards point to these games, so they are
        // deleted after the base teardown.
        std::vector<MiniGameDescriptor*> games = manager ? manager->miniGames : std::vector<MiniGameDescriptor*>();
        Arcade::TearDown();
        for (MiniGameDescriptor* game : games) {
            delete game->lock;
            delete game;
        }
    }
    // Finds a card by the game's type, since the position in the list is a different number. The
    // result is null when no card has the type.
    MiniGameItem* card(int type) const {
        for (MiniGameItem* item : popup->cards)
            if (item->miniGame->type == type) return item;
        return nullptr;
    }
    MiniGamesModePopup* popup = nullptr;
};

TEST_F(List, ThreeCardsFromTheTopWithAGapUnderEach) {
    // In numbers: gap 33.75, card width 1012.5 and card height 810, so three cards with their gaps
    // take 3 × 843.75 = 2531.25.
    const float gap = 10.0f * 3.375f, w = 1080.0f - 2 * gap, c = 0.8f * w;
    ASSERT_NE(popup->container, nullptr);
    EXPECT_NEAR(popup->container->contentHeight, 3 * (gap + c), 1e-2f);
    float top = popup->container->contentHeight;
    for (MiniGameItem* item : popup->cards) {
        // The frame's y is the card's top edge, measured upwards from the content's bottom. The
        // tops therefore lie at 2531.25, 1687.5 and 843.75, and the last card ends at 843.75 - 810
        // = 33.75.
        const eng::Rect frame = item->getFrame();
        EXPECT_NEAR(frame.origin.x, 0.0f, 1e-3f);
        EXPECT_NEAR(frame.origin.y, top, 1e-2f);
        EXPECT_NEAR(frame.size.width, w, 1e-3f);
        EXPECT_NEAR(frame.size.height, c, 1e-3f);
        top -= gap + c;
    }
    // The last card's bottom edge one gap above the content's end.
    EXPECT_NEAR(popup->cards.back()->getFrame().origin.y - c, gap, 1e-2f);
    EXPECT_EQ(popup->cards[0]->miniGame->key, "bulletz");
    EXPECT_EQ(popup->cards[1]->miniGame->key, "flip");
}

TEST_F(List, TheBestScoreShowsFromTheFirstAndRefreshesWhenTheSceneIsHidden) {
    MiniGameItem* flip = card(1);
    ASSERT_NE(flip, nullptr);
    // A card without a best score has no label at all, so code using the label has to expect null.
    EXPECT_EQ(flip->scoreLabel, nullptr);
    flip->miniGame->setBestScore(12);
    // The notification comes without a scene in its user data here, so the refresh must not depend
    // on one.
    eng::EventDispatcher::instance()->dispatchCustomEvent(MiniGameScene::kHiddenNotification, nullptr);
    ASSERT_NE(flip->scoreLabel, nullptr);
    EXPECT_EQ(flip->scoreLabel->string(), "Best: 12");
    ASSERT_NE(flip->scoreBackground, nullptr);
    const float th = flip->scoreLabel->contentSize().height, tw = flip->scoreLabel->contentSize().width;
    // The background adds to the text in proportion to its height: a label 200 wide and 50 high
    // gets one of 220 by 60.
    EXPECT_NEAR(flip->scoreBackground->contentSize().width, tw + 0.4f * th, 1e-2f);
    EXPECT_NEAR(flip->scoreBackground->contentSize().height, 1.2f * th, 1e-2f);
    EXPECT_EQ(card(2)->scoreLabel, nullptr);
}

TEST_F(List, ABestTextWithAnotherConversionIsShownAsItStands) {
    // Printing an integer through %s would make a printf-style call read the number as an address.
    // A text with that conversion must therefore be shown unformatted.
    writeStrings(R"({"games.best": "Best: %s", "level.play": "Play"})");
    MiniGameItem* flip = card(1);
    flip->miniGame->setBestScore(3);
    popup->updateProgression();
    ASSERT_NE(flip->scoreLabel, nullptr);
    EXPECT_EQ(flip->scoreLabel->string(), "Best: %s");
}

TEST_F(List, AClosedLockShowsItsOverlayOverTheCard) {
    for (MiniGameItem* item : popup->cards) {
        SCOPED_TRACE(item->miniGame->key);
        LockedContentLayer* overlay = nullptr;
        // The overlay is searched among the card's direct children, and the expectation follows
        // the lock's own state, so an open lock must leave no overlay behind.
        for (eng::Node* child : item->children())
            if (auto* layer = dynamic_cast<LockedContentLayer*>(child)) overlay = layer;
        EXPECT_EQ(overlay != nullptr, item->miniGame->lock->locked());
        if (!overlay) continue;
        EXPECT_EQ(overlay->localZOrder(), 50);
        EXPECT_EQ(overlay->contentLocked, item->miniGame->lock);
        EXPECT_GT(overlay->localZOrder(), item->playButton->localZOrder());
    }
    // The star lock of 180 is closed for a player without stars.
    EXPECT_TRUE(card(0)->miniGame->lock->locked());
}

TEST_F(List, ThePlayButtonIsWiderThanItsTextByAFixedMargin) {
    // Here a = 155.25 and b = 256.1625, so the margin is 1.2 × 100.9125 = 121.095 whatever the
    // length of the text.
    const float a = 46.0f * 3.375f, b = 1.65f * a;
    for (MiniGameItem* item : popup->cards) {
        const float text = item->playButton->requiredTextSize().width;
        EXPECT_NEAR(item->playButton->contentSize().width, text + 1.2f * (b - a), 1e-2f);
        EXPECT_NEAR(item->playButton->contentSize().height, b, 1e-3f);
        EXPECT_NEAR(item->playButton->positionY(), b, 1e-3f);
    }
}

TEST_F(List, APlayTapPushesTheGamesSceneOverThreeTenthsOfASecond) {
    eng::Director* director = eng::Director::instance();
    const size_t depth = director->sceneStack().size();
    const int before = blocks();
    card(1)->OnButtonClicked(nullptr);
    EXPECT_EQ(started("open.ogg"), 1u);
    // The block is taken in the tap itself, before any frame, so a second tap cannot start another
    // scene while the first is on its way.
    EXPECT_EQ(blocks(), before + 1);
    step();
    ASSERT_EQ(director->sceneStack().size(), depth + 1);
    // During the slide the running scene is the transition and not the game's scene, which is why
    // the cast to MiniGameScene comes only after the wait.
    EXPECT_NE(dynamic_cast<eng::TransitionScene*>(director->runningScene()), nullptr);
    wait(0.35f);
    auto* scene = dynamic_cast<MiniGameScene*>(director->runningScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->miniGame, card(1)->miniGame);
    EXPECT_NE(dynamic_cast<FlipGameView*>(scene->miniGameView), nullptr);
    EXPECT_EQ(blocks(), before);
}

TEST_F(List, APlayTapOnAGameWithoutAViewStartsNothing) {
    eng::Director* director = eng::Director::instance();
    const size_t depth = director->sceneStack().size();
    const int before = blocks();
    logs().clear();
    // Type 0 has a theme list but no view. The handler is called directly, so the card's closed
    // lock plays no part and the missing view alone must stop the start.
    card(0)->OnButtonClicked(nullptr);
    step(2);
    EXPECT_EQ(director->sceneStack().size(), depth);
    EXPECT_EQ(started("open.ogg"), 0u);
    EXPECT_EQ(blocks(), before);
    EXPECT_EQ(logs().count("MiniGameScene: mini game 'bulletz' has no game view; nothing is started"), 1u);
}

// The game's own pictures fill a card of the list's proportions, so the white title near the top
// edge stands on the picture and not on the bare card.
TEST_F(List, TheGamesPicturesFillTheirCards) {
    const std::string game = eng::testkit::gameResourceFolder();
    eng::Files::shared().addSearchPath(game);
    const float w = popup->cards[0]->getFrame().size.width, h = 0.8f * w;
    for (MiniGameDescriptor* miniGame : manager->miniGames) {
        SCOPED_TRACE(miniGame->picture);
        // The file of that name in the temporary folder is removed so that the picture comes from
        // the folder added above. Removing a file that does not exist is no error.
        std::filesystem::remove(tempPath(miniGame->picture));
        MiniGameItem* item = MiniGameItem::create();
        ASSERT_NE(item, nullptr);
        // The game is assigned before setFrame, so the card knows its picture when it is laid out.
        // With y = h as the top edge, the card stands on the scene's bottom edge.
        item->miniGame = miniGame;
        scene()->addChild(item, 2000);
        item->setFrame(eng::Rect(0, h, w, h));
        eng::Sprite* picture = nullptr;
        for (eng::Node* child : item->mask->getMaskedNode()->children())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) picture = sprite;
        ASSERT_NE(picture, nullptr);
        const eng::Rect shown = screens_test::screenBox(picture), card = screens_test::screenBox(item);
        // Only the height is compared, with half a unit of tolerance: the picture must reach both
        // the bottom and the top edge of the card.
        EXPECT_LE(shown.origin.y, card.origin.y + 0.5f);
        EXPECT_GE(shown.origin.y + shown.size.height, card.origin.y + card.size.height - 0.5f);
        item->removeFromParent();
    }
}

}  // namespace
