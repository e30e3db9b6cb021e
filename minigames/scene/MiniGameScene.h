#pragma once

#include "app/result/SuccessAlertViewDelegate.h"
#include "engine/core/Scene.h"
#include "minigames/nophysics/NoPhysicsGameViewDelegate.h"
#include "play/view/GameViewDelegate.h"
#include "themes/level/Theme.h"

#include <vector>

class GameView;
class MaskedView;
class MiniGameDescriptor;
class NoPhysicsGameView;
class SuccessAlertView;

// The scene one mini game is played in: the game view inside a full-screen mask, and the result
// panel as the game-over summary (z-order 10). At each game over it turns the run's score and
// coins into the summary, keeps the best score, credits the coins to the player and reports the
// run; a restart starts a new run in another theme of the game's list; leaving slides back to the
// scene beneath.
//
// Only the flip (type 1) and flappy (type 2) games have a view. Any other type gets its theme list
// (the physics mini game, type 0) or nothing; such a scene would have no way out, so nothing
// should push it (`play` does not). Main thread only.
class MiniGameScene : public eng::Scene,
                      public NoPhysicsGameViewDelegate,
                      public SuccessAlertViewDelegate,
                      public GameViewDelegate {
  public:
    // Posted when the player leaves (the scene as the event's data); the mini-game list listens.
    static constexpr const char* kHiddenNotification = "minigame_scene_will_be_hidden_notification";

    // Autoreleased, or null.
    static MiniGameScene* create();
    ~MiniGameScene() override;

    bool init() override;

    // The themes a mini game of `type` is played in (empty for a type without a list).
    static std::vector<ThemeType> themeTypesForMiniGame(int type);
    // Whether the scene makes a view for mini games of `type`.
    static bool hasViewForMiniGame(int type);
    // Starts `miniGame` as the list's play button does: the open sound, then a new scene for it
    // pushed over the running one with a 0.3 s slide in from the bottom, input blocked meanwhile.
    // A game without a view starts nothing (one log line, no sound, no block). True when pushed.
    static bool play(MiniGameDescriptor* miniGame);

    // Counts a play and starts the game: its theme list, and for the flip and flappy games the
    // view in a theme drawn from it, with a first run.
    void setMiniGame(MiniGameDescriptor* miniGame);
    // Counts a play in the mini game's stored counter and reports the start.
    void trackPlaying();
    int currentScore() const;
    void createThemesWithTypes(const std::vector<ThemeType>& types);
    // A theme drawn uniformly from the list, drawn again while it is `current`; the theme of type 0
    // when the list is empty.
    Theme* randomTheme(Theme* current) const;
    static int multiplierForScore(int unused, int score);
    // The game-over summary of the run just ended.
    void gameOver();
    // Leaves; `fromSummary` when the player quits from the summary (no abandon report).
    void quitInternal(bool fromSummary);
    // The summary's restart: a new play in another theme.
    void restart();

    // NoPhysicsGameViewDelegate
    void noPhysicsGameViewQuit(NoPhysicsGameView* view) override;
    void noPhysicsGameViewGameOver(NoPhysicsGameView* view) override;
    bool noPhysicsGameViewShouldDisplaySecondChance(NoPhysicsGameView* view) override;
    // SuccessAlertViewDelegate
    bool successAlertViewShouldDelayIndex(SuccessAlertView* view) override;
    void successAlertViewQuit(SuccessAlertView* view) override;
    void successAlertViewNext(SuccessAlertView* view) override;
    void successAlertViewRestart(SuccessAlertView* view) override;
    // GameViewDelegate
    void gameViewQuit(GameView* view) override;
    void gameViewGameOver(GameView* view) override;

    // Owned by the node tree, or null.
    NoPhysicsGameView* miniGameView = nullptr;
    // Nothing gives the scene a play view: it stays null.
    GameView* playView = nullptr;
    SuccessAlertView* summary = nullptr;
    std::vector<Theme*> themes;
    MaskedView* mask = nullptr;
    // Owned by the world manager.
    MiniGameDescriptor* miniGame = nullptr;
};
