// The end of a level: the win, the loss with its reset bar, and the star rating.
#include "play/view/GameView.h"

#include "core/sound/SoundManager.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/core/ColorLayer.h"
#include "services/porting/GameLogic.h"
#include "services/porting/QuarixSdk.h"
#include "ui/buttons/IconSpriteMaskedButtonWithBackground.h"

#include <string>

namespace {

// Settles how a level ends. Enemy deaths set allVictimsKilled, levelComplete() adds the waiting
// conditions of a hostage level, and checkIfLevelIsComplete() tells the delegate and sets
// levelDone, which silences later checks. A level that is stuck, by its hostage count or for want
// of strokes, brings in the reset bar instead. Both levelComplete() and shouldShowResetBar() count
// down as they are asked, so an extra call shortens a wait.
constexpr int32_t kEndCountdown = 240;
constexpr int32_t kIdleCountdown = 240;
constexpr float kBarSlideSeconds = 0.15f;

}  // namespace

void GameView::updateAllVictimsAreKilled() {
    // A latch: once true it is not worked out again here, so endCountdown is not restarted by
    // later deaths. With no victims at all it becomes true at the first call.
    if (allVictimsKilled) return;
    // Hostages, the hero's own body among them, never count as enemies.
    allVictimsKilled = true;
    for (Victim* victim : victims) {
        if (!victim->killed && !(hostageLevel && victim->hostage)) allVictimsKilled = false;
    }
    if (hostageLevel && allVictimsKilled) endCountdown = kEndCountdown;
}

int GameView::aliveHostageCount() const {
    int alive = 0;
    for (const Victim* victim : victims) alive += victim->hostage && !victim->killed;
    return alive;
}

bool GameView::levelComplete() {
    if (skipCompleted) return true;
    if (!hostageLevel) return allVictimsKilled;
    if (allVictimsKilled) {
        // The first checks after the last enemy's death always fail.
        const int32_t before = endWaitChecks;
        // Asking uses up one check, whoever asks: from endWaitChecks 3, two calls see 3 and 2 and
        // fail, and the third sees 1 and goes on to the other conditions.
        endWaitChecks = before - 1;
        if (before > 1) return false;
    }
    // Moving elements hold back the win only while endCountdown runs; at 0, one that does not come
    // to rest no longer blocks it.
    if (!allElementsFixed && endCountdown >= 1) {
        for (Shapes::Shape* shape : cuttableShapes) {
            auto* element = dynamic_cast<CuttableCompatible*>(shape);
            if (element && element->isWatchedForRest && !element->isStopped) return false;
        }
    }
    if (!projectiles.empty()) return false;
    return allVictimsKilled && aliveHostageCount() >= requiredHostages;
}

void GameView::checkIfLevelIsComplete() {
    if (resetting || levelDone) return;
    if (!levelComplete()) return;
    tellDelegate(GameViewDelegate::Call::LevelComplete);
    levelDone = true;
    restartCount = 0;
}

bool GameView::shouldShowResetBar() {
    if (hostageLevel && aliveHostageCount() != requiredHostages) return true;
    if (!projectiles.empty() || !lives.empty()) {
        idleCountdown = kIdleCountdown;
        return false;
    }
    const int32_t c = idleCountdown;
    // Rearmed to 240 while a stroke or projectile remains. After that the 240th call sees 1 and
    // asks for the bar even if something still moves; earlier calls ask for it as soon as the
    // watched elements rest.
    idleCountdown = c - 1;
    if (c < 2) return true;
    if (allElementsFixed) return true;
    for (Shapes::Shape* shape : cuttableShapes) {
        auto* element = dynamic_cast<CuttableCompatible*>(shape);
        if (element && element->isWatchedForRest && !element->isStopped) return false;
    }
    return true;
}

void GameView::showResetBarIfNecessary() {
    if (levelDone || resetBarShown || resetting) return;
    if (shouldShowResetBar()) showResetBar();
}

void GameView::showResetBar() {
    // The flag stays set until the slide out of hideResetBar() has finished, so a bar on its way
    // out is not brought back.
    if (resetBarShown) return;
    resetBarShown = true;
    tellDelegate(GameViewDelegate::Call::NeedsReset);
    if (resetBarButton) {
        // No restart left: the bar's button quits. With restarts left it restarts, also after a
        // level of the same view that had none left.
        const bool quits = resetsLeft == 0;
        // The button changes only when its icon and its new role differ. A negative resetsLeft
        // counts as restarts left, since resetAction() refuses only 0.
        const bool quitting = resetBarButton->iconType == IconSprite::IconViewTypeThinCross;
        if (quits != quitting) {
            resetBarButton->setType(
                quits ? IconSprite::IconViewTypeThinCross : IconSprite::IconViewTypeRefreshMedium,
                quits ? 0.5f : 0.6f);
            if (quits) {
                resetBarButton->clickCallback = [this](eng::Ref*) { ButtonActionQuit(); };
            } else {
                resetBarButton->clickCallback = [this](eng::Ref*) { openad1(); };
            }
            resetBarButton->updateSprite();
        }
    }
    soundManager->playShouldReset();
    resetBar->stopAllActions();
    resetBar->setVisible(true);
    resetBar->setPosition(resetBarHiddenPosition);
    resetBar->runAction(
        eng::Sequence::create({eng::MoveTo::create(kBarSlideSeconds, resetBarShownPosition)}));
    QuarixSdk::sharedInstance()->failLevel(std::to_string(GameLogic::instance()->levelNumber), "0");
}

bool GameView::gameIsOver() {
    return false;
}

void GameView::checkIfGameIsOver() {
    if (secondChancePending || resetting || levelDone) return;
    if (!gameIsOver()) return;
    levelDone = true;
    tellDelegate(GameViewDelegate::Call::GameOver);
}

void GameView::reportGameOver() {
    levelDone = true;
    tellDelegate(GameViewDelegate::Call::GameOver);
}

int GameView::starCount() const {
    // An excess of up to half the allowance, rounded down, gives two stars and a larger one gives
    // one. With par 2 and allowance 4, 4 strokes rate 2, 5 rate 1 and 6 rate 0.
    const int32_t excess = strokesUsed - par;
    if (excess <= 0) return 3;
    // Used up, or beyond the allowance (strokes carried in mission mode): none, so that the
    // rating never rises with more strokes.
    if (excess >= allowance) return 0;
    if (allowance == 4 || allowance == 5) return excess <= 2 ? 2 : 1;
    if (allowance == 3) return excess == 1 ? 2 : 1;
    return excess <= allowance / 2 ? 2 : 1;
}
