// The power-up button: its place, theme and type; the store stopping the level; arming the golden
// katana or the golden throwing star; the help prompt.
#include "play/view/GameView.h"

#include "core/geometry/GeometryHelpers.h"
#include "core/metrics/ScreenManager.h"
#include "model/levels/LevelDescriptor.h"
#include "play/powerup/PowerUpView.h"
#include "play/skip/SkipView.h"
#include "themes/character/CharacterTheme.h"
#include "themes/manager/ThemeManager.h"

namespace {

// Builds the skip and power-up buttons, places them, hands them theme and level, and serves the
// power-up view as its delegate. powerUpViewCanBeUsed() tells whether a power-up may be armed and
// powerUpViewUse() arms it: a sword level stores it in activePowerUp until a stroke spends it,
// while a gun level swaps the hero's weapon at once. Placement depends on whether the skip view is
// visible, so layoutLevelViews() has to run again after that changes.
constexpr int kPowerUpZ = 900;
constexpr int kSkipZ = 1001;
const eng::Color4F kWhite(1.0f, 1.0f, 1.0f, 1.0f);

}  // namespace

void GameView::createLevelViews() {
    // Both stay hidden until the scene's flags are applied (updateButtonVisibility), so that a view
    // laid out before that reserves no room for them.
    skipView = SkipView::create();
    if (skipView) {
        skipView->delegate = this;
        skipView->setVisible(false);
        interfaceLayer->addChild(skipView, kSkipZ);
    }
    powerUpView = PowerUpView::create();
    if (powerUpView) {
        powerUpView->delegate = this;
        powerUpView->setVisible(false);
        interfaceLayer->addChild(powerUpView, kPowerUpZ);
    }
}

float GameView::levelViewsBottomReserve() const {
    ScreenManager* screen = ScreenManager::sharedInstance();
    // The skip button's reserve wins over the power-up button's.
    if (skipView && skipView->isVisible()) return 0.8f * screen->convertFloatWithSmallScreenRatio(30.0f, 40.0f);
    if (powerUpView && powerUpView->isVisible())
        return 0.8f * screen->convertFloatWithSmallScreenRatio(35.0f, 50.0f);
    return 0.0f;
}

void GameView::layoutLevelViews() {
    ScreenManager* screen = ScreenManager::sharedInstance();
    const float w = visibleSize.width;
    const float bottom = levelBottomPadding;
    const float skipHeight0 = screen->convertFloatWithSmallScreenRatio(30.0f, 40.0f);
    const float pw = screen->convertFloatWithSmallScreenRatio(35.0f, 50.0f);
    const float margin = screen->convertFloat(6.0f, 1.0f);
    float skipHeight = skipHeight0;
    eng::Rect skipFrame;
    if (skipView) {
        skipHeight = skipHeight0 + 2.0f * skipView->margin;
        // The y is the frame's top edge, as the centring below takes it: with bottom 10 and
        // skipHeight 40 it is 50, and the centre lies at 30.
        skipFrame = eng::Rect(0.0f, bottom + skipHeight, w, skipHeight);
        skipView->setFrame(skipFrame);
    }
    if (!powerUpView) return;
    powerUpView->setFrame(eng::Rect(0.0f, 0.0f, pw, pw));
    powerUpView->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
    // The skip view has its new frame by now, so buttonMinX() is not read from the previous
    // layout.
    if (skipView && skipView->isVisible()) {
        // Just left of the skip button, centred on the skip view.
        powerUpView->setPosition(
            eng::Vec2(skipView->buttonMinX() - margin, skipFrame.origin.y - 0.5f * skipHeight));
    } else {
        // Anchored at its right middle, the button stays one margin clear of the right edge and of
        // the bottom padding: with bottom 10, margin 6 and pw 50 its centre is at 41 and its lower
        // edge at 16.
        powerUpView->setPosition(eng::Vec2(w - margin, margin + bottom + 0.5f * pw));
    }
}

void GameView::themeLevelViews() {
    if (powerUpView) powerUpView->theme = theme;
    if (skipView) skipView->theme = theme;
}

void GameView::setLevelViewsLevel() {
    if (skipView) {
        // Skipping needs a negative stars value and a next level; with no descriptor it is
        // disabled too.
        const bool playable = levelDescriptor && levelDescriptor->stars < 0 && levelDescriptor->nextLevel;
        skipView->setDisabled(!playable);
        skipView->level = levelDescriptor;
    }
    if (powerUpView) powerUpView->level = levelDescriptor;
}

bool GameView::powerUpViewCanBeUsed(PowerUpView*) {
    // A gun level leaves activePowerUp alone when it arms a star, so the saved weapon is what
    // blocks a second one there. Sword levels rely on the last test.
    if (hero && hero->savedWeapon) return false;
    if (touchState != 0) return false;
    if (lives.empty()) return false;
    if (levelDone) return false;
    return activePowerUp == 0;
}

void GameView::powerUpViewDidShowPopup(PowerUpView*) {
    pauseDisplayStack();
}

void GameView::powerUpViewDidHidePopup(PowerUpView*) {
    resumeDisplayStack();
}

void GameView::powerUpViewUse(PowerUpView*, PowerUpType type) {
    if (gunMode) {
        // A gun level takes just the golden star; another type, or a missing hero, returns with no
        // state changed.
        if (type != PowerUpTypeGoldenShuriken || !hero) return;
        showFocusMask();
        ForwardRefPtr<Weapon> star = Weapon::create();
        if (!star) return;
        star->powerUpType = PowerUpTypeGoldenShuriken;
        star->texture->parent = hero->bodyTexture->parent;
        CharacterTheme* skin = ThemeManager::sharedInstance()->killerTheme;
        if (skin) {
            // The skin's sizes for the hero's height, as its own star was drawn (the golden picture
            // of the hero resizes the skin).
            if (hero->bodyWidth > 0.0f) skin->updateSizes(hero->bodyWidth / 0.45f);
            skin->loadSprites();
            // The picture fills the whole texture, margin included, and its size is read at
            // painting time from the texture's image. The painter holds skin and texture by plain
            // pointer, so both must live until it has run.
            star->texture->createPolygonAndTextureWithSize(
                Utils::sizePlusExtra(skin->throwingStarSize, skin->throwingStarMargin), eng::Vec2(0.0f, 0.0f),
                false, [skin, texture = star->texture.get()](ForwardRefPtr<Utils::UCGContext> context) {
                    const eng::Rect rect(0.0f, 0.0f, static_cast<float>(texture->textureImage->width),
                                         static_cast<float>(texture->textureImage->height));
                    skin->drawPDF("golden_shuriken.png", context, rect, kWhite);
                });
        }
        prepareWeapon(star.get(), skin, hero.get());
        hero->updateWeaponAndSave(star.get());
        return;
    }
    // In a level with a stroke limit, applySlice() clears this at the first stroke that counts;
    // until then powerUpViewCanBeUsed() refuses another power-up.
    activePowerUp = type;
    if (type == PowerUpTypeGoldenKatana) {
        if (hero) hero->updateSword(1);
        showFocusMask();
    }
}

void GameView::showHelpPopup() {
    if (powerUpView && powerUpView->isVisible()) powerUpView->buttonAction();
}
