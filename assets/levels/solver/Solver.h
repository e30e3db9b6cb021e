#pragma once

#include "assets/levels/solver/Moves.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

namespace solver {

struct Screen {
    int width = 320;
    int height = 568;
};

struct SolverOptions {
    // Simulated frames the search may spend on one level (the checks of a found solution count).
    long long frameBudget = 600000;
    int maxMoves = 6;
    // A solution wins at every one of these screens (with the first seed), and at the first with
    // the second seed too.
    std::vector<Screen> acceptScreens = {{320, 568}, {540, 960}, {1080, 2340}};
    uint32_t seeds[2] = {1, 2};
    // Every near variant wins at these; of the wide variants at the first, `wideShare` at least.
    std::vector<Screen> nearScreens = {{320, 568}, {540, 960}};
    float nearDistance = 3.0f;
    std::vector<int> nearWaits = {-2, -1, 1, 2};
    bool wideVariants = true;
    float wideDistance = 10.0f;
    std::vector<int> wideWaits = {-6, 6};
    double wideShare = 0.8;
    // The share of naive tries that win stays below this.
    double naiveCeiling = 1.0;
    // Elements the level's author expects to move at the start (swinging, carried).
    std::vector<int> moving;
    // The level descriptor the level scene would give: world and position (none: -1).
    int world = -1;
    int index = 0;
    int restWithin = 120;   // frames from the start to rest
    int idleFrames = 900;   // without input: not won, no hostage lost
    int winWithin = 300;    // frames from the last move to the win
    // A player's plain move, or cut-all, is followed by this many frames before it counts as lost:
    // a slow win by one plain move makes the par.
    int waitOut = 600;
    int cutAllGap = 20;     // frames between cut-all's moves
    // The solution's strokes and throws keep clear of the in-level buttons at the button rule's
    // screens; a level whose fewest moves all pass under one is rejected, so that the par stays
    // the true fewest.
    bool clearOfButtons = true;
    // Off, the search leaves the player's plain moves to the candidate moves and nothing of the
    // player's tries is recorded: the solver as it was, for the benchmark's comparison.
    bool playerTries = true;
};

struct Report {
    bool accepted = false;
    std::string rejection;  // why not, when not
    Moves solution;
    int winFrame = -1;      // at the first screen
    int lastMoveFrame = 0;
    bool exhaustive = false;  // a shorter solution was searched for to the end
    bool intendedRobust = false;
    int restFrames = -1;
    std::vector<std::string> screensWon;
    double nearShare = 0.0;
    double wideShare = 0.0;
    double naiveShare = 0.0;
    // The player's tries with the level's par: the plain moves one at a time, and cut-all (up to
    // par + 3 moves).
    int plainTries = 0;
    int plainThreeStarWins = 0;
    bool cutAllWon = false;
    bool cutAllThreeStars = false;
    int cutAllMoves = 0;
    // What reaches under an in-level button at the button rule's screens (empty: clear).
    std::vector<std::string> buttonBreaches;
    std::vector<std::vector<std::string>> effects;  // per move
    long long frames = 0;   // simulated in all
    int trials = 0;
    int fragileWins = 0;    // trials that won but not robustly (the intended solution among them)

    // The "solution" and "checks" members of a pack entry's "d".
    void write(rapidjson::Value& d, rapidjson::Document::AllocatorType& a) const;
    // The player's tries alone: the "plain" and "cutAll" members of "checks".
    void writeTries(rapidjson::Value& checks, rapidjson::Document::AllocatorType& a) const;
};

// Finds the fewest strokes (or throws) that win the level robustly, within the options' budget;
// `intended` (may be empty) is tried first. Needs the engine's file roots set (`RunFolders`).
Report solveLevel(const rapidjson::Value& level, const Moves& intended, const SolverOptions& options);

// The player's tries on a level solved before they were recorded: each plain move alone and
// cut-all, with the level's par, from the first frame of rest its solve found (`restFrames`).
// Only the report's tries and frames are filled.
Report playerTries(const rapidjson::Value& level, int par, int restFrames, const SolverOptions& options);

}  // namespace solver
