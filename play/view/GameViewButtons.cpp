// The in-level buttons: the reset bar with its round button, the restart and quit buttons, the help
// button and the restart badge; their placement, colours, visibility and actions.
#include "play/view/GameView.h"

#include "core/metrics/ScreenManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "engine/core/ColorLayer.h"
#include "engine/text/Label.h"
#include "model/levels/LevelDescriptor.h"
#include "play/elements/ColourBytes.h"
#include "play/view/TutorialPresenter.h"
#include "services/porting/QuarixSdk.h"
#include "themes/character/CharacterTheme.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/IconSpriteMaskedButtonWithBackground.h"

#include <cstdio>

// Static, so all views share one presenter. It stays null until something sets it, and
// ButtonActionTutorial has to cope with that.
TutorialPresenter* GameView::tutorialPresenter = nullptr;

namespace {

constexpr int kButtonZ = 1000;
// Lower than kButtonZ, so the help button lies beneath the bar and the other buttons wherever they
// overlap on the interface layer.
constexpr int kHelpZ = 900;

// A round icon button on `parent`: the icon at that share of the button's side.
IconSpriteButtonWithHighlightedAlpha* roundButton(eng::Node* parent, IconSprite::IconViewType type,
                                                  float scale, int zOrder, std::function<void()> action) {
    // Gives null when the button cannot be made. The members filled from here may therefore be
    // null, and the methods below test them before use.
    IconSpriteButtonWithHighlightedAlpha* button = IconSpriteButtonWithHighlightedAlpha::create();
    if (!button) return nullptr;
    button->setType(type, scale);
    button->getBackground()->round = true;
    // The click passes its sender, which the actions have no use for; the wrapper drops it so that
    // callers can give a plain function without arguments.
    button->clickCallback = [action = std::move(action)](eng::Ref*) { action(); };
    parent->addChild(button, zOrder);
    return button;
}

eng::Color4F colourOf(const Utils::ColorManagerColor& c) {
    return eng::Color4F(c.red, c.green, c.blue, c.alpha);
}

}  // namespace

// Must run before layoutButtons and themeButtons, which use resetBar without a test, and needs
// interfaceLayer in place. The click actions hold the view by plain pointer, so the view has to
// outlive its buttons.
void GameView::createButtons() {
    // Sized by the layout: nothing to show before it.
    resetBar = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 255), 0.0f, 0.0f);
    resetBar->setVisible(false);
    interfaceLayer->addChild(resetBar, kButtonZ);
    resetBarButton = IconSpriteMaskedButtonWithBackground::create();
    if (resetBarButton) {
        resetBarButton->setType(IconSprite::IconViewTypeRefreshMedium, 0.6f);
        resetBarButton->clickCallback = [this](eng::Ref*) { openad1(); };
        // As a child of the bar, the round button moves, shows and hides with it, and its frame is
        // in the bar's coordinates.
        resetBar->addChild(resetBarButton);
    }
    restartButton = roundButton(interfaceLayer, IconSprite::IconViewTypeRefreshMedium, 0.6f, kButtonZ,
                                [this] { openad2(); });
    quitLevelButton = roundButton(interfaceLayer, IconSprite::IconViewTypeThinCross, 0.5f, kButtonZ,
                                  [this] { ButtonActionQuit(); });
    helpButton = roundButton(interfaceLayer, IconSprite::IconViewTypeHelp, 0.6f, kHelpZ,
                             [this] { ButtonActionTutorial(); });
}

// Places what createButtons made from the visible size and the level's paddings. It works out
// where the reset bar rests when shown and when hidden, but neither moves nor shows it.
void GameView::layoutButtons() {
    ScreenManager* screen = ScreenManager::sharedInstance();
    const float w = visibleSize.width, h = visibleSize.height;
    const float bottom = levelBottomPadding, top = levelTopPadding;
    const float button = screen->convertFloatWithSmallScreenFactor(35.0f);
    // The corners of the top edge.
    if (quitLevelButton) quitLevelButton->setFrame(eng::Rect(0.0f, h - top, button, button));
    if (restartButton) restartButton->setFrame(eng::Rect(w - button, h - top, button, button));

    const float skipHeight = screen->convertFloatWithSmallScreenRatio(30.0f, 40.0f);
    const float margin = screen->convertFloat(6.0f, 1.0f);
    if (helpButton) {
        const float side = 0.8f * skipHeight;
        helpButton->setFrame(eng::Rect(0.0f, 0.0f, side, side));
        // Anchored at the middle of its left edge, so the position's x is the left margin and its
        // y is the button's centre. That is why half a side is added to the height below.
        helpButton->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        // One distribution channel gets the button 50 units higher than the others.
        const float raise = QuarixSdk::sharedInstance()->getChannel() == "xiaomi" ? 250.0f : 200.0f;
        helpButton->setPosition(eng::Vec2(margin, margin + bottom + 0.5f * side + raise));
    }

    const float barHeight = screen->convertFloat(90.0f, 1.0f);
    // The bottom padding is part of the bar, so its colour reaches the screen's lower edge. With a
    // padding of 20 and a barHeight of 90 the bar is 110 high, and its hidden position is 110
    // below zero.
    resetBar->setContentSize(eng::Size(w, bottom + barHeight));
    resetBarShownPosition = eng::Vec2(0.0f, 100.0f);
    resetBarHiddenPosition = eng::Vec2(0.0f, -(bottom + barHeight));
    if (resetBarButton) {
        const float s = 0.75f * barHeight;
        // Half the side as radius turns the square into a circle.
        resetBarButton->cornerRadius = 0.5f * s;
        // Centred in the part above the bottom padding. For the same 90 and 20, s is 67.5 and the
        // upper edge lies at 110 - 11.25 = 98.75, which leaves 11.25 above the button and 11.25
        // between it and the padding.
        resetBarButton->setFrame(
            eng::Rect(0.5f * (w - s), (bottom + barHeight) - 0.5f * (barHeight - s), s, s));
    }
}

// Needs a theme and the objects from createButtons. It can run again whenever the theme changes,
// since it only overwrites colours.
void GameView::themeButtons() {
    resetBar->setColor(eng::Color3B(colourByte(theme->menuTextColor.r), colourByte(theme->menuTextColor.g),
                                    colourByte(theme->menuTextColor.b)));
    const eng::Color4F background = colourOf(theme->backgroundColor);
    for (IconSpriteButtonWithHighlightedAlpha* button : {restartButton, quitLevelButton, helpButton}) {
        if (!button) continue;
        button->setColor(theme->iconColor);
        BackgroundColorView* round = button->getBackground();
        // The fill is set before update(), so that the background is refreshed with the new
        // colour.
        round->fillColor = background;
        round->update();
    }
    if (resetBarButton) {
        ThemeManager* themes = ThemeManager::sharedInstance();
        resetBarButton->setColors(theme->buttonColor);
        // A theme without a character has no blood colour: the star colour serves for both.
        const eng::Color4F blood =
            theme->character ? colourOf(theme->character->savedBloodColor) : themes->yellowColor;
        resetBarButton->setBackgroundColors(blood, themes->yellowColor);
    }
}

// A level without a descriptor counts as one without a tutorial, the same as kind 0.
bool GameView::hideTutorial() {
    return !levelDescriptor || levelDescriptor->tutorialKind == 0;
}

void GameView::updateButtonVisibility() {
    if (restartButton) restartButton->setVisible(true);
    if (quitLevelButton) quitLevelButton->setVisible(true);
    updateTutorialButtonVisibility();
}

void GameView::updateTutorialButtonVisibility() {
    if (helpButton) helpButton->setVisible(!hideTutorial());
}

// The kind falls back to 0 without a descriptor; updateTutorialButtonVisibility hides the button
// in that case, so a click normally brings a nonzero kind.
void GameView::ButtonActionTutorial() {
    if (!tutorialPresenter) {
        eng::log("GameView: the tutorial popup is not available");
        return;
    }
    tutorialPresenter->showTutorial(theme, levelDescriptor ? levelDescriptor->tutorialKind : 0);
}

// Action of the reset bar's button. The reset follows as soon as openAd returns and does not
// depend on any result of it. openad2 does the same for the restart button under another placement
// name.
void GameView::openad1() {
    QuarixSdk::sharedInstance()->openAd("level_fail");
    resetAction();
}

void GameView::openad2() {
    QuarixSdk::sharedInstance()->openAd("restart_game");
    resetAction();
}

// Brings the badge into line with resetsLeft: a negative count takes it away, any other count
// builds it if needed and rewrites its text. Call it after each change of the count.
void GameView::updateResetsLeftBadge() {
    if (resetsLeft < 0) {
        if (resetsLeftBadge) resetsLeftBadge->removeFromParent();
        resetsLeftBadge.reset();
        // The label is a plain pointer to a child of the badge, so it must be cleared along with
        // the badge or the text update below would reach a label that is gone.
        resetsLeftLabel = nullptr;
        return;
    }
    if (!resetsLeftBadge && restartButton) {
        // The badge is placed from the button's frame at this moment, so layoutButtons has to have
        // run. Later calls reuse the badge and only change its text.
        const eng::Rect f = restartButton->getFrame();
        const float x = f.origin.x, y = f.origin.y, w = f.size.width, h = f.size.height;
        resetsLeftBadge = BackgroundColorView::create();
        if (resetsLeftBadge) {
            resetsLeftBadge->fillColor = eng::Color4F(0, 0, 0, 1);
            resetsLeftBadge->cornerRadius = 0.2f * w;
            // Just below the button, a little narrower.
            resetsLeftBadge->setFrame(eng::Rect(x + 0.08f * w, y - h - 0.1f * w, 0.84f * w, 0.4f * w));
            interfaceLayer->addChild(resetsLeftBadge.get(), kButtonZ);
            // The text here is a placeholder, replaced further down in this same call.
            resetsLeftLabel =
                ApplicationUtils::createLabel("00000", "fonts/hanzi2.TTF", 0.7f * 0.4f * w, eng::Size(0, 0),
                                              eng::TextHAlignment::Center, eng::TextVAlignment::Center);
            if (resetsLeftLabel) {
                resetsLeftLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
                // The middle of the badge, which is 0.84w by 0.4w: for a button 50 wide, the badge
                // is 42 by 20 and the label sits at (21, 10).
                resetsLeftLabel->setPosition(eng::Vec2(0.42f * w, 0.2f * w));
                resetsLeftBadge->addChild(resetsLeftLabel);
            }
        }
    }
    if (resetsLeftLabel) {
        char text[16];
        // An x, a sign, ten digits and the closing zero make 13 characters, so any 32-bit int fits
        // in 16.
        std::snprintf(text, sizeof text, "x%i", static_cast<int>(resetsLeft));
        resetsLeftLabel->setString(text);
    }
}
