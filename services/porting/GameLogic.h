#pragma once

#include <cstdint>

// Play state the porting publisher's reports need and several screens share, plus the stored play
// counters ("game_in", "game_skin", "game_arms" in the settings store) and the two play events.
//
// Main thread only.
class GameLogic {
  public:
    // The shared state: `one`, created on first use and never destroyed.
    static GameLogic* instance();
    static GameLogic* one;

    // 1 when the level was started from the test home view's play button, else 0.
    int32_t startKind = 0;
    // Wall-clock seconds at which the current level started.
    int32_t startTime = 0;
    // The level as the publisher numbers it (see publisherLevelNumber); 0 without a level.
    int32_t levelNumber = 0;
    bool resultPanelShown = false;
    // A level view exists: the home screen's small native ad stays closed.
    bool miniVideoDisabled = false;

    // Level attempts started since installation (first plays and restarts).
    static void addGameIn();
    static int getGameIn();
    // 1-based numbers of the chosen hero skin and sword.
    static void setGameSkin(int number);
    static int getGameSkin();
    static void setGameArms(int number);
    static int getGameArms();

    // "self_Start" {level, start, inning, skin, arms} and "self_InGame" {level, inning, time}.
    static void tj_startgame(int level, int start);
    static void tj_ingame(int level, int time);

    // The home screen's "mini_video" native ad near the top right corner, unless a level view exists.
    static void openMiniVideo();

    // Classic world (0) positions count from 1, throwing-star world (1) positions from 1001.
    static int32_t publisherLevelNumber(int world, int position);
    // Seconds from `startTime` to `now` for "self_InGame": taken as unsigned and capped at 300, so
    // a clock that went back also gives 300.
    int32_t playSeconds(int32_t now) const;
};
