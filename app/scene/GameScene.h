#pragma once

#include "app/intro/WorldIntroductionCinematicViewDelegate.h"
#include "app/result/SuccessAlertViewDelegate.h"
#include "engine/base/Value.h"
#include "engine/core/Scene.h"
#include "play/view/GameViewDelegate.h"

#include <string>

class GameView;
class LevelDescriptor;
class MaskedView;
class SuccessAlertView;
class Theme;
class UserDescriptor;

// The scene one level of a world is played in: the play view inside a full-screen mask, the
// level-complete panel above it. It decides the tutorial and the world introduction, what a won
// level earns and stores (one save per completion), the panel's buttons, and what next, restart and
// quit do; within one visit the player can go from level to level. Pushed over the home scene by the
// level launcher, it leaves through `pop_scene_with`.
//
// Main thread only.
class GameScene : public eng::Scene,
                  public GameViewDelegate,
                  public SuccessAlertViewDelegate,
                  public WorldIntroductionCinematicViewDelegate {
  public:
    static constexpr const char* kShownEvent = "game_scene_will_be_shown_notification";
    static constexpr const char* kHiddenEvent = "game_scene_will_be_hidden_notification";
    // Coins per star newly gained, experience for a first real completion.
    static constexpr int kCoinsPerStar = 50;
    static constexpr int kExperiencePerLevel = 50;

    // Autoreleased; null when the scene cannot initialise.
    static GameScene* create();
    ~GameScene() override;
    bool init() override;

    // Prepares `level` in the play view (as a mission with `missionFlag`): the first level of a
    // page shows the world introduction when `withIntro`, any other offers its tutorial once the
    // push has ended. False (one log line, nothing changed) when the level has no document to play.
    bool loadLevel(LevelDescriptor* level, bool withIntro);
    // The mission's current level again, behind the mask when `animated`.
    void loadCurrentLevel(bool animated);
    // The level's tutorial after `delay` seconds, once per tutorial type and installation.
    void showTutorialPopup(float delay);
    // A level report with the global, the level's and the world's parameters (value 4).
    void trackDNAEvent(const std::string& name);
    // The rewards of a finished level, credited in memory; each answers the amount, 0 for none.
    int addCoinsForStars(LevelDescriptor* level);
    int addXPForStars(LevelDescriptor* level);
    // Back to the scene below.
    void quitInternal();
    void playVictory(GameView* view);
    // One failed attempt counted towards the help popup, opened when due.
    void showHelpPopup();

    // --- Play view ---
    void gameViewLevelComplete(GameView* view) override;
    void gameViewReset(GameView* view) override;
    void gameViewQuit(GameView* view) override;
    void gameViewDidReset(GameView* view) override;

    // --- Level-complete panel ---
    void successAlertViewDidGet3Stars(SuccessAlertView* view) override;
    bool successAlertViewShouldDelayIndex(SuccessAlertView* view) override;
    void successAlertViewQuit(SuccessAlertView* view) override;
    void successAlertViewNext(SuccessAlertView* view) override;
    void successAlertViewRestart(SuccessAlertView* view) override;
    void successAlertViewStopGameView(SuccessAlertView* view) override;
    void successAlertViewStartGameView(SuccessAlertView* view) override;
    void successAlertViewCheckXP(SuccessAlertView* view) override;

    // --- World introduction ---
    void worldIntroductionCinematicViewDidHide(WorldIntroductionCinematicView* view) override;

    void onEnterTransitionDidFinish() override;

    // Whether the level is the first of a page of its world.
    static bool startsPage(const LevelDescriptor* level);
    // The tutorial type the scene gives the level: the forced one of the levels that bring in a
    // mechanic, else the one it carries.
    static int tutorialTypeFor(const LevelDescriptor* level);
    // The next level when it has a document to play, else none.
    static LevelDescriptor* playableNextLevel(LevelDescriptor* level);

    // Set by the opener before `loadLevel`; never changes during the scene's life.
    bool missionFlag = false;
    // Not owned.
    LevelDescriptor* level = nullptr;
    // Children of the node tree.
    MaskedView* mask = nullptr;
    GameView* gameView = nullptr;
    SuccessAlertView* successAlertView = nullptr;
    int resetCount = 0;
    bool pendingTutorial = false;

  private:
    bool missionPlay() const;
    eng::ValueMap levelParameters() const;
    Theme* themeOf(LevelDescriptor* level) const;
    void creditEconomy(LevelDescriptor* level, const std::string& item, int quantity);
    void storeCompletion();
    void countResetTowardsHelp();
    void startIntroduction(LevelDescriptor* level, bool modal);
    void loadCurrentLevelDocument();
    static UserDescriptor* user();

    bool leaving_ = false;
};
