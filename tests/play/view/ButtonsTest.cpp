// The in-level buttons: where the layout puts them, their theme colours, when they show, the
// restart badge and the help button's action. PNGs of the buttons and the bar go to the test
// output.
#include "OutcomeFixture.h"

#include "core/metrics/ScreenManager.h"
#include "engine/core/ColorLayer.h"
#include "engine/text/Label.h"
#include "model/levels/LevelDescriptor.h"
#include "play/view/TutorialPresenter.h"
#include "themes/character/CharacterTheme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/IconSpriteMaskedButtonWithBackground.h"

namespace {

using namespace outcome_test;

// Takes the place of the tutorial popup: each call overwrites the stored theme and type and raises
// the count, so a test can tell which tutorial was asked for and how often.
class RecordingPresenter : public TutorialPresenter {
  public:
    void showTutorial(Theme* theme, int type) override {
        shownTheme = theme;
        shownType = type;
        ++shown;
    }
    Theme* shownTheme = nullptr;
    // Starts at -1, a value the test does not use as a tutorial kind, so a call that never came
    // cannot pass for one.
    int shownType = -1;
    int shown = 0;
};

// With the game's own icons, so that the pictures show the buttons.
class Buttons : public OutcomeView {
  protected:
    // The test's own resource root has to be in place before icons are copied into it. A failed
    // copy returns from this method at once, leaving the character and the theme's background
    // colour below unset.
    void beforeStart() override {
        useOwnResourceRoot();
        for (const char* icon :
             {"IconViewTypeRefreshMedium.png", "IconViewTypeThinCross.png", "IconViewTypeHelp.png"})
            ASSERT_TRUE(ownRoot_->copyFromGame(std::string("Icons/") + icon)) << icon;
        eng::Files::shared().addSearchPath("Icons");
        // The fixture owns the character; the theme is handed only its bare address.
        character = std::make_unique<CharacterTheme>();
        character->savedBloodColor = Utils::ColorManagerColor{0.8f, 0, 0, 1};
        theme->character = character.get();
        theme->backgroundColor = Utils::ColorManagerColor{0.2f, 0.2f, 0.2f, 1};
    }
    // Side of the quit and restart buttons, asked of the screen manager so that the expected
    // frames follow the screen the test runs on.
    static float button() {
        return ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(35.0f);
    }
    std::unique_ptr<CharacterTheme> character;
};

TEST_F(Buttons, QuitAndRestartSitInTheTopCornersAndTheHelpButtonOverTheBottomPadding) {
    const float W = view->visibleSize.width, H = view->visibleSize.height, T = view->levelTopPadding;
    const float btn = button();
    // A frame's origin is its top left corner, with y growing upwards: the button reaches from H -
    // T down to H - T - btn.
    EXPECT_EQ(view->quitLevelButton->getFrame(), eng::Rect(0, H - T, btn, btn));
    EXPECT_EQ(view->restartButton->getFrame(), eng::Rect(W - btn, H - T, btn, btn));
    EXPECT_EQ(view->quitLevelButton->iconType, IconSprite::IconViewTypeThinCross);
    EXPECT_FLOAT_EQ(view->quitLevelButton->iconScale, 0.5f);
    EXPECT_EQ(view->restartButton->iconType, IconSprite::IconViewTypeRefreshMedium);
    EXPECT_FLOAT_EQ(view->restartButton->iconScale, 0.6f);
    EXPECT_EQ(view->quitLevelButton->localZOrder(), 1000);
    EXPECT_EQ(view->helpButton->localZOrder(), 900);

    // The help button is anchored at the middle of its left side, hence the half side added to its
    // y. Its lower edge then lies at margin + bottom padding + 200.
    ScreenManager* screen = ScreenManager::sharedInstance();
    const float side = 0.8f * screen->convertFloatWithSmallScreenRatio(30, 40);
    const float margin = screen->convertFloat(6, 1);
    EXPECT_EQ(view->helpButton->getFrame().size, eng::Size(side, side));
    EXPECT_EQ(view->helpButton->anchorPoint(), eng::Vec2(0.0f, 0.5f));
    // No porting bridge answers the channel here: 200 points up, as on every channel but one.
    const eng::Vec2 expected(margin, margin + view->levelBottomPadding + 0.5f * side + 200.0f);
    EXPECT_NEAR(view->helpButton->position().x, expected.x, 1e-4);
    EXPECT_NEAR(view->helpButton->position().y, expected.y, 1e-4);
}

TEST_F(Buttons, TheResetBarSlidesBetweenBelowTheScreenAndAHundredPointsUpWithItsRoundButtonCentred) {
    ScreenManager* screen = ScreenManager::sharedInstance();
    const float W = view->visibleSize.width, B = view->levelBottomPadding;
    // The bar is this much taller than the bottom padding, and its button is centred in that upper
    // part alone. With barH 90 and B 20, s is 67.5 and the button's top is at 110 - 11.25 = 98.75,
    // its bottom at 31.25, 11.25 above the padding.
    const float barH = screen->convertFloat(90, 1);
    EXPECT_EQ(view->resetBar->contentSize(), eng::Size(W, B + barH));
    EXPECT_EQ(view->resetBarShownPosition, eng::Vec2(0, 100));
    EXPECT_EQ(view->resetBarHiddenPosition, eng::Vec2(0, -(B + barH)));
    const float s = 0.75f * barH;
    EXPECT_EQ(view->resetBarButton->getFrame(),
              eng::Rect(0.5f * (W - s), (B + barH) - 0.5f * (barH - s), s, s));
    EXPECT_FLOAT_EQ(view->resetBarButton->cornerRadius, 0.5f * s);
    EXPECT_FALSE(view->resetBar->isVisible());
}

TEST_F(Buttons, TheThemeColoursTheButtonsTheBarAndTheBarsButton) {
    EXPECT_EQ(view->restartButton->color, theme->iconColor);
    EXPECT_EQ(view->helpButton->color, theme->iconColor);
    // This grey and the red further down are the values given to the theme in beforeStart.
    EXPECT_EQ(view->quitLevelButton->getBackground()->fillColor, Color4F(0.2f, 0.2f, 0.2f, 1));
    EXPECT_TRUE(view->quitLevelButton->getBackground()->round);
    EXPECT_EQ(view->resetBar->color(), eng::Color3B(255, 255, 255));  // the menu text colour
    EXPECT_EQ(view->resetBarButton->normalColor, theme->buttonColor);
    EXPECT_EQ(view->resetBarButton->normalBackgroundColor, Color4F(0.8f, 0, 0, 1));
    EXPECT_EQ(view->resetBarButton->selectedBackgroundColor, ThemeManager::sharedInstance()->yellowColor);
}

TEST_F(Buttons, TheHelpButtonShowsForALevelWithATutorial) {
    EXPECT_TRUE(view->hideTutorial());
    view->updateButtonVisibility();
    EXPECT_FALSE(view->helpButton->isVisible());
    EXPECT_TRUE(view->restartButton->isVisible());
    EXPECT_TRUE(view->quitLevelButton->isVisible());
    LevelDescriptor level;
    level.tutorialKind = 2;
    view->levelDescriptor = &level;
    view->updateButtonVisibility();
    EXPECT_TRUE(view->helpButton->isVisible());
    // The descriptor is a local of this test, so the view must let go of its address before it
    // goes out of scope.
    view->levelDescriptor = nullptr;
}

TEST_F(Buttons, AHelpTapOpensTheLevelsTutorialOrLogsOnceThatThereIsNone) {
    LevelDescriptor level;
    level.tutorialKind = 3;
    view->levelDescriptor = &level;
    // No presenter is set for this first tap, so it can only log.
    view->helpButton->clickCallback(nullptr);
    EXPECT_EQ(logs().count("GameView: the tutorial popup is not available"), 1u);

    RecordingPresenter presenter;
    GameView::tutorialPresenter = &presenter;
    view->helpButton->clickCallback(nullptr);
    // Cleared before the checks, because the pointer is static and would otherwise outlive the
    // local presenter and reach into later tests.
    GameView::tutorialPresenter = nullptr;
    EXPECT_EQ(presenter.shown, 1);
    EXPECT_EQ(presenter.shownType, 3);
    EXPECT_EQ(presenter.shownTheme, theme.get());
    // Still one: the message is the first tap's, and the second tap, which reached the presenter,
    // added none.
    EXPECT_EQ(logs().count("not available"), 1u);
    view->levelDescriptor = nullptr;
}

TEST_F(Buttons, TheRestartBadgeShowsTheRestartsLeftAndNoneWhileTheyAreUnlimited) {
    load(floorOnly());
    EXPECT_FALSE(view->resetsLeftBadge);
    // Zero is a real count and shows as "x0"; only the negative value at the end of the test takes
    // the badge away.
    view->resetsLeft = 0;
    view->doreset();
    ASSERT_TRUE(view->resetsLeftBadge);
    ASSERT_TRUE(view->resetsLeftLabel);
    EXPECT_EQ(view->resetsLeftLabel->string(), "x0");
    // The badge is inset by 0.08 of the button's width on both sides (0.08 + 0.84 + 0.08 = 1) and
    // hangs below it. For a button 50 wide it starts 4 in, is 42 wide and 20 high, and its top is
    // 5 below the button's lower edge.
    const eng::Rect r = view->restartButton->getFrame();
    const float w = r.size.width;
    EXPECT_EQ(view->resetsLeftBadge->getFrame(),
              eng::Rect(r.origin.x + 0.08f * w, r.origin.y - r.size.height - 0.1f * w, 0.84f * w, 0.4f * w));
    view->resetsLeft = 3;
    // The label shows the count just as it was set: 3 gives "x3", so this call does not use up a
    // restart.
    view->doreset();
    EXPECT_EQ(view->resetsLeftLabel->string(), "x3");
    step();
    dumpFrame("buttons_badge");
    view->resetsLeft = -1;
    view->doreset();
    EXPECT_FALSE(view->resetsLeftBadge);
}

TEST_F(Buttons, PicturesOfTheButtonsAndTheBar) {
    view->par = 0;
    load(floorOnly());  // nothing to play: the bar comes at once
    // The pixel check at the end expects the bar at its shown position, so its slide has to be
    // over within these steps.
    step(12);
    dumpFrame("buttons_and_reset_bar");
    const float H = view->visibleSize.height, btn = button();
    // The sample below is taken at half the button's width and a tenth of its height down, inside
    // the circle but above the half-size cross. The expected 51 is 0.2 × 255.
    const float top = H - view->levelTopPadding;
    // The quit button's round background in the theme's background colour, under its white cross.
    EXPECT_TRUE(
        pixelNear(static_cast<int>(0.5f * btn), static_cast<int>(top - 0.1f * btn), {51, 51, 51, 255}, 6));
    // The bar in the menu text colour, its button in the saved blood colour.
    const float barMiddle = view->resetBarShownPosition.y + 0.5f * view->resetBar->contentSize().height;
    // Ten pixels from the left edge the sample meets the bar itself, clear of the round button
    // centred across the width.
    EXPECT_TRUE(pixelNear(10, static_cast<int>(barMiddle), kWhitePx, 6));
}

}  // namespace
