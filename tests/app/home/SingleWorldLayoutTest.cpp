// The single-world home layout (`MainScreenViewTest`): its buttons on the ground line, the
// first-run start, the level list without a level to play, the theme that changes only with the
// last unlocked level's page, and the start kind of its play road.
#include "app/home/MainScreenViewTest.h"
#include "app/levels/LevelBasedModePopup.h"
#include "app/preview/ThemeView.h"
#include "app/settings/SettingsView.h"
#include "engine/draw2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/text/Label.h"
#include "services/porting/GameLogic.h"
#include "tests/app/home/HomeLayoutsFixture.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/IconSpriteMaskedButtonWithBackground.h"
#include "ui/buttons/MaskedButtonWithBackground.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"

namespace {

using home_test::HomeLayouts;
using shell_test::near;

// The tests set the worlds' progress with play first and build the layout afterwards, because its
// theme, its start level and the first-run start depend on the progress it finds. `play(classic,
// n, s)` wins the first n levels with s stars, which leaves `classic.at(n)` as the last unlocked
// level.
class SingleWorld : public HomeLayouts {
  protected:
    void SetUp() override {
        HomeLayouts::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        GameLogic::instance()->startKind = 0;
    }
    void TearDown() override {
        // GameLogic is shared by the whole process: without this reset a start kind of 1 would
        // carry over into whatever runs next.
        GameLogic::instance()->startKind = 0;
        HomeLayouts::TearDown();
    }
    MainScreenViewTest* build() {
        MainScreenViewTest* layout = MainScreenViewTest::create();
        // A failed create is passed on as null, and each caller asserts on the result before using
        // it.
        if (layout) scene()->addChild(layout);
        return layout;
    }
};

TEST_F(SingleWorld, ButtonsStandOnTheGroundLineByNumbers) {
    play(classic, 12, 3);
    MainScreenViewTest* layout = build();
    ASSERT_NE(layout, nullptr);
    const float W = 320, H = 568, hb = 45, sb = 32;
    TextMaskedButtonWithBackground* playButton = layout->playButton;
    const eng::Size text = playButton->requiredTextSize();
    // For a text 50 points high: h = 66, L = 39.6 and w = text width + 1.2 * (66 - 30) = text
    // width + 43.2.
    const float h = 1.32f * text.height, w = text.width + 1.2f * (h - 0.6f * text.height), L = 0.6f * h;
    EXPECT_EQ(playButton->label->string(), "PLAY");
    EXPECT_FLOAT_EQ(playButton->label->fontSize(), 45);
    EXPECT_TRUE(near(playButton->contentSize(), eng::Size(w, h)));
    EXPECT_NEAR(playButton->cornerRadius, 0.2f * h, 1e-4f);
    EXPECT_TRUE(near(layout->levelListButton->contentSize(), eng::Size(w, L)));
    EXPECT_NEAR(layout->levelListButton->cornerRadius, 0.3f * L, 1e-4f);
    // Worked out downwards from the ground line G = 266.96: a gap of 0.7 L, the play button, a gap
    // of 0.2 L and the list button, whose bottom edge is `base`. With h = 66 and L = 39.6 that is
    // 266.96 - 66 - 39.6 - 35.64 = 125.72.
    const float G = 0.47f * H, base = G - h - L - 0.2f * L - 0.7f * L;
    EXPECT_TRUE(near(layout->levelListButton->position(), eng::Vec2(W / 2, base + L / 2)));
    EXPECT_TRUE(near(playButton->position(), eng::Vec2(W / 2, base + 1.2f * L + h / 2)));
    // The play button's top 0.7 L under the ground line, 0.2 L above the list button.
    EXPECT_NEAR(G - (playButton->position().y + h / 2), 0.7f * L, 1e-3f);
    EXPECT_NEAR(playButton->position().y - h / 2 - (layout->levelListButton->position().y + L / 2), 0.2f * L, 1e-3f);

    // The skins button's right end lies past the screen edge by its corner radius.
    MaskedButtonWithBackground* skins = layout->skinsButton;
    const eng::Size label = layout->skinsLabel->contentSize();
    // With r = 6.4, a label of 60 by 20 gives bw = 60 + 3 * 12 = 96, so the button runs from x =
    // 230.4 to 326.4.
    const float r = 0.2f * sb, bw = label.width + 3 * (sb - label.height);
    EXPECT_EQ(layout->skinsLabel->string(), "Skins");
    EXPECT_TRUE(near(skins->position(), eng::Vec2(W - bw + r, H - hb)));
    EXPECT_TRUE(near(skins->contentSize(), eng::Size(bw, sb)));
    // Centred on the part that stays on the screen, not on the whole button: for bw = 96 the label
    // stands at 44.8, the middle of 89.6 points.
    EXPECT_TRUE(near(layout->skinsLabel->position(), eng::Vec2((bw - r) / 2, sb / 2)));
    EXPECT_GT(skins->position().x + bw, W);
    EXPECT_TRUE(near(layout->settingsButton->position(), eng::Vec2(W - hb, H)));
    EXPECT_TRUE(near(layout->titleBar->position(), eng::Vec2(0, H - 0.1f * hb)));
    EXPECT_NE(layout->titleBar->coinCounter, nullptr);
    EXPECT_EQ(layout->titleBar->ticketCounter, nullptr);
    // The title picture 0.65 W wide, hanging from the skins button's bottom edge.
    EXPECT_NEAR(layout->titleSprite->contentSize().width, 0.65f * W, 1e-3f);
    // The skins button is placed by its top edge at 523, so its bottom edge is at 568 - 45 - 32 =
    // 491. The title is placed by its middle, hence the added half height.
    EXPECT_NEAR(layout->titleSprite->position().y + layout->titleSprite->contentSize().height / 2, H - hb - sb, 1e-3f);
    // The preview's ground line (measured from its top) a whole number of steps near 0.53 H down.
    const float step8 = 8 * W / 440;
    // A step is 5.818 points here, 301.04 / 5.818 = 51.7 rounds to 52, and the line lies 302.5
    // from the top. From the bottom that is 265.5, not quite the G = 266.96 the buttons are placed
    // by.
    EXPECT_NEAR(layout->themeView->groundLine, step8 * std::round(0.53f * H / step8), 1e-3f);
    EXPECT_NE(layout->victimNode, nullptr);
    EXPECT_NE(layout->heroNode, nullptr);
    ASSERT_NE(layout->theme, nullptr);
    step();
    dumpFrame("home_single_world");
}

TEST_F(SingleWorld, TheFirstRunStartsTheFirstLevelAfterATenthOfASecond) {
    // No level won is what makes this a first run.
    play(classic, 0, 0);
    MainScreenViewTest* layout = build();
    ASSERT_NE(layout, nullptr);
    // The block is taken while the layout is built, before a single frame has run, so no tap can
    // come ahead of the start.
    EXPECT_EQ(blocks(), 1);
    EXPECT_TRUE(requests.empty());
    step(3);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(blocks(), 1);
    wait(0.1f);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].level, &classic.at(0));
    EXPECT_EQ(GameLogic::instance()->startKind, 1);
    // The layout's block is released; the push holds its own 0.3 s.
    EXPECT_EQ(blocks(), 1);
    wait(0.35f);
    EXPECT_EQ(blocks(), 0);

    // Played on: no start at the next build.
    requests.clear();
    // One won level is enough to end the first run: neither a block nor a delayed start may
    // follow.
    play(classic, 1, 3);
    ASSERT_NE(build(), nullptr);
    EXPECT_EQ(blocks(), 0);
    wait(0.2f);
    EXPECT_TRUE(requests.empty());
}

// The delayed start must end with its layout. A block left behind would never come back to 0, and
// a start that still fired would open a level from a layout that is gone.
TEST_F(SingleWorld, ALayoutThatGoesBeforeItsFirstRunStartReleasesItsBlock) {
    play(classic, 0, 0);
    MainScreenViewTest* layout = build();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(blocks(), 1);
    layout->removeFromParent();
    step();
    EXPECT_EQ(blocks(), 0);
    wait(0.2f);
    EXPECT_TRUE(requests.empty());
}

TEST_F(SingleWorld, ALevelThatCannotLoadIsNotStartedAndTheBlockEnds) {
    play(classic, 0, 0);
    missingPacks = [](LevelDescriptor*) { return true; };
    ASSERT_NE(build(), nullptr);
    wait(0.2f);
    // The level is still asked for once, but no scene is pushed, so the depth stays 1 and the
    // layout's own block has to end without the push's block taking over.
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(blocks(), 0);
    EXPECT_EQ(sceneDepth(), 1u);
}

TEST_F(SingleWorld, WithoutALevelToPlayThePlayButtonOpensTheList) {
    // Locking the first level of an unplayed world leaves lastUnlockedLevel null, which also rules
    // out a first-run start.
    classic.at(0).locked = true;
    MainScreenViewTest* layout = build();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(classic.world->lastUnlockedLevel(), nullptr);
    step();
    tap(layout->playButton);
    auto* list = shown<LevelBasedModePopup>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->type, LevelBasedModeTypeNormal);
    EXPECT_EQ(list->coveredView, layout);
    EXPECT_EQ(list->delegate, layout);
    EXPECT_EQ(list->theme, levelTheme(0));
    EXPECT_TRUE(requests.empty());
    // The start kind is set for a started level, not for the opened list.
    EXPECT_EQ(GameLogic::instance()->startKind, 0);
    // Thirty frames give the list time to finish coming in; the layout is hidden once it is
    // covered and comes back after the list has gone.
    step(30);
    EXPECT_FALSE(layout->isSetVisible());  // the list covers it
    list->hide();
    step(30);
    EXPECT_TRUE(layout->isSetVisible());
}

TEST_F(SingleWorld, ThePlayButtonStartsTheLastUnlockedLevelWithStartKindOne) {
    play(classic, 5, 3);
    MainScreenViewTest* layout = build();
    ASSERT_NE(layout, nullptr);
    step();
    tap(layout->playButton);
    ASSERT_EQ(requests.size(), 1u);
    // Five levels won, indices 0 to 4, so the sixth is the one to play.
    EXPECT_EQ(requests[0].level, &classic.at(5));
    EXPECT_FALSE(requests[0].mission);
    EXPECT_EQ(GameLogic::instance()->startKind, 1);
}

TEST_F(SingleWorld, TheSceneryChangesOnlyWithTheLastUnlockedLevelsTheme) {
    play(classic, 3, 3);
    MainScreenViewTest* layout = build();
    ASSERT_NE(layout, nullptr);
    Theme* first = layout->theme;
    // Kept to compare by identity: a redraw puts another sprite in its place, so the same pointer
    // means the scenery was left alone.
    eng::Sprite* scenery = layout->themeView->backgroundSprite;
    ASSERT_NE(scenery, nullptr);
    eng::EventDispatcher::instance()->dispatchCustomEvent("game_scene_will_be_shown_notification");
    EXPECT_EQ(layout->visibilityCount, -1);

    // A level further on the same page: the same theme, nothing redrawn.
    play(classic, 4, 3);
    // New progress alone changes nothing in the layout; this event makes it look up the last
    // unlocked level's theme again.
    eng::EventDispatcher::instance()->dispatchCustomEvent("game_scene_will_be_hidden_notification");
    EXPECT_EQ(layout->theme, first);
    EXPECT_EQ(layout->themeView->backgroundSprite, scenery);
    EXPECT_EQ(layout->visibilityCount, -1);  // back 0.3 s later
    wait(0.35f);
    EXPECT_EQ(layout->visibilityCount, 0);

    // The next page's first level: its theme, drawn anew.
    play(classic, 20, 3);
    // Were both pages to share a theme, the checks below could not tell a change from none.
    ASSERT_NE(classic.at(20).findThemeType(), classic.at(0).findThemeType());
    eng::EventDispatcher::instance()->dispatchCustomEvent("game_scene_will_be_hidden_notification");
    // The theme is replaced during the dispatch itself, with no frame in between, unlike the
    // visibility count that waits 0.3 s.
    EXPECT_NE(layout->theme, first);
    EXPECT_EQ(layout->theme, ThemeManager::sharedInstance()->themeForType(classic.at(20).findThemeType()));
    EXPECT_NE(layout->themeView->backgroundSprite, scenery);
    step();
    dumpFrame("home_single_world_second_page");
}

TEST_F(SingleWorld, OpenersHandTheLayoutOver) {
    play(classic, 3, 3);
    MainScreenViewTest* layout = build();
    ASSERT_NE(layout, nullptr);
    step();
    tap(layout->skinsButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].screen, ShellScreen::Skin);
    // The layout passes itself both as the owner and as the delegate of the screen it opens.
    EXPECT_EQ(opened[0].request.owner, layout);
    EXPECT_EQ(opened[0].request.delegate, layout);
    EXPECT_EQ(opened[0].request.theme, levelTheme(1));
    closePopups();
    // Lets the closed screen finish before the next tap, which could otherwise miss the settings
    // button.
    step(30);
    tap(layout->settingsButton);
    auto* settingsPopup = shown<SettingsView>();
    ASSERT_NE(settingsPopup, nullptr);
    EXPECT_EQ(settingsPopup->theme, layout->theme);
    EXPECT_EQ(settingsPopup->delegate, layout);
}

}  // namespace
