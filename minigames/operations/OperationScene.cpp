/*
 * Plays the levels of a type 0 operation one after another. The operation must be set before
 * createGame, which puts the game view behind the mask and loads the level at the operation's
 * progression. The game view reports completion, reset and quit to this scene, which updates and
 * saves the operation and shows the result panel; the panel's choice then loads the next level or
 * leaves. Progress lives in the operation, not in the scene, so each load simply reads the
 * progression again.
 */
#include "minigames/operations/OperationScene.h"

#include "app/home/MainScreenScene.h"
#include "app/result/SuccessAlertView.h"
#include "app/scene/PopSceneWith.h"
#include "core/input/InteractionsManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/action/InstantActions.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/TransitionScene.h"
#include "minigames/operations/OperationView.h"
#include "model/events/OperationDescriptor.h"
#include "model/levels/LevelDescriptor.h"
#include "play/view/GameView.h"
#include "services/consent/GDPRManager.h"
#include "services/publisher/VaroManager.h"
#include "ui/consent/GDPRManagerBanner.h"
#include "ui/views/MaskedView.h"

#include <algorithm>
#include <cstdio>

OperationScene* OperationScene::create() {
    return eng::createAutoreleased<OperationScene>();
}

OperationScene::~OperationScene() {
    // Either view may outlive the scene, so it must not keep a pointer to it. The comparison
    // leaves a delegate alone that has been set to someone else since.
    if (gameView && gameView->delegate == this) gameView->delegate = nullptr;
    if (successAlertView && successAlertView->delegate == this) successAlertView->delegate = nullptr;
}

bool OperationScene::init() {
    if (!eng::Scene::init()) return false;
    GDPRManagerBanner::addNotGrantedBannerToScene(*GDPRManager::sharedInstance(), this);
    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    // The frame's origin is its top left corner, so y starts at the screen's height.
    const eng::Rect frame(0, screen.height, screen.width, screen.height);
    mask = MaskedView::create();
    if (mask) {
        mask->rect(frame);
        addChild(mask);
    }
    successAlertView = SuccessAlertView::create();
    if (successAlertView) {
        successAlertView->delegate = this;
        successAlertView->setFrame(frame);
        // The high order keeps the result panel above the mask and the game inside it.
        addChild(successAlertView, 10);
    }
    return true;
}

void OperationScene::onExit() {
    // Popped while the next level loads behind the mask: the mask's end never comes.
    nextLevelBlock_.set(false);
    eng::Scene::onExit();
}

void OperationScene::createGame() {
    // Only one game view is made per scene, and a second call does nothing.
    if (!operation || operation->type() != 0 || gameView) return;
    gameView = GameView::create();
    if (!gameView) return;
    gameView->delegate = this;
    gameView->showPowerUpButton = true;
    gameView->updateButtonVisibility();
    gameView->hideSkipButton = true;
    gameView->updateButtonVisibility();
    if (operation->hasLimitedRestarts()) gameView->resetsLeft = operation->restartsLeft();
    if (mask) {
        mask->getMaskedNode()->addChild(gameView);
    } else {
        addChild(gameView);
    }
    gameView->setCurrentTheme(operation->getTheme());
    // progression counts the levels done and so is also the index of the next one: after 3 levels,
    // index 3 is loaded.
    loadLevel(operation->levelAtIndex(operation->progression));
}

void OperationScene::loadLevel(LevelDescriptor* level) {
    if (!gameView) return;
    trackDNAEvent("levelStarted", false);
    if (!level) {
        eng::log("OperationScene: operation %d has no level at %d", operation ? operation->referenceId : 0,
                 operation ? operation->progression : 0);
        return;
    }
    // The descriptor, par and layout are in place before the document is loaded into the view.
    gameView->levelDescriptor = level;
    gameView->par = level->par;
    gameView->fixedNumberOfShots = false;
    gameView->layout();
    // A document that is not an object is only logged; the view then keeps its layout without
    // loading anything.
    if (level->levelDocument.IsObject()) {
        gameView->loadLevel(level->levelDocument);
    } else {
        eng::log("OperationScene: a level of operation %d has no level document", operation->referenceId);
    }
}

LevelDescriptor* OperationScene::newLevel() {
    return operation ? operation->levelAtIndex(operation->progression) : nullptr;
}

void OperationScene::quitInternal() {
    if (!operation) return;
    // Leaving a run in progress costs a restart. It is saved at once, before the owner is told and
    // the scene goes away.
    if (operation->inProgress) {
        operation->restarts += 1;
        operation->persist();
    }
    if (operationView) operationView->willCloseGameScene();
    // A type 1 operation has its restart counted and its owner told, but no transition is started
    // here.
    if (operation->type() == 1) return;
    if (gameView) gameView->pauseDisplayStack();
    SoundManager::sharedInstance()->playClose();
    if (auto* transition = pop_scene_with<eng::SlideInFromTop>::create(kPopSeconds)) {
        eng::Director::instance()->pushScene(transition);
    }
    // Touches are ignored for as long as the transition lasts, so a second tap cannot count
    // another restart.
    InteractionsManager::sharedInstance()->ignoreInteractions(kPopSeconds);
}

void OperationScene::showSuccessLayer(float delay, bool threeStars) {
    if (successAlertView) successAlertView->show(delay);
    // The sound waits for the same delay as the panel, so both begin together. The flag is
    // captured by value because the lambda runs after this method has returned.
    runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create([threeStars] {
                                         if (threeStars) {
                                             SoundManager::sharedInstance()->playVictoryStar();
                                         } else {
                                             SoundManager::sharedInstance()->playVictory();
                                         }
                                     })}));
}

void OperationScene::trackDNAEvent(const std::string& name, bool withDuration) {
    VaroManager* bridge = VaroManager::sharedInstance();
    if (!bridge || !operation) return;
    eng::ValueMap parameters = operation->dnaEventDictionaryWithProgression();
    parameters["game_mode"] = eng::Value("operations");
    // Frames are turned into seconds at 60 per second: 1800 frames give 30.
    if (withDuration && gameView) parameters["completion_duration"] = eng::Value(gameView->frameCount / 60.0f);
    bridge->trackEvent(name, parameters, 4);
}

void OperationScene::gameViewLevelComplete(GameView* view) {
    // Every path must reach the matching end call at the bottom, so no early return may be added
    // between them.
    InteractionsManager::sharedInstance()->beginIgnoringInteractionEvents();
    if (successAlertView) {
        successAlertView->largeTitle = false;
        successAlertView->smallTitle = false;
    }
    if (operation && operation->type() == 0 && view) {
        // Sent before progression moves on, so the event describes the level just played and not
        // the next one.
        trackDNAEvent("levelCompleted", true);
        const int s = view->starCount();
        operation->stars += s;
        // The bests follow the run's new totals: 7 stars plus 3 give 10, which lifts a best of 9
        // to 10 and leaves a best of 12.
        operation->bestStars = std::max(operation->bestStars, operation->stars);
        operation->progression += 1;
        operation->bestProgression = std::max(operation->bestProgression, operation->progression);
        // Saved before the panel appears, so a player who leaves the app at the panel keeps the
        // level.
        operation->persist();
        if (successAlertView) {
            successAlertView->setTheme(view->theme);
            successAlertView->setStars(s);
            successAlertView->largeTitle = true;
            char title[48];
            std::snprintf(title, sizeof title, "%i/%i", operation->progression, operation->endCount());
            successAlertView->setTitle(title);
            // After the last level there is nothing to go on to, so only quitting is offered;
            // otherwise the next level comes first.
            if (operation->progressionIsComplete()) {
                successAlertView->actions = {SuccessAlertViewActionTypeQuit, SuccessAlertViewActionTypeNone,
                                             SuccessAlertViewActionTypeNone, SuccessAlertViewActionTypeNone};
            } else {
                successAlertView->actions = {SuccessAlertViewActionTypeNext, SuccessAlertViewActionTypeQuit,
                                             SuccessAlertViewActionTypeNone, SuccessAlertViewActionTypeNone};
            }
        }
        showSuccessLayer(kPanelDelay, s == 3);
    }
    // Posted after the totals have been updated, and for other operation types as well.
    if (operation) operation->postScore();
    InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
}

void OperationScene::gameViewQuit(GameView* view) {
    // Leaving after the level is done is not reported as abandoned. Quitting itself happens in
    // both cases.
    if (view && !view->levelDone) trackDNAEvent("levelAbandoned", false);
    quitInternal();
}

// Each reset counts as a restart and is saved at once, while the failure event is sent only for a
// level that was not finished.
void OperationScene::gameViewDidReset(GameView* view) {
    if (view && !view->levelDone) trackDNAEvent("levelFailed", false);
    if (!operation) return;
    operation->restarts += 1;
    operation->persist();
}

void OperationScene::gameViewNeedsReset(GameView*) {}

// Asking is not free of effects: it calls for the game ad, and that call's result is the answer
// the panel gets.
bool OperationScene::successAlertViewShouldDelayIndex(SuccessAlertView*) {
    return MainScreenScene::showGameAd(false, nullptr);
}

void OperationScene::successAlertViewQuit(SuccessAlertView*) {
    quitInternal();
}

// The progression was already raised on completion, so reading it again gives the next level. The
// level is swapped in showMask's callback, while the view is covered, and the block set here is
// lifted once the mask has gone, or in onExit if the scene leaves first.
void OperationScene::successAlertViewNext(SuccessAlertView*) {
    if (!operation || operation->type() != 0 || !gameView) return;
    nextLevelBlock_.set(true);
    gameView->resetMenu();
    SoundManager::sharedInstance()->playNext();
    gameView->showMask([this] {
        loadLevel(operation->levelAtIndex(operation->progression));
        gameView->hideMask([this] { nextLevelBlock_.set(false); });
    });
}

// The action lists made on completion hold no restart, so there is nothing to do here.
void OperationScene::successAlertViewRestart(SuccessAlertView*) {}

void OperationScene::successAlertViewDidShow(SuccessAlertView*) {}
