// The restart and quit actions and the overlays that hide a change of level: the full-screen mask
// and the reset bar's slide out.
#include "play/view/GameView.h"

#include "core/input/InteractionsManager.h"
#include "core/sound/SoundManager.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/core/ColorLayer.h"
#include "play/elements/ColourBytes.h"
#include "services/porting/QuarixSdk.h"
#include "themes/level/Theme.h"

namespace {

constexpr float kFadeSeconds = 0.15f;
constexpr float kOpaqueSeconds = 0.06f;
constexpr float kBarSlideSeconds = 0.15f;
constexpr float kFocusFadeSeconds = 0.2f;

}  // namespace

void GameView::resetAction() {
    // No restart left: the request is dropped without a sign.
    if (resetsLeft == 0) return;
    if (resetsLeft > 0) --resetsLeft;
    if (levelComplete() || restartReportsToDelegate) {
        tellDelegate(GameViewDelegate::Call::Reset);
        return;
    }
    ++restartCount;
    resetAnimated(nullptr);
}

void GameView::ButtonActionReset() {
    resetAction();
}

void GameView::resetAnimated(Theme* newTheme) {
    InteractionsManager::sharedInstance()->beginIgnoringInteractionEvents();
    ++restartBlocksHeld_;
    resetting = true;
    hideResetBar();
    soundManager->playRestart();
    showMask([this, newTheme] {
        if (newTheme) setCurrentTheme(newTheme);
        resetAnimatedAction();
        hideMask([this] {
            resetting = false;
            // A view that left the stage mid-restart has released its block already.
            if (restartBlocksHeld_ > 0) {
                --restartBlocksHeld_;
                InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
            }
        });
    });
}

void GameView::resetAnimatedAction() {
    tellDelegate(GameViewDelegate::Call::DidReset);
    resetValues();
    createPhysicsWorld();
}

void GameView::showMask(std::function<void()> step) {
    // The colour of the theme shown now: a change of theme takes effect behind the mask.
    if (theme) {
        const Utils::ColorManagerColor& bg = theme->backgroundColor;
        maskLayer->setColor(eng::Color3B(colourByte(bg.red), colourByte(bg.green), colourByte(bg.blue)));
    }
    maskLayer->setOpacity(0);
    maskLayer->setVisible(true);
    maskLayer->runAction(
        eng::Sequence::create({eng::FadeTo::create(kFadeSeconds, 255),
                               eng::CallFunc::create([step = std::move(step)] { step(); })}));
}

void GameView::hideMask(std::function<void()> step) {
    maskLayer->runAction(
        eng::Sequence::create({eng::DelayTime::create(kOpaqueSeconds), eng::FadeTo::create(kFadeSeconds, 0),
                               eng::CallFunc::create([this, step = std::move(step)] {
                                   maskLayer->setVisible(false);
                                   step();
                               })}));
}

void GameView::resetMenu() {
    hideResetBar();
}

void GameView::hideResetBar() {
    if (!resetBarShown) return;
    soundManager->playPopupClose();
    // A slide in still running is cut short: the bar leaves from its shown position.
    resetBar->stopAllActions();
    resetBar->setPosition(resetBarShownPosition);
    resetBar->setVisible(true);
    resetBar->runAction(eng::Sequence::create(
        {eng::MoveTo::create(kBarSlideSeconds, resetBarHiddenPosition), eng::CallFunc::create([this] {
             resetBar->setVisible(false);
             resetBarShown = false;
         })}));
}

void GameView::ButtonActionQuit() {
    if (!delegate) return;
    QuarixSdk::sharedInstance()->openAd("extra_win");
    tellDelegate(GameViewDelegate::Call::Quit);
}

void GameView::showFocusMask() {
    if (!focusMask) return;
    focusMask->setVisible(true);
    focusMask->setOpacity(0);
    focusMask->runAction(eng::FadeTo::create(kFocusFadeSeconds, 255));
}

Switch* GameView::elementIsSwitchable(CutElement* element) const {
    return controllingSwitch(element);
}

void GameView::onExit() {
    // The pending steps stay, and run if the view comes back, but no longer hold input.
    releaseRestartBlocks();
    OpenGLES2ViewToExtend::onExit();
}

void GameView::releaseRestartBlocks() {
    for (; restartBlocksHeld_ > 0; --restartBlocksHeld_) {
        InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
    }
}
