// The skip button's store and the level it completes.
#include "play/view/GameView.h"

#include "play/powerup/PowerUpView.h"
#include "play/skip/SkipView.h"

void GameView::skipViewDidSkip(SkipView*) {
    skipped = true;
}

void GameView::skipViewDidShowStore(SkipView*) {
    skipStoreOpen = true;
}

void GameView::skipViewDidHideStore(SkipView* view) {
    skipStoreOpen = false;
    if (!skipped) return;
    skipped = false;
    skipCompleted = true;
    if (resetting || levelDone || !levelComplete()) {
        // Nothing was completed: the skip costs nothing.
        if (view) view->giveBackSkip();
        return;
    }
    if (view) view->keepSkip();
    tellDelegate(GameViewDelegate::Call::LevelComplete);
    levelDone = true;
    restartCount = 0;
    if (powerUpView) powerUpView->stopAnimation();
}
