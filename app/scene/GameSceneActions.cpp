// The panel's next, restart and quit, and the play view's reset and quit.
#include "app/home/MainScreenScene.h"
#include "app/result/SuccessAlertView.h"
#include "app/scene/GameScene.h"
#include "core/input/InteractionsManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/seasons/MissionDescriptor.h"
#include "play/view/GameView.h"
#include "services/publisher/VaroManager.h"

// Turns button presses and play view reports into the next level, a restart or an exit. Mission
// play reloads the mission's current level through `loadCurrentLevel`, while normal play moves
// along the world's chain of levels with `loadLevel`. Both swap levels behind the mask with input
// blocked. Failed attempts also pass through here and lead to a reset ad or count towards the help
// popup through `resetCount`.
void GameScene::successAlertViewNext(SuccessAlertView*) {
    if (!gameView || !level) return;
    if (missionPlay()) {
        SoundManager::sharedInstance()->playNext();
        // `gameViewLevelComplete` has already advanced the mission's index, so an unfinished
        // mission needs no step here: the reload below picks up its new current level.
        if (level->mission->complete()) {
            // Past the mission's last level the world's next level is played as a mission too.
            if (LevelDescriptor* next = playableNextLevel(level)) loadLevel(next, false);
        }
        // If `loadLevel` has just succeeded, `level` is the new one, and this brings in its
        // mission's current level behind the mask.
        loadCurrentLevel(true);
        return;
    }
    LevelDescriptor* next = playableNextLevel(level);
    if (!next) return;
    // Begun only once a next level is certain. The matching end is in the inner callback, so input
    // stays blocked until the mask has lifted.
    InteractionsManager::sharedInstance()->beginIgnoringInteractionEvents();
    gameView->resetMenu();
    SoundManager::sharedInstance()->playNext();
    // The introduction fades in over the play view; its end offers the tutorial.
    const bool introduction = startsPage(next);
    if (introduction) startIntroduction(next, true);
    gameView->showMask([this, next, introduction] {
        // `withIntro` is false because this method starts the introduction or offers the tutorial
        // itself; true would do it twice. The load must precede the tutorial call, which reads the
        // new `level`.
        loadLevel(next, false);
        gameView->hideMask([this, introduction] {
            if (!introduction) showTutorialPopup(0.01f);
            InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
        });
    });
}

void GameScene::successAlertViewRestart(SuccessAlertView*) {
    if (!gameView) return;
    if (missionPlay()) {
        SoundManager::sharedInstance()->playRestart();
        // Restarting from the panel resets the whole mission, whereas `gameViewReset` may repeat
        // only the current level.
        level->mission->reset();
        gameView->resetFixedNumberOfShots();
        loadCurrentLevel(true);
        return;
    }
    gameView->resetAnimated(nullptr);
}

void GameScene::successAlertViewQuit(SuccessAlertView*) {
    quitInternal();
}

void GameScene::successAlertViewStopGameView(SuccessAlertView*) {
    if (!gameView) return;
    gameView->pauseDisplayStack();
    gameView->setVisible(false);
}

void GameScene::successAlertViewStartGameView(SuccessAlertView*) {
    if (!gameView) return;
    gameView->resumeDisplayStack();
    gameView->setVisible(true);
}

void GameScene::successAlertViewCheckXP(SuccessAlertView*) {
    // Runs when the experience bar has filled, so the unlock follows the progress the player has
    // just watched.
    MainScreenScene::unlockNextUnlockable(level, true);
}

void GameScene::countResetTowardsHelp() {
    // Counted before asking, so the number passed on includes this attempt. The count returns to 0
    // when the popup is due and also when a level is won.
    ++resetCount;
    if (!SettingsManager::sharedInstance()->shouldShowResetPopup(resetCount)) return;
    resetCount = 0;
    if (gameView) gameView->showHelpPopup();
}

void GameScene::showHelpPopup() {
    countResetTowardsHelp();
}

void GameScene::gameViewReset(GameView* view) {
    if (!missionPlay() || !view) return;
    SoundManager::sharedInstance()->playRestart();
    MissionDescriptor* mission = level->mission.get();
    // Having thrown at mission index 2 with one life left, the player repeats just that level and
    // the shot allowance is not reset. With no throw yet, at index 0 or with no lives left, the
    // whole mission starts over.
    if (!view->hasThrown || mission->currentLevelIndex() == 0 || view->livesLeft() == 0) {
        mission->reset();
        view->resetFixedNumberOfShots();
    }
    loadCurrentLevel(true);
}

void GameScene::gameViewDidReset(GameView* view) {
    if (!view) return;
    LevelDescriptor* played = view->levelDescriptor;
    VaroManager* publisher = VaroManager::sharedInstance();
    // Resetting a finished level is a replay, so it is neither reported as failed nor counted
    // towards help.
    if (view->levelDone) {
        if (played) publisher->trackEvent("RESET_LEVEL", played->eventDictionary());
        return;
    }
    trackDNAEvent("levelFailed");
    // The limit is inclusive: with a setting of 10, position 10 of the first world still skips the
    // ad and position 11 does not.
    const bool earlyClassic = played && played->world && played->world->position == 0 &&
                              played->position <= SettingsManager::sharedInstance()->lastLevelWithoutResetAd;
    if (earlyClassic) {
        countResetTowardsHelp();
        return;
    }
    // An attempt counts towards help only when `showResetAd` returns false, so one reset does not
    // bring both an ad and the help popup.
    if (!MainScreenScene::showResetAd(played)) countResetTowardsHelp();
    if (played) publisher->trackEvent("RESET_LEVEL", played->eventDictionary());
}

void GameScene::gameViewQuit(GameView* view) {
    // Leaving after a win is not an abandoned level.
    if (view && !view->levelDone) trackDNAEvent("levelAbandoned");
    quitInternal();
}
