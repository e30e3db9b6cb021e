#pragma once

#include "app/result/SuccessAlertViewDelegate.h"
#include "core/input/InputBlockHold.h"
#include "engine/core/Scene.h"
#include "play/view/GameViewDelegate.h"

#include <string>

class GameView;
class LevelDescriptor;
class MaskedView;
class OperationDescriptor;
class OperationView;
class SuccessAlertView;

// The scene an operation's levels are played in: the play view inside a full-screen mask and the
// level-complete panel over it. Each won level advances the run and counts its stars; a failure
// or a quit during a run counts a restart; the panel leads to the next level until the run's end
// count. Only level operations (type 0) get a play view. Main thread only.
class OperationScene : public eng::Scene, public GameViewDelegate, public SuccessAlertViewDelegate {
  public:
    static constexpr float kPanelDelay = 0.4f;
    static constexpr float kPopSeconds = 0.3f;

    // Autoreleased; null when `init` fails.
    static OperationScene* create();
    ~OperationScene() override;
    bool init() override;
    void onExit() override;

    void createGame();
    void loadLevel(LevelDescriptor* level);
    LevelDescriptor* newLevel();
    void quitInternal();
    void showOperationComplete() {}
    void showSuccessLayer(float delay, bool threeStars);
    void trackDNAEvent(const std::string& name, bool withDuration);

    void gameViewLevelComplete(GameView* view) override;
    void gameViewQuit(GameView* view) override;
    void gameViewDidReset(GameView* view) override;
    void gameViewNeedsReset(GameView* view) override;

    bool successAlertViewShouldDelayIndex(SuccessAlertView* view) override;
    void successAlertViewQuit(SuccessAlertView* view) override;
    void successAlertViewNext(SuccessAlertView* view) override;
    void successAlertViewRestart(SuccessAlertView* view) override;
    void successAlertViewDidShow(SuccessAlertView* view) override;

    OperationDescriptor* operation = nullptr;  // not owned
    OperationView* operationView = nullptr;    // not owned
    MaskedView* mask = nullptr;
    GameView* gameView = nullptr;
    SuccessAlertView* successAlertView = nullptr;

  private:
    // Held while the next level loads behind the play view's mask.
    InputBlockHold nextLevelBlock_;
};
